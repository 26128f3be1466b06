// The program's start: the five windows, created once in a fixed order.
#pragma once

#include <optional>

#include "toolkit/application.h"

namespace ui {

// Creates the welcome (main), test, about, result and information windows in
// that order; the about window shows itself as it is created.
void CreateWindows(tk::Application& application);

// The exit code of a copy that ended because another copy of the quiz runs
// in its folder.
inline constexpr int kAnotherCopyRuns = 1;

// The whole program once the host's application object exists: the claim on
// the current folder (files/folder_claim.h), windows, start with the launch
// show code, event loop. Returns the exit code: 0, or kAnotherCopyRuns.
int RunQuiz(std::optional<int> show_code);

}  // namespace ui
