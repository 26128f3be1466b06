// The program's start: the five windows, created once in a fixed order.
#pragma once

#include <optional>

#include "toolkit/application.h"

namespace ui {

// Creates the welcome (main), test, about, result and information windows in
// that order; the about window shows itself as it is created.
void CreateWindows(tk::Application& application);

// The whole program once the host's application object exists: windows,
// start with the launch show code, event loop. Returns the exit code.
int RunQuiz(std::optional<int> show_code);

}  // namespace ui
