// The windows of the Win32 backend. Every form is owned by one hidden
// application window, which carries the program's one task-bar entry with
// the application title and icon. Minimising the main window minimises the
// application window instead, and Windows hides the owned forms with it and
// brings them back, in their states and stacking order, when the entry is
// restored; a form minimised on its own goes alone.
#include "toolkit/win32/window.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "toolkit/backend.h"
#include "toolkit/win32/accessibility.h"
#include "toolkit/win32/controls.h"
#include "toolkit/win32/platform.h"

namespace tk::win32 {

using backend::Window;
using backend::WindowEvents;

namespace {

constexpr wchar_t kFormClass[] = L"QuizForm";
constexpr wchar_t kApplicationClass[] = L"QuizApplication";
// Posted to the application window: give the activation to a form.
constexpr UINT kPassActivation = WM_APP + 1;

class Win32Window;

HWND application_window = nullptr;
std::string application_icon;
// Every form, in creation order.
std::vector<Win32Window*> forms;
// A main window started minimised, shown when the program is restored.
Win32Window* shown_at_restore = nullptr;

Win32Window* FormOf(HWND hwnd);

class Win32Window : public Window, public Surface {
 public:
  Win32Window(const FormSettings& settings, WindowEvents events);
  ~Win32Window() override;

  void Show() override;
  void Hide() override {
    if (IsMade()) ShowWindow(hwnd_, SW_HIDE);
  }
  bool Visible() const override { return IsMade() && IsWindowVisible(hwnd_); }
  bool Minimised() const override {
    return (IsMade() && IsIconic(hwnd_)) || (stands_for_program_ && IsIconic(application_window));
  }
  void ShowMinimised() override;
  void Activate() override {
    if (!Visible()) return;
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
  }
  void LeaveTaskBar() override { stands_for_program_ = false; }

  void SetScrollRange(int right, int bottom) override {
    // Every control added asks again; most leave the range as it was.
    if (range_.cx == right && range_.cy == bottom) return;
    range_ = {right, bottom};
    if (shown_before_) UpdateScrollBars();
  }
  void SetTabOrder(const std::vector<Control*>& order) override;

  std::unique_ptr<Label> AddLabel(const LabelSettings& settings) override {
    return MakeLabel(*this, settings);
  }
  std::unique_ptr<Edit> AddEdit(const EditSettings& settings) override { return MakeEdit(*this, settings); }
  std::unique_ptr<Memo> AddMemo(const MemoSettings& settings) override { return MakeMemo(*this, settings); }
  std::unique_ptr<CheckBox> AddCheckBox(const CheckBoxSettings& settings,
                                        std::function<void()> clicked) override {
    return MakeCheckBox(*this, settings, std::move(clicked));
  }
  std::unique_ptr<Control> AddButton(const ButtonSettings& settings, std::function<void()> clicked) override {
    return MakeButton(*this, settings, std::move(clicked));
  }
  std::unique_ptr<Control> AddImage(const ImageSettings& settings) override {
    return MakeImage(*this, settings);
  }

  HWND Handle() const override { return IsMade() ? hwnd_ : nullptr; }
  HWND MadeHandle() override {
    if (!IsMade()) Make();
    return hwnd_;
  }
  void Adopt(ChildControl& control) override {
    controls_.push_back(&control);
    if (IsMade()) control.Make(hwnd_);
  }
  void Forget(ChildControl& control) override {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
  }
  POINT ScrollOffset() const override { return scroll_; }
  COLORREF BackgroundColor() const override { return background_; }
  HBRUSH BackgroundBrush() const override { return SolidBrush(background_); }

  bool StandsForProgram() const { return stands_for_program_; }
  // Whether the window and its controls' windows are made.
  bool IsMade() const { return made_; }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  void Make();
  void StackInTabOrder();
  LRESULT Receive(UINT message, WPARAM wparam, LPARAM lparam);
  void UpdateScrollBars();
  void ScrollTo(int bar, int position);
  HWND FirstTabStop() const { return GetNextDlgTabItem(hwnd_, nullptr, FALSE); }

  WindowEvents events_;
  // What the window is made with, when first needed.
  std::wstring caption_;
  DWORD style_ = WS_CLIPCHILDREN;
  DWORD ex_style_ = WS_EX_CONTROLPARENT;
  RECT outer_;
  bool accepts_files_;
  // The window from its first message on, as it is being made; IsMade
  // only once its controls are made too.
  HWND hwnd_ = nullptr;
  bool made_ = false;
  // Every control, in the order added, until it goes; their windows are
  // made with this one.
  std::vector<ChildControl*> controls_;
  std::vector<Control*> tab_order_;
  std::string icon_;
  COLORREF background_;
  bool maximised_at_first_show_;
  bool shown_before_ = false;
  bool minimised_ = false;
  bool stands_for_program_ = true;
  bool updating_bars_ = false;
  SIZE range_{0, 0};
  POINT scroll_{0, 0};
  // The control that has the focus while the window is inactive.
  HWND focus_ = nullptr;
};

Win32Window* FormOf(HWND hwnd) {
  for (Win32Window* form : forms) {
    if (hwnd != nullptr && form->Handle() == hwnd) return form;
  }
  return nullptr;
}

// The form that stands for the program: the first one that keeps to the
// task-bar entry.
Win32Window* MainForm() {
  for (Win32Window* form : forms) {
    if (form->StandsForProgram()) return form;
  }
  return nullptr;
}

// The application window is shown, at no size, with the first form: from
// then on the task bar has its entry.
void ShowApplicationWindow(int show_command) {
  if (IsWindowVisible(application_window)) return;
  RECT screen;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
  SetWindowPos(application_window, nullptr, (screen.left + screen.right) / 2,
               (screen.top + screen.bottom) / 2, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(application_window, show_command);
}

Win32Window::Win32Window(const FormSettings& settings, WindowEvents events)
    : events_(std::move(events)),
      caption_(Wide(settings.caption)),
      accepts_files_(settings.accepts_files),
      background_(settings.color ? ToColorRef(*settings.color) : GetSysColor(COLOR_BTNFACE)),
      maximised_at_first_show_(settings.maximised) {
  // No scroll bars until the controls reach beyond the client area: the bars
  // come and go with the range.
  if (settings.dialog_frame) {
    style_ |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    ex_style_ |= WS_EX_DLGMODALFRAME;  // and so no icon in the title bar
  } else {
    style_ |= WS_OVERLAPPEDWINDOW;
  }
  // The layouts give the outer size of sizeable windows, and the client size
  // of a dialog.
  outer_ = {settings.bounds.left, settings.bounds.top, settings.bounds.left + settings.bounds.width,
            settings.bounds.top + settings.bounds.height};
  if (settings.dialog_frame) {
    outer_ = {0, 0, settings.ClientSize().width, settings.ClientSize().height};
    AdjustWindowRectEx(&outer_, style_, FALSE, ex_style_);
    OffsetRect(&outer_, settings.bounds.left - outer_.left, settings.bounds.top - outer_.top);
  }
  if (settings.default_position) {
    // Where a new dialog goes by default: the top-left corner of the screen.
    RECT screen;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    OffsetRect(&outer_, screen.left - outer_.left, screen.top - outer_.top);
  }
  if (!settings.dialog_frame) icon_ = settings.icon.empty() ? application_icon : settings.icon;
  forms.push_back(this);
}

Win32Window::~Win32Window() {
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (shown_at_restore == this) shown_at_restore = nullptr;
  // Every control has gone, and left the form, by now (a form's controls go
  // before it): one still listed is a control that would work on a window
  // that is gone, or a pointer to one that is gone itself.
  if (!controls_.empty()) Abort("a form destroyed with a control still on it");
  if (hwnd_ == nullptr) return;
  // The controls are gone already; the window goes with its last children.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

// A window the program has not shown is nothing to the user, and the window
// system's work for a form and its controls is most of the time a start
// takes: it is done for the windows a start shows, and for the others when
// they first show.
void Win32Window::Make() {
  if (hwnd_ != nullptr) Abort("Win32Window::Make: the form's window is made already");
  hwnd_ = CreateWindowExW(ex_style_, kFormClass, caption_.c_str(), style_, outer_.left, outer_.top,
                          outer_.right - outer_.left, outer_.bottom - outer_.top, application_window, nullptr,
                          Instance(), this);
  if (hwnd_ == nullptr) CallFailed("CreateWindowExW");
  if (accepts_files_) {
    if (auto accept = SystemFunction<decltype(DragAcceptFiles)>(L"shell32.dll", "DragAcceptFiles")) {
      accept(hwnd_, TRUE);
    }
  }
  for (ChildControl* control : controls_) control->Make(hwnd_);
  StackInTabOrder();
  made_ = true;
}

void Win32Window::Show() {
  ShowApplicationWindow(SW_SHOWNA);
  if (!IsMade()) Make();
  if (!shown_before_ && !icon_.empty()) {
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(Icon(icon_, GetSystemMetrics(SM_CXICON))));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(Icon(icon_, GetSystemMetrics(SM_CXSMICON))));
  }
  if (!IsWindowVisible(hwnd_)) {
    // The first time in the stored state; later in the state it was hidden in.
    int code = SW_SHOW;
    if (!shown_before_) {
      shown_before_ = true;
      code = maximised_at_first_show_ ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
      // The bars wait for the size the window is first shown in (a maximised
      // window gets it in the show, and its bars then): bars for the stored
      // size would be drawn, and gone again, as it comes up.
      if (!maximised_at_first_show_) UpdateScrollBars();
    }
    ShowWindow(hwnd_, code);
  } else if (IsIconic(hwnd_)) {
    ShowWindow(hwnd_, SW_RESTORE);
  }
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
}

void Win32Window::ShowMinimised() {
  // The program goes to its task-bar entry; the window waits there, to come
  // back in its normal size when the entry is restored.
  maximised_at_first_show_ = false;
  shown_at_restore = this;
  ShowApplicationWindow(SW_SHOWMINNOACTIVE);
  if (!IsIconic(application_window)) ShowWindow(application_window, SW_SHOWMINNOACTIVE);
}

void Win32Window::SetTabOrder(const std::vector<Control*>& order) {
  tab_order_ = order;
  if (IsMade()) StackInTabOrder();
}

void Win32Window::StackInTabOrder() {
  // The dialog manager's tab order is the stacking order of the children.
  HWND previous = HWND_TOP;
  for (Control* control : tab_order_) {
    HWND child = ChildOf(*control).Handle();
    SetWindowPos(child, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = child;
  }
  focus_ = FirstTabStop();
  if (GetActiveWindow() == hwnd_ && focus_ != nullptr) SetFocus(focus_);
}

void Win32Window::UpdateScrollBars() {
  // Showing a bar resizes the client area, which brings us back here.
  if (updating_bars_) return;
  updating_bars_ = true;
  // Showing one bar narrows the client area, which may call for the other.
  for (int pass = 0; pass < 2; ++pass) {
    RECT client;
    GetClientRect(hwnd_, &client);
    for (int bar : {SB_HORZ, SB_VERT}) {
      int size = bar == SB_HORZ ? client.right : client.bottom;
      int range = bar == SB_HORZ ? range_.cx : range_.cy;
      SCROLLINFO info{sizeof info,
                      SIF_RANGE | SIF_PAGE,
                      0,
                      range > size ? range - 1 : 0,
                      static_cast<UINT>(range > size ? size : 0),
                      0,
                      0};
      SetScrollInfo(hwnd_, bar, &info, TRUE);
      ScrollTo(bar, bar == SB_HORZ ? scroll_.x : scroll_.y);
    }
  }
  updating_bars_ = false;
}

void Win32Window::ScrollTo(int bar, int position) {
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, position, 0};
  SetScrollInfo(hwnd_, bar, &info, TRUE);
  info.fMask = SIF_POS;
  GetScrollInfo(hwnd_, bar, &info);  // kept within the range
  LONG& current = bar == SB_HORZ ? scroll_.x : scroll_.y;
  int delta = current - info.nPos;
  if (delta == 0) return;
  current = info.nPos;
  ScrollWindowEx(hwnd_, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr, nullptr,
                 nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

LRESULT Win32Window::Receive(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      // The toolkit decides: the main window ends the program, others hide.
      if (events_.close_requested) events_.close_requested();
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_MINIMIZE && stands_for_program_) {
        ShowWindow(application_window, SW_MINIMIZE);
        return 0;
      }
      break;
    case WM_SIZE: {
      bool minimised = wparam == SIZE_MINIMIZED;
      if (minimised != minimised_) {
        minimised_ = minimised;
        if (events_.minimised_changed) events_.minimised_changed(minimised);
      }
      if (!minimised && shown_before_) UpdateScrollBars();
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) focus_ = focus;
        return 0;
      }
      if (!IsIconic(hwnd_)) {
        if (focus_ == nullptr || !IsWindow(focus_) || !IsWindowVisible(focus_)) focus_ = FirstTabStop();
        SetFocus(focus_ != nullptr ? focus_ : hwnd_);
      }
      if (events_.activated) events_.activated();
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
      SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd_, bar, &info);
      int position = info.nPos;
      int line = 8;
      switch (LOWORD(wparam)) {
        case SB_LINELEFT: position -= line; break;
        case SB_LINERIGHT: position += line; break;
        case SB_PAGELEFT: position -= static_cast<int>(info.nPage); break;
        case SB_PAGERIGHT: position += static_cast<int>(info.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = info.nTrackPos; break;
        case SB_LEFT: position = info.nMin; break;
        case SB_RIGHT: position = info.nMax; break;
        default: break;
      }
      ScrollTo(bar, position);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client, BackgroundBrush());
      return 1;
    }
    case WM_DROPFILES: {
      // Only a window that accepts files gets it: shell32 is loaded by then.
      auto drop = reinterpret_cast<HDROP>(wparam);
      auto query = SystemFunction<decltype(DragQueryFileW)>(L"shell32.dll", "DragQueryFileW");
      std::wstring path(query(drop, 0, nullptr, 0) + 1, L'\0');
      path.resize(query(drop, 0, path.data(), static_cast<UINT>(path.size())));
      SystemFunction<decltype(DragFinish)>(L"shell32.dll", "DragFinish")(drop);
      if (!path.empty() && events_.file_dropped) events_.file_dropped(Utf8(path));
      return 0;
    }
    case WM_COMMAND:
      // Enter and Escape where no button takes them arrive as IDOK and
      // IDCANCEL from no control; no control has those numbers.
      if (ChildControl* control = ChildControl::Of(reinterpret_cast<HWND>(lparam))) {
        control->Command(HIWORD(wparam));
      }
      return 0;
    case WM_GETOBJECT: {
      static const accessibility::Description form{accessibility::Kind::kWindow, {}};
      if (LRESULT answer = accessibility::Answer(hwnd_, form, wparam, lparam)) return answer;
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (ChildControl* control = ChildControl::Of(item->hwndItem)) control->Draw(*item);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (ChildControl* control = ChildControl::Of(reinterpret_cast<HWND>(lparam))) {
        return reinterpret_cast<LRESULT>(control->Colors(reinterpret_cast<HDC>(wparam)));
      }
      break;
    default: break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK Win32Window::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Win32Window*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    form->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return form->Receive(message, wparam, lparam);
}

// The topmost visible form, which takes the activation the application
// window gets from the task bar.
HWND TopmostForm() {
  for (HWND hwnd = GetTopWindow(nullptr); hwnd != nullptr; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
    if (FormOf(hwnd) != nullptr && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) return hwnd;
  }
  return nullptr;
}

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) PostMessageW(hwnd, kPassActivation, 0, 0);
      return 0;
    case kPassActivation:
      if (GetActiveWindow() == hwnd && !IsIconic(hwnd)) {
        if (HWND form = TopmostForm()) SetActiveWindow(form);
      }
      return 0;
    case WM_SIZE:
      if (wparam != SIZE_MINIMIZED && shown_at_restore != nullptr) {
        Win32Window* waiting = shown_at_restore;
        shown_at_restore = nullptr;
        waiting->Show();
      }
      return 0;
    case WM_CLOSE:
      // The task-bar entry's Close is the main window's, which is made for
      // it if the program started minimised and never showed it.
      if (Win32Window* main = MainForm()) PostMessageW(main->MadeHandle(), WM_CLOSE, 0, 0);
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A program that starts the window system again finds its classes there.
void Register(const WNDCLASSEXW& window_class) {
  if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    CallFailed("RegisterClassExW");
  }
}

void RegisterClasses() {
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = Win32Window::Proc;
  form.hInstance = Instance();
  form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  form.lpszClassName = kFormClass;
  Register(form);

  WNDCLASSEXW application = form;
  application.lpfnWndProc = ApplicationProc;
  application.lpszClassName = kApplicationClass;
  Register(application);
}

}  // namespace

void StartWindows(std::string_view title, std::string_view icon_asset) {
  RegisterClasses();
  application_icon = icon_asset;
  application_window = CreateWindowExW(0, kApplicationClass, Wide(title).c_str(),
                                       WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                       0, 0, 0, 0, nullptr, nullptr, Instance(), nullptr);
  if (application_window == nullptr) CallFailed("CreateWindowExW");
  SendMessageW(application_window, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(Icon(icon_asset, GetSystemMetrics(SM_CXICON))));
  SendMessageW(application_window, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(Icon(icon_asset, GetSystemMetrics(SM_CXSMICON))));
}

HWND ApplicationWindow() { return application_window; }

std::vector<HWND> Forms() {
  std::vector<HWND> handles;
  handles.reserve(forms.size());
  for (Win32Window* form : forms) {
    if (HWND hwnd = form->Handle()) handles.push_back(hwnd);
  }
  return handles;
}

bool IsForm(HWND hwnd) { return FormOf(hwnd) != nullptr; }

}  // namespace tk::win32

namespace tk::backend {

std::unique_ptr<Window> MakeWindow(const FormSettings& settings, WindowEvents events) {
  return std::make_unique<win32::Win32Window>(settings, std::move(events));
}

}  // namespace tk::backend
