// A top-level window. Its controls are added in its constructor with their
// stored settings; the creation event runs once they all exist.
//
// Show makes a hidden window visible in the size state it was last left in
// (the first time: maximised or normal as stored), then brings it to the
// front and activates it. Close on the main window asks the program to end;
// on any other window it hides it, keeping everything.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/controls.h"
#include "toolkit/types.h"

namespace tk {

// A handler given a file's full name (UTF-8, as the system names it).
using FileEvent = std::function<void(const std::string& path)>;

class TForm;

// The window set a form belongs to: it runs the form's handlers and decides
// what closing the form means for the program and where the keyboard goes.
class FormOwner {
 public:
  virtual ~FormOwner() = default;
  // Runs a handler; whatever it throws goes to the error box.
  virtual void Dispatch(const Event& handler) noexcept = 0;
  virtual bool IsMainForm(const TForm& form) const = 0;
  // The main window was closed: the program is asked to end.
  virtual void Terminate() = 0;
  // A window was hidden, minimised or restored, or became active.
  virtual void FormHidden(TForm& form) = 0;
  virtual void FormMinimised(TForm& form, bool minimised) = 0;
  virtual void FormActivated(TForm& form) = 0;
  // The open dialog: a file's full name (UTF-8), or nothing when cancelled.
  virtual std::optional<std::string> PickFileToOpen(std::string_view caption,
                                                    const std::vector<backend::FileFilter>& filters) = 0;
};

class TForm : public ControlParent {
 public:
  explicit TForm(const FormSettings& settings);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  void Show();
  void Close();

  bool Visible() const { return window_->Visible(); }
  const std::string& Caption() const { return caption_; }
  // What a screen reader says of the window as it opens, besides its
  // caption; nothing shows it.
  void SetAccessibleDescription(std::string_view text) { window_->SetDescription(text); }
  // Has a screen reader say `text` now, as the result of what the user just
  // did; the focus stays where it is, and nothing shows it.
  void Announce(std::string_view text) { window_->Announce(text); }
  bool StoredVisible() const { return stored_visible_; }

  // The creation event.
  Event OnCreate;
  // A file dropped onto a window whose settings accept files.
  FileEvent OnFileDropped;

  // Asks the user for a file to open, through the window set.
  std::optional<std::string> PickFileToOpen(std::string_view caption,
                                            const std::vector<backend::FileFilter>& filters) {
    return Owner().PickFileToOpen(caption, filters);
  }

  // Set once by the window set that creates the form.
  void SetOwner(FormOwner& owner) { owner_ = &owner; }
  FormOwner& Owner() const;

  // The window system's window, for the window set and the backend's tests.
  backend::Window& View() const override { return *window_; }
  void Dispatch(const Event& handler) override;
  // The scroll range covers the visible controls only.
  void ControlChanged() override { UpdateScrollRange(); }

  void UpdateScrollRange();
  // Gives the focus order to the controls that take it, lowest first, and
  // the focus to the first of them.
  void ApplyTabOrder();

 protected:
  template <class Control>
  Control* Add(const typename Control::Settings& settings) {
    auto control = std::make_unique<Control>(*this, settings);
    Control* raw = control.get();
    controls_.push_back(std::move(control));
    UpdateScrollRange();
    return raw;
  }

 private:
  std::string caption_;
  bool stored_visible_;
  FormOwner* owner_ = nullptr;
  std::unique_ptr<backend::Window> window_;
  std::vector<std::unique_ptr<TControl>> controls_;
};

}  // namespace tk
