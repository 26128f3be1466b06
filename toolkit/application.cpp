#include "toolkit/application.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "text/cp1251.h"
#include "toolkit/backend.h"

namespace tk {

namespace {

class SystemMessageBox : public ErrorBox {
 public:
  void Show(const std::string& caption, const std::string& text) override {
    backend::ShowStopBox(caption, text);
  }
};

void Remove(std::vector<TForm*>& forms, const TForm* form) {
  forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

}  // namespace

std::string TitleFromProgramFile(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  std::string title = cp1251::FromUtf8(name, '?');
  // The first character keeps its case, so "quiz" stays "quiz".
  for (std::size_t i = 1; i < title.size(); ++i) {
    title[i] = static_cast<char>(cp1251::ToLower(static_cast<unsigned char>(title[i])));
  }
  return title;
}

void Beep() { backend::Beep(); }

Application::Application(std::string_view icon_asset)
    : title_(TitleFromProgramFile(backend::ProgramFilePath())),
      message_box_(std::make_unique<SystemMessageBox>()),
      error_box_(message_box_.get()) {
  backend::StartApplication(title_, icon_asset);
}

Application::~Application() { DestroyForms(); }

std::vector<TForm*> Application::Forms() const {
  std::vector<TForm*> forms;
  for (const auto& created : forms_) forms.push_back(created.form.get());
  return forms;
}

void Application::FinishCreation(std::unique_ptr<TForm> form, std::function<void()> clear_reference) {
  TForm* raw = form.get();
  raw->SetOwner(*this);
  if (!forms_.empty()) raw->View().LeaveTaskBar();
  forms_.push_back({std::move(form), std::move(clear_reference)});
  raw->ApplyTabOrder();
  Dispatch(raw->OnCreate);
  if (raw->StoredVisible()) raw->Show();
}

void Application::Start(std::optional<int> show_code) {
  TForm* main = MainForm();
  if (show_code == kShowMinimized) {
    // Restoring the program later brings the window back in its normal size.
    main->View().ShowMinimised();
    return;
  }
  main->Show();
}

int Application::Run() {
  backend::RunEventLoop();
  DestroyForms();
  return 0;
}

void Application::DestroyForms() {
  for (const auto& created : forms_) created.form->View().Hide();
  activation_order_.clear();
  minimised_alone_ = nullptr;
  for (auto& created : forms_) {
    created.form.reset();
    created.clear_reference();
  }
  forms_.clear();
}

void Application::Terminate() { backend::Quit(); }

void Application::FormHidden(TForm& form) {
  bool was_active = !activation_order_.empty() && activation_order_.back() == &form;
  Remove(activation_order_, &form);
  // The program's topmost other visible window takes the keyboard.
  if (was_active && !activation_order_.empty()) activation_order_.back()->View().Activate();
}

void Application::FormActivated(TForm& form) {
  Remove(activation_order_, &form);
  activation_order_.push_back(&form);
  if (&form != MainForm()) return;
  // The window manager hands the keyboard to the main window when another
  // is minimised; that is no call to bring the other back.
  if (std::exchange(minimised_alone_, nullptr) != nullptr) return;
  // A window minimised on its own has no task-bar entry to bring it back by;
  // the program's entry does.
  for (TForm* other : Forms()) {
    if (other != &form && other->Visible() && other->View().Minimised()) other->Show();
  }
}

// The main window takes the others along by the backend's doing.
void Application::FormMinimised(TForm& form, bool minimised) {
  if (&form != MainForm()) minimised_alone_ = minimised ? &form : nullptr;
}

void Application::Dispatch(const Event& handler) noexcept {
  try {
    try {
      if (handler) handler();
    } catch (const std::exception& error) {
      ShowError(error.what());
    } catch (...) {
      ShowError("");
    }
  } catch (...) {
    // The error box itself failed (out of memory); the loop must go on.
  }
}

void Application::ShowError(std::string_view message) {
  auto give_focus_back = backend::RememberFocus();
  error_box_->Show(title_, ErrorBoxText(message));
  give_focus_back();
}

void Application::SetErrorBox(ErrorBox* box) { error_box_ = box ? box : message_box_.get(); }

std::optional<std::string> Application::PickFileToOpen(std::string_view caption,
                                                       const std::vector<backend::FileFilter>& filters) {
  if (file_picker_ != nullptr) return file_picker_->Pick(caption, filters);
  auto give_focus_back = backend::RememberFocus();
  auto picked = backend::PickFileToOpen(caption, filters);
  give_focus_back();
  return picked;
}

}  // namespace tk
