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

// What a control needs of the form it sits on.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual HWND Handle() const = 0;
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

  HWND Handle() const { return hwnd_; }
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

  bool IsShown() const;
  void Show(bool visible);
  void Enable(bool enabled);
  const Bounds& Placed() const { return bounds_; }
  void Place(const Bounds& bounds);
  // The control's own messages, before its window class handles them.
  virtual std::optional<LRESULT> Filter(UINT /*message*/, WPARAM /*wparam*/, LPARAM /*lparam*/) {
    return std::nullopt;
  }
  // The control's own handling of a message; only from within Filter.
  LRESULT Original(UINT message, WPARAM wparam, LPARAM lparam);

  Surface& surface_;
  HWND hwnd_;
  HFONT font_;
  COLORREF text_color_;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                       DWORD_PTR control);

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
