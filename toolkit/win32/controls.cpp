#include "toolkit/win32/controls.h"

#include <commctrl.h>

#include <unordered_map>
#include <vector>

#include "toolkit/win32/platform.h"

namespace tk::win32 {

namespace {

// The controls by their windows. Kept in the program rather than as window
// properties: the form looks its child up at every colour message, and a
// property is a question to the window server each time.
std::unordered_map<HWND, ChildControl*>& Controls() {
  static std::unordered_map<HWND, ChildControl*> controls;
  return controls;
}

// Control identifiers start above IDOK and IDCANCEL, which the dialog manager
// sends for Enter and Escape pressed where no button wants them.
int NextControlId() {
  static int id = 100;
  return id++;
}

// The size of one line of text as a label or a button shows it: "&" marks
// the access character, "&&" shows one "&". Measured on the window's DC, or
// the screen's for none.
SIZE TextSize(HWND hwnd, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font);
  RECT rect{0, 0, 0, 0};
  std::wstring measured = text.empty() ? L" " : text;
  DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The dialog manager's Tab stops at the controls with a place in the focus order.
DWORD TabStop(int tab_order) { return tab_order >= 0 ? WS_TABSTOP : 0; }

// A control of the toolkit over one child window.
template <class Kind>
class Win32Control : public Kind, public ChildControl {
 public:
  using ChildControl::ChildControl;
  bool Visible() const override { return IsShown(); }
  void SetVisible(bool visible) override { Show(visible); }
  bool Enabled() const override { return IsEnabled(); }
  void SetEnabled(bool enabled) override { Enable(enabled); }
  Bounds Geometry() const override { return Placed(); }
};

// A label's place: its text's size at its top-left corner.
Bounds LabelBounds(const LabelSettings& settings) {
  SIZE size = TextSize(nullptr, FontOf(settings.font), Wide(settings.caption));
  return {settings.left, settings.top, size.cx, size.cy};
}

class Win32Label : public Win32Control<Label> {
 public:
  // Made in its place with its text, which costs the window system less
  // than placing and naming it afterwards.
  Win32Label(Surface& surface, const LabelSettings& settings)
      : Win32Control(surface, L"STATIC", SS_LEFTNOWORDWRAP, 0, LabelBounds(settings), settings.font,
                     settings.visible, Wide(settings.caption), {accessibility::Kind::kLabel, {}}) {}
  void SetText(std::string_view text) override {
    std::wstring wide = Wide(text);
    SetCaption(wide);
    SIZE size = TextSize(Handle(), font_, wide);
    Place({Placed().left, Placed().top, size.cx, size.cy});
  }
};

// Keeps an edit box's text to what Windows-1251 holds, on one line.
void KeepToOneLine(HWND edit) {
  std::wstring text = WindowText(edit);
  std::wstring kept = KeptOnOneLine(text);
  if (kept == text) return;
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  SetWindowTextW(edit, kept.c_str());
  auto caret = static_cast<LPARAM>(std::min<std::size_t>(end, kept.size()));
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(caret), caret);
}

class Win32Edit : public Win32Control<Edit> {
 public:
  Win32Edit(Surface& surface, const EditSettings& settings)
      : Win32Control(surface, L"EDIT", ES_AUTOHSCROLL | TabStop(settings.tab_order), WS_EX_CLIENTEDGE,
                     settings.bounds, settings.font, true, L"",
                     {accessibility::Kind::kText, Wide(settings.accessible_name)}) {}
  std::string Text() const override { return Narrow(Caption()); }
  void SetText(std::string_view text) override { SetCaption(KeptOnOneLine(Wide(text))); }
  void Command(WORD code) override {
    if (code == EN_CHANGE) KeepToOneLine(Handle());
  }
  HBRUSH Colors(HDC dc) override {
    SetTextColor(dc, text_color_);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
};

class Win32Memo : public Win32Control<Memo> {
 public:
  Win32Memo(Surface& surface, const MemoSettings& settings)
      : Win32Control(surface, L"EDIT",
                     ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | TabStop(settings.tab_order) |
                         (settings.read_only ? ES_READONLY : 0) | (settings.scroll_bar ? WS_VSCROLL : 0),
                     WS_EX_CLIENTEDGE, settings.bounds, settings.font, settings.visible, L"",
                     {accessibility::Kind::kText, Wide(settings.accessible_name)}),
        background_(settings.color ? ToColorRef(*settings.color) : GetSysColor(COLOR_WINDOW)) {}
  void Clear() override { SetCaption(L""); }
  void Add(std::string_view line) override { AddLine(Wide(line)); }
  void SetLines(const std::vector<std::string>& lines) override {
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += L"\r\n";
      text += Wide(lines[i]);
    }
    // Setting the text leaves the caret before it and the first line on top.
    SetCaption(text);
  }
  std::vector<std::string> Lines() const override {
    std::vector<std::string> lines;
    std::wstring text = Caption();
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (true) {
      std::size_t end = text.find(L"\r\n", start);
      lines.push_back(Narrow(std::wstring_view(text).substr(start, end - start)));
      if (end == std::wstring::npos) break;
      start = end + 2;
    }
    return lines;
  }
  HBRUSH Colors(HDC dc) override {
    SetTextColor(dc, text_color_);
    SetBkColor(dc, background_);
    return SolidBrush(background_);
  }

 protected:
  std::optional<LRESULT> Filter(UINT message, WPARAM wparam, LPARAM lparam) override {
    // Tab moves the focus on, and Escape stays with the dialog manager: a
    // multi-line edit box would take both, and close its window on Escape.
    if (message == WM_GETDLGCODE && lparam != 0) {
      const auto* key = reinterpret_cast<const MSG*>(lparam);
      if (key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE)) {
        return Original(message, wparam, lparam) & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
      }
    }
    return std::nullopt;
  }

 private:
  COLORREF background_;
};

class Win32CheckBox : public Win32Control<CheckBox> {
 public:
  Win32CheckBox(Surface& surface, const CheckBoxSettings& settings, std::function<void()> clicked)
      : Win32Control(surface, L"BUTTON", BS_AUTOCHECKBOX | TabStop(settings.tab_order), 0, settings.bounds,
                     settings.font, true, Wide(settings.caption), {accessibility::Kind::kCheckBox, {}}),
        clicked_(std::move(clicked)) {
    Check(settings.checked);
  }
  bool Checked() const override { return IsChecked(); }
  void SetChecked(bool checked) override { Check(checked); }
  void Command(WORD code) override {
    if (code == BN_CLICKED) clicked_();
  }

 private:
  std::function<void()> clicked_;
};

// A push button drawn by the program: the caption in the font's colour,
// optionally after a two-cell picture whose bottom-left pixel's colour is
// transparent. Enter or Space presses it when it has the focus.
class Win32Button : public Win32Control<Control> {
 public:
  Win32Button(Surface& surface, const ButtonSettings& settings, std::function<void()> clicked)
      : Win32Control(surface, L"BUTTON", BS_OWNERDRAW | TabStop(settings.tab_order), 0, settings.bounds,
                     settings.font, settings.visible, Wide(settings.caption),
                     {accessibility::Kind::kButton, {}}),
        caption_(Wide(settings.caption)),
        glyph_(settings.glyph.empty() ? nullptr : Picture(settings.glyph)),
        clicked_(std::move(clicked)) {}
  void Command(WORD code) override {
    if (code == BN_CLICKED) clicked_();
  }
  void Draw(const DRAWITEMSTRUCT& item) override;

 protected:
  std::optional<LRESULT> Filter(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_GETDLGCODE && lparam != 0) {
      const auto* key = reinterpret_cast<const MSG*>(lparam);
      if (key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
        return Original(message, wparam, lparam) | DLGC_WANTMESSAGE;
      }
    }
    if (message == WM_KEYDOWN && wparam == VK_RETURN) {
      clicked_();
      return 0;
    }
    if (message == WM_CHAR && wparam == L'\r') return 0;
    return std::nullopt;
  }

 private:
  std::wstring caption_;
  HBITMAP glyph_;
  std::function<void()> clicked_;
};

void Win32Button::Draw(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  bool pushed = (item.itemState & ODS_SELECTED) != 0;
  bool focused = (item.itemState & ODS_FOCUS) != 0;
  bool disabled = (item.itemState & ODS_DISABLED) != 0;
  // The classic push button; the focused one has the dark outline of the
  // button that Enter presses.
  if (focused) {
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&rect, -1, -1);
  }
  DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED | DFCS_FLAT : 0));
  if (pushed) FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));

  HGDIOBJ old_font = SelectObject(dc, font_);
  RECT text_rect{0, 0, 0, 0};
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text_rect, DT_CALCRECT | DT_SINGLELINE);
  int text_width = text_rect.right;
  int text_height = text_rect.bottom;

  BITMAP glyph{};
  int cell = 0;
  constexpr int kSpacing = 4;
  if (glyph_ != nullptr && GetObjectW(glyph_, sizeof glyph, &glyph) != 0) cell = glyph.bmWidth / 2;
  int content_width = text_width + (cell > 0 ? cell + kSpacing : 0);
  int shift = pushed ? 1 : 0;
  int left = (item.rcItem.left + item.rcItem.right - content_width) / 2 + shift;
  int middle = (item.rcItem.top + item.rcItem.bottom) / 2 + shift;

  if (cell > 0) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old_bitmap = SelectObject(source, glyph_);
    COLORREF transparent = GetPixel(source, 0, glyph.bmHeight - 1);
    GdiTransparentBlt(dc, left, middle - glyph.bmHeight / 2, cell, glyph.bmHeight, source,
                      disabled ? cell : 0, 0, cell, glyph.bmHeight, transparent);
    SelectObject(source, old_bitmap);
    DeleteDC(source);
    left += cell + kSpacing;
  }
  RECT caption{left, middle - text_height / 2, left + text_width, middle - text_height / 2 + text_height};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : text_color_);
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &caption,
            DT_SINGLELINE | ((item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
  SelectObject(dc, old_font);

  if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

// A picture from the program file, stretched to its area or drawn at its
// natural size from the top-left corner; the area clips it.
class Win32Image : public Win32Control<Control> {
 public:
  Win32Image(Surface& surface, const ImageSettings& settings)
      : Win32Control(surface, L"STATIC", SS_OWNERDRAW, 0, settings.bounds, Font{}, true, L"",
                     {accessibility::Kind::kPicture, {}}),
        picture_(Picture(settings.picture)),
        stretch_(settings.stretch) {}
  void Draw(const DRAWITEMSTRUCT& item) override {
    FillRect(item.hDC, &item.rcItem, surface_.BackgroundBrush());
    BITMAP picture{};
    if (picture_ == nullptr || GetObjectW(picture_, sizeof picture, &picture) == 0) return;
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(source, picture_);
    if (stretch_) {
      SetStretchBltMode(item.hDC, HALFTONE);
      SetBrushOrgEx(item.hDC, 0, 0, nullptr);
      StretchBlt(item.hDC, 0, 0, item.rcItem.right, item.rcItem.bottom, source, 0, 0, picture.bmWidth,
                 picture.bmHeight, SRCCOPY);
    } else {
      BitBlt(item.hDC, 0, 0, picture.bmWidth, picture.bmHeight, source, 0, 0, SRCCOPY);
    }
    SelectObject(source, old);
    DeleteDC(source);
  }

 private:
  HBITMAP picture_;
  bool stretch_;
};

}  // namespace

ChildControl::ChildControl(Surface& surface, const wchar_t* window_class, DWORD style, DWORD ex_style,
                           const Bounds& bounds, const Font& font, bool visible, const std::wstring& text,
                           accessibility::Description description)
    : surface_(surface),
      font_(FontOf(font)),
      text_color_(ToColorRef(font.color)),
      window_class_(window_class),
      style_(WS_CHILD | style),
      ex_style_(ex_style),
      bounds_(bounds),
      description_(std::move(description)),
      unmade_{.visible = visible, .text = text} {}

ChildControl::~ChildControl() {
  surface_.Forget(*this);
  if (hwnd_ == nullptr) return;
  Controls().erase(hwnd_);
  RemoveWindowSubclass(hwnd_, &ChildControl::SubclassProc, 0);
  DestroyWindow(hwnd_);
}

// The one place where what the control kept becomes its window's.
void ChildControl::Make(HWND parent) {
  if (hwnd_ != nullptr) Abort("ChildControl::Make: the control's window is made already");
  DWORD style = style_ | (unmade_.visible ? WS_VISIBLE : 0) | (unmade_.enabled ? 0 : WS_DISABLED);
  POINT offset = surface_.ScrollOffset();
  hwnd_ =
      CreateWindowExW(ex_style_, window_class_, unmade_.text.c_str(), style, bounds_.left - offset.x,
                      bounds_.top - offset.y, bounds_.width, bounds_.height, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())), Instance(), nullptr);
  if (hwnd_ == nullptr) CallFailed("CreateWindowExW");
  Controls()[hwnd_] = this;
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // Only a check box is ever ticked; BM_SETCHECK sends no notification.
  if (unmade_.checked) SendMessageW(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
  if (!SetWindowSubclass(hwnd_, &ChildControl::SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this))) {
    CallFailed("SetWindowSubclass");
  }
  // The window holds the state now; the text kept is let go.
  unmade_ = Unmade{};
}

HWND ChildControl::MadeHandle() {
  if (hwnd_ == nullptr) surface_.MadeHandle();
  return hwnd_;
}

ChildControl* ChildControl::Of(HWND hwnd) {
  auto found = Controls().find(hwnd);
  return found == Controls().end() ? nullptr : found->second;
}

HBRUSH ChildControl::Colors(HDC dc) {
  SetTextColor(dc, text_color_);
  SetBkColor(dc, surface_.BackgroundColor());
  return surface_.BackgroundBrush();
}

bool ChildControl::IsShown() const {
  if (hwnd_ == nullptr) return unmade_.visible;
  return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void ChildControl::Show(bool visible) {
  if (hwnd_ == nullptr) {
    unmade_.visible = visible;
    return;
  }
  bool had_focus = GetFocus() == hwnd_;
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  // A hidden control keeps no focus: it passes to the next one in tab order.
  if (!visible && had_focus) PassFocusOn();
}

bool ChildControl::IsEnabled() const {
  if (hwnd_ == nullptr) return unmade_.enabled;
  return IsWindowEnabled(hwnd_) != FALSE;
}

void ChildControl::Enable(bool enabled) {
  if (hwnd_ == nullptr) {
    unmade_.enabled = enabled;
    return;
  }
  bool had_focus = GetFocus() == hwnd_;
  EnableWindow(hwnd_, enabled ? TRUE : FALSE);
  // A disabled control keeps no focus either.
  if (!enabled && had_focus) PassFocusOn();
}

void ChildControl::PassFocusOn() {
  HWND form = surface_.Handle();
  HWND next = GetNextDlgTabItem(form, hwnd_, FALSE);
  SetFocus(next != nullptr && next != hwnd_ ? next : form);
}

void ChildControl::Place(const Bounds& bounds) {
  bounds_ = bounds;
  if (hwnd_ == nullptr) return;
  POINT offset = surface_.ScrollOffset();
  MoveWindow(hwnd_, bounds.left - offset.x, bounds.top - offset.y, bounds.width, bounds.height, TRUE);
}

std::wstring ChildControl::Caption() const { return hwnd_ == nullptr ? unmade_.text : WindowText(hwnd_); }

void ChildControl::SetCaption(const std::wstring& text) {
  if (hwnd_ == nullptr) {
    unmade_.text = text;
    return;
  }
  SetWindowTextW(hwnd_, text.c_str());
}

void ChildControl::AddLine(const std::wstring& line) {
  if (hwnd_ == nullptr) {
    unmade_.text += unmade_.text.empty() ? line : L"\r\n" + line;
    return;
  }
  int length = GetWindowTextLengthW(hwnd_);
  std::wstring added = length > 0 ? L"\r\n" + line : line;
  SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(length), length);
  SendMessageW(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
}

bool ChildControl::IsChecked() const {
  if (hwnd_ == nullptr) return unmade_.checked;
  return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ChildControl::Check(bool checked) {
  if (hwnd_ == nullptr) {
    unmade_.checked = checked;
    return;
  }
  SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT ChildControl::Original(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefSubclassProc(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK ChildControl::SubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                            UINT_PTR /*id*/, DWORD_PTR control) {
  auto* self = reinterpret_cast<ChildControl*>(control);  // NOLINT(performance-no-int-to-ptr)
  if (message == WM_GETOBJECT) {
    if (LRESULT answer = accessibility::Answer(hwnd, self->description_, wparam, lparam)) return answer;
  } else if (auto result = self->Filter(message, wparam, lparam)) {
    return *result;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

namespace {

// Every control belongs to its form, which makes its window with its own.
template <class Made>
std::unique_ptr<Made> Adopted(Surface& surface, std::unique_ptr<Made> control) {
  surface.Adopt(*control);
  return control;
}

}  // namespace

std::unique_ptr<Label> MakeLabel(Surface& surface, const LabelSettings& settings) {
  return Adopted(surface, std::make_unique<Win32Label>(surface, settings));
}
std::unique_ptr<Edit> MakeEdit(Surface& surface, const EditSettings& settings) {
  return Adopted(surface, std::make_unique<Win32Edit>(surface, settings));
}
std::unique_ptr<Memo> MakeMemo(Surface& surface, const MemoSettings& settings) {
  return Adopted(surface, std::make_unique<Win32Memo>(surface, settings));
}
std::unique_ptr<CheckBox> MakeCheckBox(Surface& surface, const CheckBoxSettings& settings,
                                       std::function<void()> clicked) {
  return Adopted(surface, std::make_unique<Win32CheckBox>(surface, settings, std::move(clicked)));
}
std::unique_ptr<Control> MakeButton(Surface& surface, const ButtonSettings& settings,
                                    std::function<void()> clicked) {
  return Adopted(surface, std::make_unique<Win32Button>(surface, settings, std::move(clicked)));
}
std::unique_ptr<Control> MakeImage(Surface& surface, const ImageSettings& settings) {
  return Adopted(surface, std::make_unique<Win32Image>(surface, settings));
}

ChildControl& ChildOf(Control& control) {
  auto* child = dynamic_cast<ChildControl*>(&control);
  if (child == nullptr) Abort("ChildOf: a control that the Win32 backend did not make");
  return *child;
}

}  // namespace tk::win32
