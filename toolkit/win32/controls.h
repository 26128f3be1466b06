// The controls of the Win32 backend: each a child window of a form, placed
// at its layout's bounds less the form's scroll position.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/backend.h"
#include "toolkit/win32/accessibility.h"

namespace tk::win32 {

using backend::CheckBox;
using backend::Control;
using backend::Edit;
using backend::Label;
using backend::Memo;

class ChildControl;

// What a control needs of the form it sits on. A form's window, and its
// controls' windows with it, are made when first needed: at the form's first
// show, or when something asks for a handle. Until then a control keeps its
// state itself.
class Surface {
 public:
  virtual ~Surface() = default;
  // The form's window, made now if it was not yet.
  virtual HWND Handle() = 0;
  // A new control: made at once on a form whose window is made, else with it.
  virtual void Adopt(ChildControl& control) = 0;
  // A control that goes before its form.
  virtual void Forget(ChildControl& control) = 0;
  // How far the client area is scrolled.
  virtual POINT ScrollOffset() const = 0;
  virtual COLORREF BackgroundColor() const = 0;
  virtual HBRUSH BackgroundBrush() const = 0;
};

// The window-system side of one control; the form hands it the messages that
// its child sends to the parent. The control's own messages pass through one
// subclass of the common controls, which answers screen readers as its
// description says and hands the rest to Filter.
class ChildControl {
 public:
  virtual ~ChildControl();
  ChildControl(const ChildControl&) = delete;
  ChildControl& operator=(const ChildControl&) = delete;

  // The child window, made with its form's window if it was not yet.
  HWND Handle();
  // Makes the child window in the state the control keeps so far; once, when
  // the form's window is there.
  void Make();
  // The control behind a child window of a form, if it is one of ours.
  static ChildControl* Of(HWND hwnd);

  // WM_COMMAND from the control.
  virtual void Command(WORD /*code*/) {}
  // WM_DRAWITEM for an owner-drawn control.
  virtual void Draw(const DRAWITEMSTRUCT& /*item*/) {}
  // WM_CTLCOLOR*: sets the colours on `dc` and returns the background brush.
  virtual HBRUSH Colors(HDC dc);

 protected:
  ChildControl(Surface& surface, const wchar_t* window_class, DWORD style, DWORD ex_style,
               const Bounds& bounds, const Font& font, bool visible, const std::wstring& text,
               accessibility::Description description);

  // What the window class does not take at creation, once the window is made.
  virtual void Made() {}
  bool IsShown() const;
  void Show(bool visible);
  bool IsEnabled() const;
  void Enable(bool enabled);
  const Bounds& Placed() const { return bounds_; }
  void Place(const Bounds& bounds);
  std::wstring Caption() const;
  void SetCaption(const std::wstring& text);
  // The control's own messages, before its window class handles them.
  virtual std::optional<LRESULT> Filter(UINT /*message*/, WPARAM /*wparam*/, LPARAM /*lparam*/) {
    return std::nullopt;
  }
  // The control's own handling of a message; only from within Filter.
  LRESULT Original(UINT message, WPARAM wparam, LPARAM lparam);

  Surface& surface_;
  // None until the form's window is made.
  HWND hwnd_ = nullptr;
  HFONT font_;
  COLORREF text_color_;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                       DWORD_PTR control);

  const wchar_t* window_class_;
  // WS_VISIBLE and WS_DISABLED follow the control until its window is made.
  DWORD style_;
  DWORD ex_style_;
  // The text until the window is made; then the window's.
  std::wstring text_;
  Bounds bounds_;
  accessibility::Description description_;
};

std::unique_ptr<Label> MakeLabel(Surface& surface, const LabelSettings& settings);
std::unique_ptr<Edit> MakeEdit(Surface& surface, const EditSettings& settings);
std::unique_ptr<Memo> MakeMemo(Surface& surface, const MemoSettings& settings);
std::unique_ptr<CheckBox> MakeCheckBox(Surface& surface, const CheckBoxSettings& settings,
                                       std::function<void()> clicked);
std::unique_ptr<Control> MakeButton(Surface& surface, const ButtonSettings& settings,
                                    std::function<void()> clicked);
std::unique_ptr<Control> MakeImage(Surface& surface, const ImageSettings& settings);

// The child window of a control made by this backend; any other control is
// a fault of the program, which ends it.
HWND HandleOf(Control& control);

}  // namespace tk::win32
