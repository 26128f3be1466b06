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
// controls' windows with it, are made at the form's first show, or earlier
// when something asks for the made window (MadeHandle). Until then each
// control keeps its state itself.
class Surface {
 public:
  virtual ~Surface() = default;
  // The form's window once it and its controls are made; null until then.
  virtual HWND Handle() const = 0;
  // The form's window, made now with its controls if it was not yet.
  virtual HWND MadeHandle() = 0;
  // A new control: made at once on a form whose window is made, else with it.
  virtual void Adopt(ChildControl& control) = 0;
  // A control that goes, made or not; every control goes before its form.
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

  // The child window; null until its form's window is made.
  HWND Handle() const { return hwnd_; }
  // The child window, made with its form's window if it was not yet.
  HWND MadeHandle();
  // Makes the child window on `parent`, in the state the control kept so
  // far. Only the form calls it, once, as it makes its window or adopts the
  // control into a made one; a second call is a fault that ends the program.
  void Make(HWND parent);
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

  // The control's state, from its window once made, else from what it
  // keeps until then. Only these read or write that state.
  bool IsShown() const;
  void Show(bool visible);
  bool IsEnabled() const;
  void Enable(bool enabled);
  const Bounds& Placed() const { return bounds_; }
  void Place(const Bounds& bounds);
  std::wstring Caption() const;
  void SetCaption(const std::wstring& text);
  // A multi-line edit box's new last line, added as if typed at the end.
  void AddLine(const std::wstring& line);
  // A check box's tick; setting it is no click.
  bool IsChecked() const;
  void Check(bool checked);

  // The control's own messages, before its window class handles them.
  virtual std::optional<LRESULT> Filter(UINT /*message*/, WPARAM /*wparam*/, LPARAM /*lparam*/) {
    return std::nullopt;
  }
  // The control's own handling of a message; only from within Filter.
  LRESULT Original(UINT message, WPARAM wparam, LPARAM lparam);

  Surface& surface_;
  HFONT font_;
  COLORREF text_color_;

 private:
  // What the control keeps of its state until its window is made, and
  // Make makes the window with; from then on the window holds it.
  struct Unmade {
    bool visible = true;
    bool enabled = true;
    std::wstring text;
    bool checked = false;
  };

  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                       DWORD_PTR control);
  // Moves the focus on from the control that is being hidden or disabled.
  void PassFocusOn();

  const wchar_t* window_class_;
  // The window's style, less WS_VISIBLE and WS_DISABLED, which are state.
  DWORD style_;
  DWORD ex_style_;
  // Where the layout puts the control; the window is there less the form's
  // scroll position.
  Bounds bounds_;
  accessibility::Description description_;
  // None until the form's window is made.
  HWND hwnd_ = nullptr;
  Unmade unmade_;
};

std::unique_ptr<Label> MakeLabel(Surface& surface, const LabelSettings& settings);
std::unique_ptr<Edit> MakeEdit(Surface& surface, const EditSettings& settings);
std::unique_ptr<Memo> MakeMemo(Surface& surface, const MemoSettings& settings);
std::unique_ptr<CheckBox> MakeCheckBox(Surface& surface, const CheckBoxSettings& settings,
                                       std::function<void()> clicked);
std::unique_ptr<Control> MakeButton(Surface& surface, const ButtonSettings& settings,
                                    std::function<void()> clicked);
std::unique_ptr<Control> MakeImage(Surface& surface, const ImageSettings& settings);

// The window-system side of a control made by this backend; any other
// control is a fault of the program, which ends it.
ChildControl& ChildOf(Control& control);

}  // namespace tk::win32
