// What a window system gives the toolkit: top-level windows, the controls
// on them, the message box, the beep and the event loop. One backend is
// compiled per platform (toolkit/qt, toolkit/win32); nothing above this
// header knows which.
//
// Texts are Windows-1251 bytes; the backend converts them for the screen.
// Geometry is client pixels of a 96 dpi screen. A backend calls back only
// through the callbacks it is given; it never reaches the forms itself.
//
// Minimising together is the backend's, and only the backend's: when the
// main window (the first that did not LeaveTaskBar, which stands for the
// program) is minimised, the program's other windows go with it to the
// program's task-bar entry, and restoring it brings them back, in their
// states and stacking order, the active one active again; a window
// minimised on its own goes alone. The Win32 backend has Windows do it
// (every window is owned by the window of the task-bar entry); the Qt
// backend, whose windows are each the window manager's own, does it itself.
// The toolkit hears of every minimising (WindowEvents::minimised_changed),
// for a window minimised on its own (Application).
//
// Each backend is cut the same way, into files of the same names: the
// program (application.cpp: start, event loop, quit, message box, beep, open
// dialog, focus given back), the windows (window.cpp), the controls
// (controls.cpp) and what they share of the platform (platform.cpp: text,
// fonts, colours, pictures), and what screen readers are told
// (accessibility.cpp).
//
// Screen readers hear, through the platform's accessibility: a window as a
// frame named by its caption, a label as its text (access marks left out),
// a button or check box as its caption, an edit box or text area by the
// accessible name its settings give, a picture as a graphic; a hidden
// control not at all.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/program.h"
#include "toolkit/types.h"

namespace tk::backend {

class Control {
 public:
  virtual ~Control() = default;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // A disabled control takes neither clicks nor the focus.
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual Bounds Geometry() const = 0;
  // What a screen reader says of the control besides its name and state.
  // A backend that has nothing to tell it with keeps none.
  virtual void SetDescription(std::string_view /*text*/) {}
};

// Sizes itself to its one-line text; a single "&" marks the access character.
class Label : public Control {
 public:
  virtual void SetText(std::string_view text) = 0;
};

class Edit : public Control {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
};

class Memo : public Control {
 public:
  virtual void Clear() = 0;
  virtual void Add(std::string_view line) = 0;
  // Replaces the text, shown from its first line, the caret before it.
  virtual void SetLines(const std::vector<std::string>& lines) = 0;
  virtual std::vector<std::string> Lines() const = 0;
};

class CheckBox : public Control {
 public:
  virtual bool Checked() const = 0;
  // Reports no click.
  virtual void SetChecked(bool checked) = 0;
};

// What the window system reports about a window.
struct WindowEvents {
  // The close box, Alt+F4 or the window menu's Close.
  std::function<void()> close_requested;
  // The window was minimised (true) or restored (false) by the user.
  std::function<void(bool minimised)> minimised_changed;
  // The window became the active one.
  std::function<void()> activated;
  // A file was dropped onto a window that accepts files: its full name as
  // the system gives it, in UTF-8. Of several dropped at once, the first.
  std::function<void(const std::string& path)> file_dropped;
};

class Window {
 public:
  virtual ~Window() = default;

  // Makes the window visible if hidden (in the size state it was last left
  // in), brings it to the front and makes it active.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  virtual bool Minimised() const = 0;
  // Shown minimised without activating; restoring gives the normal size.
  virtual void ShowMinimised() = 0;
  // Makes the window active, with the focus where it last was.
  virtual void Activate() = 0;
  // The window gets no task-bar entry of its own: the program has one.
  virtual void LeaveTaskBar() = 0;

  // The scroll range: the client area scrolls when smaller than this.
  virtual void SetScrollRange(int right, int bottom) = 0;
  // The focus order of the controls that take the focus, the first of the
  // visible ones focused.
  virtual void SetTabOrder(const std::vector<Control*>& order) = 0;

  // For screen readers, as for Control. A backend that has nothing to tell
  // them with keeps none and announces nothing.
  virtual void SetDescription(std::string_view /*text*/) {}
  // Has a screen reader say `text` now, the focus staying where it is.
  virtual void Announce(std::string_view /*text*/) {}

  // The controls as the layout's settings describe them (toolkit/types.h).
  virtual std::unique_ptr<Label> AddLabel(const LabelSettings& settings) = 0;
  virtual std::unique_ptr<Edit> AddEdit(const EditSettings& settings) = 0;
  virtual std::unique_ptr<Memo> AddMemo(const MemoSettings& settings) = 0;
  // `clicked` is called for the user's clicks only.
  virtual std::unique_ptr<CheckBox> AddCheckBox(const CheckBoxSettings& settings,
                                                std::function<void()> clicked) = 0;
  virtual std::unique_ptr<Control> AddButton(const ButtonSettings& settings,
                                             std::function<void()> clicked) = 0;
  virtual std::unique_ptr<Control> AddImage(const ImageSettings& settings) = 0;
};

// A window as the layout's settings describe it; `visible` is the toolkit's
// to heed, and the window starts hidden.
std::unique_ptr<Window> MakeWindow(const FormSettings& settings, WindowEvents events);

// Brings the window system up for the program (tk::Program); it stays up
// while the returned object lives.
std::unique_ptr<Program::Host> StartProgram(int& argc, char** argv, const ProgramOptions& options);
// The launch show code, where the system has one.
std::optional<int> LaunchShowCode();
// The program's arguments after its name (tk::Program::Arguments).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// The program file's full name as the system reports it.
std::string ProgramFilePath();
// Readies the window system for the program: its faces, its look, and the
// application title and icon (of the task-bar entry; the icon also of windows
// without their own).
void StartApplication(std::string_view title, std::string_view icon_asset);
// The system's message box with the stop icon and one OK button; every
// window is disabled while it is open.
void ShowStopBox(const std::string& caption, const std::string& text);
// A kind of file the open dialog offers: a caption and a pattern ("*.txt").
struct FileFilter {
  std::string_view name{};
  std::string_view pattern{};
};
// The system's dialog for choosing a file to open, modal for every window;
// the full name in UTF-8, or nothing when the user cancels.
std::optional<std::string> PickFileToOpen(std::string_view caption, const std::vector<FileFilter>& filters);
// The system's default message beep.
void Beep();
// Runs the event loop until Quit; the events already queued are handled first.
void RunEventLoop();
void Quit();
// Notes the active window and its focused control; the returned call gives
// them the keyboard back (after a message box, say).
std::function<void()> RememberFocus();

}  // namespace tk::backend
