// An error box for tests: records what it was asked to show, and how many
// windows were on the screen at that moment, and returns at once.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/application.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QWidget>
#endif

namespace testing_support {

class RecordingErrorBox : public tk::ErrorBox {
 public:
  struct Shown {
    std::string caption;
    std::string text;
    int windows_on_screen;
  };

  // `windows_on_screen` counts the program's windows on the screen.
  explicit RecordingErrorBox(std::function<int()> windows_on_screen)
      : windows_on_screen_(std::move(windows_on_screen)) {}
#ifdef QT_WIDGETS_LIB
  // On Qt, the visible top-level widgets.
  RecordingErrorBox()
      : RecordingErrorBox([] {
          int on_screen = 0;
          for (QWidget* window : QApplication::topLevelWidgets()) on_screen += window->isVisible() ? 1 : 0;
          return on_screen;
        }) {}
#endif

  void Show(const std::string& caption, const std::string& text) override {
    shown.push_back({caption, text, windows_on_screen_()});
  }

  std::vector<Shown> shown;

 private:
  std::function<int()> windows_on_screen_;
};

}  // namespace testing_support
