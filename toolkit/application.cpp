#include "toolkit/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>
#include <exception>

#include "text/cp1251.h"
#include "toolkit/form.h"
#include "toolkit/host.h"

namespace tk {

namespace {

Application* instance = nullptr;

class MessageBox : public ErrorBox {
 public:
  void Show(const std::string& caption, const std::string& text) override {
    QMessageBox box(QMessageBox::Critical, host::ToQt(caption), host::ToQt(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  }
};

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

void Beep() { QApplication::beep(); }

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

Application::Application(std::string_view icon_asset)
    : title_(TitleFromProgramFile(QCoreApplication::applicationFilePath().toStdString())),
      message_box_(std::make_unique<MessageBox>()),
      error_box_(message_box_.get()) {
  instance = this;
  host::SubstituteFaces();
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(host::Asset(icon_asset));
}

Application::~Application() {
  forms_.clear();
  instance = nullptr;
}

Application& Application::Instance() { return *instance; }

std::vector<TForm*> Application::Forms() const {
  std::vector<TForm*> forms;
  for (const auto& form : forms_) forms.push_back(form.get());
  return forms;
}

void Application::FinishCreation(std::unique_ptr<TForm> form) {
  TForm* raw = form.get();
  forms_.push_back(std::move(form));
  raw->ApplyTabOrder();
  Dispatch(raw->OnCreate);
  if (raw->StoredVisible()) raw->Show();
}

void Application::Start(std::optional<int> show_code) {
  TForm* main = MainForm();
  QWidget* window = main->Window();
  if (show_code == kShowMinimized) {
    // Restoring the program later brings the window back in its normal size.
    window->setWindowState(Qt::WindowMinimized);
    window->show();
    return;
  }
  if (show_code == kShowMaximized) window->setWindowState(Qt::WindowMaximized);
  main->Show();
}

int Application::Run() {
  QApplication::exec();
  for (const auto& form : forms_) form->Window()->hide();
  forms_.clear();
  return 0;
}

void Application::FollowMainWindow(bool minimised) {
  if (minimised) {
    for (const auto& form : forms_) {
      if (form.get() == MainForm() || !form->Visible()) continue;
      form->Window()->hide();
      gone_with_main_.push_back(form.get());
    }
    return;
  }
  std::vector<TForm*> returning;
  returning.swap(gone_with_main_);
  for (TForm* form : returning) {
    form->Window()->show();
    host::SkipTaskBar(form->Window());
  }
}

void Application::Terminate() {
  // Not quit(): it would first ask the windows to close, and the main
  // window's close box is what brought us here.
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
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
  QPointer<QWidget> focus = QApplication::focusWidget();
  QPointer<QWidget> active = QApplication::activeWindow();
  error_box_->Show(title_, ErrorBoxText(message));
  if (active) active->activateWindow();
  if (focus) focus->setFocus();
}

void Application::SetErrorBox(ErrorBox* box) { error_box_ = box ? box : message_box_.get(); }

}  // namespace tk
