// Prints, in UTF-8, the text of the message box on the screen whose caption
// is the argument, as the box shows it; exits 1 when there is no such box.
// The real-window tests read a box's text with it, since Wine's message box
// does not copy its text on Ctrl+C as Windows' does.
// Usage: message_box_text CAPTION
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The box's text is its one static control that holds text; the icon's has none.
BOOL CALLBACK TakeStaticText(HWND control, LPARAM text) {
  wchar_t class_name[16] = {};
  GetClassNameW(control, class_name, 16);
  if (lstrcmpiW(class_name, L"Static") != 0) return TRUE;
  int length = GetWindowTextLengthW(control);
  if (length == 0) return TRUE;
  std::wstring& found = *reinterpret_cast<std::wstring*>(text);
  found.resize(static_cast<std::size_t>(length) + 1);
  found.resize(static_cast<std::size_t>(GetWindowTextW(control, found.data(), length + 1)));
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fwprintf(stderr, L"usage: message_box_text CAPTION\n");
    return 2;
  }
  HWND box = FindWindowW(L"#32770", argv[1]);  // the dialog class of message boxes
  if (box == nullptr) return 1;
  std::wstring text;
  EnumChildWindows(box, TakeStaticText, reinterpret_cast<LPARAM>(&text));
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                 nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                      nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  return 0;
}
