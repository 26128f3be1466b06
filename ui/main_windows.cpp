// The quiz program on Windows. The one outside input it takes is the show
// code the system started it with (a shortcut's "Run: Minimised", say).
#include <windows.h>

#include <optional>

#include "ui/startup.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*command_line*/, int /*show*/) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  std::optional<int> show_code;
  if (startup.dwFlags & STARTF_USESHOWWINDOW) show_code = startup.wShowWindow;
  return ui::RunQuiz(show_code);
}
