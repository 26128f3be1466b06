// The application object: the window set in creation order, the main window,
// the event loop, the title, the icon and the error box.
//
// Every handler the toolkit calls goes through Dispatch, so an error thrown by
// a handler ends that handler, is shown by the error box, and never reaches
// the event loop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"
#include "toolkit/form.h"
#include "toolkit/types.h"

namespace tk {

// The launch show codes the program heeds.
inline constexpr int kShowMinimized = 7;
inline constexpr int kShowMaximized = 3;

// The title rule: the program file's name without its folder, cut at its
// first full stop, every character after the first in lower case.
std::string TitleFromProgramFile(std::string_view path);

// The error box's text: one full stop appended when the message's last byte
// is above the full stop (0x2E). The bank tool quotes messages by it too.
using cp1251::ErrorBoxText;

// Sounds the system's default message beep once.
void Beep();

// Shows an error to the user and returns once it has been dismissed. The
// application supplies the system's message box; tests put a recording one in.
class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  virtual void Show(const std::string& caption, const std::string& text) = 0;
};

// Asks the user for a file to open. The application supplies the system's
// dialog; tests put a scripted one in.
class FilePicker {
 public:
  virtual ~FilePicker() = default;
  virtual std::optional<std::string> Pick(std::string_view caption,
                                          const std::vector<backend::FileFilter>& filters) = 0;
};

class Application : private FormOwner {
 public:
  // Needs the window system to be up already. Computes the title from the
  // program file and sets the application icon (an asset name).
  explicit Application(std::string_view icon_asset);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  const std::string& Title() const { return title_; }

  // Builds a window with its controls, sets `reference` (cleared again when
  // the window is destroyed), runs its creation handler, and shows it if its
  // settings mark it visible. The first window created becomes the main window.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    FinishCreation(std::move(form), [&reference] { reference = nullptr; });
  }

  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().form.get(); }
  std::vector<TForm*> Forms() const;

  // Consults the launch show code (none on hosts without one) and shows the
  // main window: maximised, or minimised without activating for kShowMinimized.
  void Start(std::optional<int> show_code);
  // Runs the event loop until the main window is closed, then hides and
  // destroys every window. Returns the exit code, always 0.
  int Run();

  // Runs a handler; an error it throws goes to ShowError.
  void Dispatch(const Event& handler) noexcept override;
  // Shows `message` by the error box rule, then gives the focus back.
  void ShowError(std::string_view message);
  // Replaces the error box; nullptr restores the system's message box.
  void SetErrorBox(ErrorBox* box);
  // Replaces the open dialog; nullptr restores the system's.
  void SetFilePicker(FilePicker* picker) { file_picker_ = picker; }

 private:
  struct Created {
    std::unique_ptr<TForm> form;
    std::function<void()> clear_reference;
  };

  void FinishCreation(std::unique_ptr<TForm> form, std::function<void()> clear_reference);
  void DestroyForms();

  bool IsMainForm(const TForm& form) const override { return &form == MainForm(); }
  void Terminate() override;
  void FormHidden(TForm& form) override;
  void FormMinimised(TForm& form, bool minimised) override;
  void FormActivated(TForm& form) override;
  std::optional<std::string> PickFileToOpen(std::string_view caption,
                                            const std::vector<backend::FileFilter>& filters) override;

  std::string title_;
  std::vector<Created> forms_;
  // The visible windows, the most recently active last: the stacking order
  // as far as the program is concerned.
  std::vector<TForm*> activation_order_;
  // A window the user just minimised on its own.
  TForm* minimised_alone_ = nullptr;
  std::unique_ptr<ErrorBox> message_box_;
  ErrorBox* error_box_;
  FilePicker* file_picker_ = nullptr;
};

}  // namespace tk
