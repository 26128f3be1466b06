// What a program under test has done with its windows, asked from a second
// process in the same Wine session. The X screen shows what Wine and the
// window manager made of a program's requests; this shows the requests'
// outcome inside Windows, so that a real-window test can tell the program's
// shortfall from Wine's.
// Usage: window_probe foreground      the class and title of the foreground
//                                     window, tab-separated (empty if none)
//        window_probe settled TITLE   waits (30 s at most) until the thread
//                                     of a window titled TITLE takes its
//                                     messages again, i.e. has handled all
//                                     input that came before
// Exit code 2: wrong usage, or no window titled TITLE, or no answer.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/windows/probe_text.h"

namespace {

using probe::TitleOf;
using probe::Utf8;

std::wstring ClassOf(HWND hwnd) {
  std::wstring name(256, L'\0');
  name.resize(static_cast<size_t>(GetClassNameW(hwnd, name.data(), static_cast<int>(name.size()))));
  return name;
}

// The top-level windows with exactly this title.
std::vector<HWND> WindowsTitled(const std::wstring& title) {
  struct Search {
    std::wstring title;
    std::vector<HWND> found;
  } search{title, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (TitleOf(hwnd) == search->title) search->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"foreground" && argc == 2) {
    _setmode(_fileno(stdout), _O_BINARY);
    HWND hwnd = GetForegroundWindow();
    std::string line = hwnd == nullptr ? "" : Utf8(ClassOf(hwnd)) + "\t" + Utf8(TitleOf(hwnd));
    std::printf("%s\n", line.c_str());
    return 0;
  }
  if (command == L"settled" && argc == 3) {
    std::vector<HWND> windows = WindowsTitled(argv[2]);
    if (windows.empty()) return 2;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(windows.front(), WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer) != 0 ? 0 : 2;
  }
  std::fwprintf(stderr, L"usage: window_probe foreground | settled TITLE\n");
  return 2;
}
