// The test driver on the Win32 backend, run under Wine on an X screen with a
// window manager (tests/windows/toolkit_behaviour_test.sh). Input is posted
// to the controls as the messages a mouse or keyboard brings, and handled as
// the toolkit's message loop handles them: a form's keys through the dialog
// manager, which moves the focus on Tab.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver.h"
#include "text/cp1251.h"
#include "toolkit/win32/controls.h"

namespace driver {

namespace {

constexpr auto kDeadline = std::chrono::seconds(20);
// The window class of the toolkit's forms, whose keys go through the dialog
// manager.
constexpr wchar_t kFormClass[] = L"QuizForm";

// The windows the checks look at, made now if the form has not shown yet.
HWND Handle(const tk::TForm& form) { return dynamic_cast<tk::win32::Surface&>(form.View()).MadeHandle(); }
HWND Handle(const tk::TControl& control) { return tk::win32::ChildOf(control.View()).MadeHandle(); }

std::wstring Wide(std::string_view bytes) {
  std::string utf8 = cp1251::ToUtf8(bytes).value_or("");
  std::wstring text(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                                                 static_cast<int>(utf8.size()), nullptr, 0)),
                    L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                      static_cast<int>(text.size()));
  return text;
}

std::string Utf8(const std::wstring& text) {
  std::string bytes(
      static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                   nullptr, 0, nullptr, nullptr)),
      '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                      static_cast<int>(bytes.size()), nullptr, nullptr);
  return bytes;
}

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = L"";
  GetClassNameW(hwnd, name, 64);
  return name;
}

std::string Named(HWND hwnd) {
  if (hwnd == nullptr) return "none";
  std::string name = Utf8(TextOf(hwnd));
  name.insert(0, 1, '\'');
  return name.append("' (").append(Utf8(ClassOf(hwnd))).append(")");
}

// A window of this thread that shows something: the application window,
// which only carries the task-bar entry, has no size.
bool OnScreen(HWND hwnd) {
  RECT rect;
  return IsWindowVisible(hwnd) && GetWindowRect(hwnd, &rect) && !IsRectEmpty(&rect);
}

std::vector<HWND> ThreadWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM found) {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);  // NOLINT(performance-no-int-to-ptr)
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Every window that received WM_ACTIVATE since the record was last cleared.
std::vector<HWND> activated;

LRESULT CALLBACK WatchActivation(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);  // NOLINT(performance-no-int-to-ptr)
    if (message->message == WM_ACTIVATE && LOWORD(message->wParam) != WA_INACTIVE) {
      activated.push_back(message->hwnd);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The steps for Soon, run by a thread timer, which every message loop of
// the thread dispatches.
std::vector<std::function<void()>> soon;

void CALLBACK RunSoon(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  std::vector<std::function<void()>> steps;
  steps.swap(soon);
  for (auto& step : steps) step();
}

// The X screen's active window, from the last line of the log that the
// session keeps of it with xprop -spy; 0 without one.
unsigned long ScreenActiveWindow() {
  const char* log = std::getenv("QUIZ_SCREEN_ACTIVE_WINDOW");
  if (log == nullptr) return 0;
  FILE* file = std::fopen(log, "r");
  if (file == nullptr) return 0;
  char line[256];
  std::string last;
  while (std::fgets(line, sizeof line, file) != nullptr) last = line;
  std::fclose(file);
  std::size_t mark = last.find("# ");
  return mark == std::string::npos ? 0 : std::strtoul(last.c_str() + mark + 2, nullptr, 16);
}

// The X window that Wine shows a top-level window in.
unsigned long XWindowOf(HWND hwnd) {
  return static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, L"__wine_x11_whole_window")));
}

// The program's window that Wine shows in X window `window`, by name.
std::string NamedXWindow(unsigned long window) {
  for (HWND hwnd : ThreadWindows()) {
    if (XWindowOf(hwnd) == window) return Named(hwnd);
  }
  return "no window of the program now";
}

// A key pressed and released, as the keyboard's messages to the window.
void PostKey(HWND target, UINT code) {
  LPARAM press = 1 | static_cast<LPARAM>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(target, WM_KEYDOWN, code, press);
  PostMessageW(target, WM_KEYUP, code, press | LPARAM{3} << 30);
}

HWND MessageBoxWindow() {
  for (HWND hwnd : ThreadWindows()) {
    if (ClassOf(hwnd) == L"#32770" && IsWindowVisible(hwnd)) return hwnd;
  }
  return nullptr;
}

}  // namespace

int RunTests(int& /*argc*/, char** /*argv*/) {
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchActivation, nullptr, GetCurrentThreadId());
  int result = RUN_ALL_TESTS();
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  return result;
}

void ProcessEvents() {
  // As the toolkit's loop handles them (RunEventLoop, which cannot serve
  // here: it returns only for a quit message, and a quit message pending
  // would end any message box that a handler opens meanwhile).
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The program's own: left for the loop it ends.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    if (top != nullptr && ClassOf(top) == kFormClass && IsDialogMessageW(top, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool WaitFor(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (true) {
    ProcessEvents();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

void Soon(std::function<void()> step) {
  soon.push_back(std::move(step));
  SetTimer(nullptr, 0, 0, RunSoon);
}

void Click(const tk::TControl& control) {
  HWND hwnd = Handle(control);
  RECT client;
  GetClientRect(hwnd, &client);
  LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  PostMessageW(hwnd, WM_LBUTTONUP, 0, middle);
}

void Press(Key key) {
  // Where the system sends the keyboard: the focused window, else the active.
  HWND target = GetFocus();
  if (target == nullptr) target = GetActiveWindow();
  if (target == nullptr) return;
  PostKey(target, key == Key::kTab ? VK_TAB : key == Key::kSpace ? VK_SPACE : VK_RETURN);
}

// The close box and the Restore button send the window these commands.
void PressCloseBox(const tk::TForm& form) { PostMessageW(Handle(form), WM_SYSCOMMAND, SC_CLOSE, 0); }
void Restore(const tk::TForm& form) { PostMessageW(Handle(form), WM_SYSCOMMAND, SC_RESTORE, 0); }

bool Shown(const tk::TForm& form) { return IsWindowVisible(Handle(form)) != FALSE; }
bool Shown(const tk::TControl& control) { return IsWindowVisible(Handle(control)) != FALSE; }
bool Maximised(const tk::TForm& form) { return IsZoomed(Handle(form)) != FALSE; }

int WindowsOnScreen() {
  int shown = 0;
  for (HWND hwnd : ThreadWindows()) shown += OnScreen(hwnd) ? 1 : 0;
  return shown;
}

tk::Size SizeOf(const tk::TControl& control) {
  RECT rect;
  GetWindowRect(Handle(control), &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

tk::Size TextSize(const tk::TLabel& label, std::string_view shown) {
  HWND hwnd = Handle(label);
  std::wstring text = Wide(shown);
  HDC dc = GetDC(hwnd);
  auto font =
      reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));  // NOLINT(performance-no-int-to-ptr)
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return {size.cx, size.cy};
}

tk::Size ScrollExtent(const tk::TForm& form) {
  HWND hwnd = Handle(form);
  auto extent = [hwnd](int bar, DWORD shown_style) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if ((GetWindowLongW(hwnd, GWL_STYLE) & shown_style) == 0 || !GetScrollInfo(hwnd, bar, &info)) return 0;
    int range = info.nMax - info.nMin + 1;
    return range > static_cast<int>(info.nPage) ? range : 0;
  };
  return {extent(SB_HORZ, WS_HSCROLL), extent(SB_VERT, WS_VSCROLL)};
}

bool HasFocus(const tk::TControl& control) { return GetFocus() == Handle(control); }

bool Enabled(const tk::TForm& form) { return IsWindowEnabled(Handle(form)) != FALSE; }

bool OnTopAndEnabled(const tk::TForm& form) {
  // The first of the program's windows on the screen, from the top.
  for (HWND hwnd = GetTopWindow(nullptr); hwnd != nullptr; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId() && OnScreen(hwnd)) {
      return hwnd == Handle(form) && Enabled(form);
    }
  }
  return false;
}

void RecordActivations() { activated.clear(); }

bool WasActivated(const tk::TForm& form) {
  for (HWND hwnd : activated) {
    if (hwnd == Handle(form)) return true;
  }
  return false;
}

bool Active(const tk::TForm& form) {
  HWND hwnd = Handle(form);
  HWND focus = GetFocus();
  return GetForegroundWindow() == hwnd && (focus == hwnd || IsChild(hwnd, focus));
}

bool ActiveOnScreen(const tk::TForm& form) {
  if (std::getenv("QUIZ_SCREEN_ACTIVE_WINDOW") == nullptr) return Active(form);
  unsigned long window = XWindowOf(Handle(form));
  return window != 0 && ScreenActiveWindow() == window;
}

std::string ActivationShortfall(const tk::TForm& form) {
  HWND hwnd = Handle(form);
  std::string foreground = Named(GetForegroundWindow());
  if (Active(form)) {
    char screen[80];
    std::snprintf(screen, sizeof screen, "0x%lx, not its 0x%lx: ", ScreenActiveWindow(), XWindowOf(hwnd));
    return Named(hwnd) +
           " is the program's active window inside Windows, but the X screen's active window is " + screen +
           NamedXWindow(ScreenActiveWindow()) + ": Wine fell short";
  }
  if (WasActivated(form)) {
    return Named(hwnd) + " was activated inside Windows, and then the foreground went to " + foreground +
           ": Wine fell short";
  }
  return "Windows never activated " + Named(hwnd) + " (foreground: " + foreground +
         "): the program fell short";
}

bool MessageBoxOpen() { return MessageBoxWindow() != nullptr; }

MessageBoxText DismissMessageBox() {
  HWND box = MessageBoxWindow();
  // The box's text is its static control 0xFFFF.
  MessageBoxText text{cp1251::FromUtf8(Utf8(TextOf(box))),
                      cp1251::FromUtf8(Utf8(TextOf(GetDlgItem(box, 0xFFFF))))};
  HWND focus = GetFocus();
  PostKey(focus != nullptr && IsChild(box, focus) ? focus : box, VK_RETURN);
  return text;
}

}  // namespace driver
