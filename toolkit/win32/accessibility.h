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

// From now on `hwnd` answers screen readers as a `kind`; `name` is what an
// edit box or text area is called. Called right after the window is made,
// before any other subclassing of it.
void Describe(HWND hwnd, Kind kind, std::wstring name = {});

}  // namespace tk::win32::accessibility
