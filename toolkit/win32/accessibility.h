// What a screen reader hears of the Win32 backend's windows, through
// Microsoft Active Accessibility (and UI Automation, which reads it). Each
// form and control answers WM_GETOBJECT for its client area with the
// system's own object for it, told what the system would not find out by
// itself:
// - a form: only its visible controls are its children, so that a hidden
//   control is never heard;
// - a label: static text carrying the text it shows, the access mark left
//   out;
// - an edit box or text area: the name it was given (the system would take
//   the static before it in the stacking order, which here is not its label);
// - a button, drawn by the program: a push button named by its caption;
// - a check box: a check button named by its caption, ticked or not;
// - a picture: a graphic.
#pragma once

#include <windows.h>

#include <string>

namespace tk::win32::accessibility {

enum class Kind { kWindow, kLabel, kText, kButton, kCheckBox, kPicture };

// What a window is to a screen reader; `name` is what an edit box or text
// area is called.
struct Description {
  Kind kind;
  std::wstring name;
};

// The answer to WM_GETOBJECT (`wparam`, `lparam`) for `hwnd`, described by
// `description`, or 0 where the system's own answer serves: the window's
// procedure then passes the message on. A form's own procedure asks it, and
// a control's one subclass: a window is not subclassed for this alone, since
// each subclass makes every message to its window ask the window server
// for the subclass's data.
LRESULT Answer(HWND hwnd, const Description& description, WPARAM wparam, LPARAM lparam);

}  // namespace tk::win32::accessibility
