// An error box for tests: records what it was asked to show, and how many
// windows were on the screen at that moment, and returns at once.
#pragma once

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "toolkit/application.h"

namespace testing_support {

class RecordingErrorBox : public tk::ErrorBox {
 public:
  struct Shown {
    std::string caption;
    std::string text;
    int windows_on_screen;
  };

  void Show(const std::string& caption, const std::string& text) override {
    int on_screen = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) on_screen += window->isVisible() ? 1 : 0;
    shown.push_back({caption, text, on_screen});
  }

  std::vector<Shown> shown;
};

}  // namespace testing_support
