// The yardstick for Quiz.exe's start-up and memory under Wine: a bare Win32
// program, linked statically as Quiz.exe is, that shows one maximised window
// with a label, an edit and a button in the default GUI font, and nothing
// else. bench/windows/compare starts it and Quiz.exe the same way and closes
// them the same way.
//
// Built a second time as subclassed_window.exe (QUIZ_BARE_SUBCLASSED): the
// same window with its three controls subclassed through the common
// controls, as the quiz's controls are, which loads comctl32 at start. It is
// titled as the quiz's welcome window, so that
//   bench/windows/compare build-windows FIRST_WINDOW 21 build-windows/bench/windows/subclassed_window.exe
// times it in Quiz.exe's place: what the common controls alone cost.
#include <windows.h>
#ifdef QUIZ_BARE_SUBCLASSED
// After windows.h, which it needs.
#include <commctrl.h>
#endif

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

#ifdef QUIZ_BARE_SUBCLASSED
LRESULT CALLBACK PassOn(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR /*id*/,
                        DWORD_PTR /*data*/) {
  return DefSubclassProc(hwnd, message, wparam, lparam);
}
constexpr const wchar_t* kTitle = L"Тест по информатике";
#else
constexpr const wchar_t* kTitle = L"Bare window";
#endif

HWND AddControl(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, DWORD ex_style,
                RECT bounds) {
  HWND control =
      CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                      bounds.right, bounds.bottom, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
#ifdef QUIZ_BARE_SUBCLASSED
  SetWindowSubclass(control, PassOn, 1, 0);
#endif
  return control;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*command_line*/, int /*show*/) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = L"BareWindow";
  RegisterClassExW(&window_class);
  HWND window =
      CreateWindowExW(WS_EX_CONTROLPARENT, L"BareWindow", kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  // Left, top, width and height, as in the bare Qt program.
  AddControl(window, L"STATIC", L"Name:", 0, 0, {16, 16, 60, 16});
  AddControl(window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {16, 40, 185, 28});
  AddControl(window, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {16, 80, 113, 25});
  ShowWindow(window, SW_SHOWMAXIMIZED);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
