// The program on Win32: its start, the event loop, the message box, the
// beep, the open dialog and the focus given back after them.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "toolkit/backend.h"
#include "toolkit/win32/platform.h"
#include "toolkit/win32/window.h"

namespace tk::backend {

namespace {

// Disables every enabled form but `except` while a modal box or dialog is
// open; the forms returned are enabled again after it.
std::vector<HWND> DisableForms(HWND except) {
  std::vector<HWND> disabled;
  for (HWND form : win32::Forms()) {
    if (form != except && IsWindowEnabled(form)) {
      EnableWindow(form, FALSE);
      disabled.push_back(form);
    }
  }
  return disabled;
}

void EnableAgain(const std::vector<HWND>& disabled) {
  for (HWND form : disabled) EnableWindow(form, TRUE);
}

}  // namespace

// Windows needs nothing made before the first window.
std::unique_ptr<Program::Host> StartProgram(int& /*argc*/, char** /*argv*/,
                                            const ProgramOptions& /*options*/) {
  return std::make_unique<Program::Host>();
}

std::optional<int> LaunchShowCode() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0) return std::nullopt;
  return startup.wShowWindow;
}

// main's argv is in the ANSI code page, which cannot hold every file name:
// the arguments are read again from the system's own wide command line.
std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
  std::vector<std::string> arguments;
  int count = 0;
  if (wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) arguments.push_back(win32::Utf8(args[i]));
    LocalFree(args);
  }
  return arguments;
}

std::string ProgramFilePath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return win32::Utf8(path);
}

void StartApplication(std::string_view title, std::string_view icon_asset) {
  win32::StartWindows(title, icon_asset);
}

void ShowStopBox(const std::string& caption, const std::string& text) {
  // The box disables its owner, the application window; the forms too.
  std::vector<HWND> disabled = DisableForms(nullptr);
  MessageBoxW(win32::ApplicationWindow(), win32::Wide(text).c_str(), win32::Wide(caption).c_str(),
              MB_OK | MB_ICONSTOP);
  EnableAgain(disabled);
}

// Every form is disabled while the dialog is open, as for the message box.
std::optional<std::string> PickFileToOpen(std::string_view caption, const std::vector<FileFilter>& filters) {
  std::wstring filter;
  for (const auto& kind : filters) {
    filter += win32::Wide(kind.name) + L" (" + win32::Wide(kind.pattern) + L")" + L'\0';
    filter += win32::Wide(kind.pattern) + L'\0';
  }
  filter += L'\0';
  std::wstring title = win32::Wide(caption);
  std::wstring file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  std::vector<HWND> disabled = DisableForms(dialog.hwndOwner);
  auto open = win32::SystemFunction<decltype(GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
  BOOL picked = open != nullptr && open(&dialog);
  EnableAgain(disabled);
  if (!picked) return std::nullopt;
  file.resize(wcslen(file.c_str()));
  return win32::Utf8(file);
}

void Beep() { MessageBeep(MB_OK); }

void RunEventLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab, the arrow keys and the access characters through the dialog manager.
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    if (top != nullptr && win32::IsForm(top) && IsDialogMessageW(top, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Quit() { PostQuitMessage(0); }

std::function<void()> RememberFocus() {
  HWND active = GetActiveWindow();
  HWND focus = GetFocus();
  return [active, focus] {
    if (active != nullptr && IsWindow(active) && IsWindowVisible(active)) {
      SetForegroundWindow(active);
      SetActiveWindow(active);
    }
    if (focus != nullptr && IsWindow(focus) && IsWindowVisible(focus)) SetFocus(focus);
  };
}

}  // namespace tk::backend
