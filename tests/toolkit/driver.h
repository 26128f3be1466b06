// What the toolkit's behaviour tests do to the windows as a user would, and
// what they read back from the window system itself rather than from the
// toolkit. One implementation per backend: driver_qt.cpp (offscreen) and
// driver_windows.cpp (Win32, run under Wine), so that one test source holds
// both backends to the same behaviour.
//
// Input takes the system's own road: what a click or a key does is known only
// once the events have been handled, so a check of it waits with WaitFor.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace driver {

// Runs the program's tests (after testing::InitGoogleTest) in the window
// system, which it starts unless the tests are only listed.
int RunTests(int& argc, char** argv);

// Handles the events pending now.
void ProcessEvents();
// Handles events until `condition` holds, for 20 seconds at most (generous
// for a machine busy with other builds); whether it held.
bool WaitFor(const std::function<bool()>& condition);
// Runs `step` once from the event loop that runs next (the application's,
// or a message box's).
void Soon(std::function<void()> step);

// The user's input: a click of the left button in the middle of a control
// (on a check box's square); a key pressed and released where the keyboard
// is; the close box; the Restore command of a maximised window.
void Click(const tk::TControl& control);
enum class Key { kTab, kSpace, kEnter };
void Press(Key key);
void PressCloseBox(const tk::TForm& form);
void Restore(const tk::TForm& form);

// What the screen shows.
bool Shown(const tk::TForm& form);
bool Shown(const tk::TControl& control);
bool Maximised(const tk::TForm& form);
// The program's windows on the screen.
int WindowsOnScreen();
// A control's size on the screen.
tk::Size SizeOf(const tk::TControl& control);
// The size of one line of Windows-1251 text in a label's font, as the
// system measures it.
tk::Size TextSize(const tk::TLabel& label, std::string_view shown);
// How far the client area scrolls: the width and height of what it scrolls
// over, 0 in a direction where it does not scroll.
tk::Size ScrollExtent(const tk::TForm& form);

// The keyboard.
bool HasFocus(const tk::TControl& control);
// Whether the window takes the user's input (no modal box over it).
bool Enabled(const tk::TForm& form);
// The topmost of the program's windows, taking input: where the system put a
// window the program asked to activate.
bool OnTopAndEnabled(const tk::TForm& form);
// Activations from now on are recorded; WasActivated tells whether the
// system made the window the active one since, whoever has it now.
void RecordActivations();
bool WasActivated(const tk::TForm& form);
// The active window inside the system, which holds the keyboard there.
bool Active(const tk::TForm& form);
// The active window on the screen. Under Wine the window manager decides it,
// as Wine hands it the program's requests: the X screen's active window, when
// the session names a file that follows it (QUIZ_SCREEN_ACTIVE_WINDOW, a
// log of xprop -spy); otherwise, and on Qt, the same as Active.
bool ActiveOnScreen(const tk::TForm& form);
// Why a window that the program asked to activate is not active: whether
// the program or the system fell short, and what is active instead.
std::string ActivationShortfall(const tk::TForm& form);

// The system's message box that is open now, read from inside its own loop
// (see Soon), and dismissed with Enter as a user would.
struct MessageBoxText {
  std::string caption;
  std::string text;
};
bool MessageBoxOpen();
MessageBoxText DismissMessageBox();

}  // namespace driver
