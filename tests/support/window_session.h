// What every window test case runs in: a fresh folder as current directory
// (the quiz's files are named without one), and the application with a
// recording error box in place of the modal one.
#pragma once

#include <QObject>
#include <memory>
#include <optional>

#include "tests/support/recording_error_box.h"
#include "tests/support/temp_folder.h"
#include "toolkit/application.h"
#include "ui/look.h"
#include "ui/startup.h"

namespace testing_support {

class WindowSession : public QObject {
 protected:
  // For the test's init and cleanup slots.
  void BeginSession() {
    folder_.emplace();
    box_.shown.clear();
  }
  void EndSession() {
    app_.reset();
    folder_.reset();
  }

  // The five windows, created as the program creates them.
  void Create() {
    app_ = std::make_unique<tk::Application>(ui::kApplicationIcon);
    app_->SetErrorBox(&box_);
    ui::CreateWindows(*app_);
  }

  std::optional<TempFolder> folder_;
  std::unique_ptr<tk::Application> app_;
  RecordingErrorBox box_;
};

}  // namespace testing_support
