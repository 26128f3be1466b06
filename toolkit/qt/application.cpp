// The program on Qt Widgets: its start, the event loop, the message box, the
// beep, the open dialog and the focus given back after them.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTranslator>

#include "toolkit/backend.h"
#include "toolkit/qt/platform.h"

namespace tk::backend {

namespace {

// Qt's application object, with Qt's own texts in Russian where asked.
class QtProgram : public Program::Host {
 public:
  QtProgram(int& argc, char** argv, const ProgramOptions& options) : application_(argc, argv) {
    if (options.russian_dialogs && russian_.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QApplication::installTranslator(&russian_);
    }
  }

 private:
  QApplication application_;
  QTranslator russian_;
};

}  // namespace

std::unique_ptr<Program::Host> StartProgram(int& argc, char** argv, const ProgramOptions& options) {
  return std::make_unique<QtProgram>(argc, argv, options);
}

// X11 starts a program with no show code: the windows' stored states apply.
std::optional<int> LaunchShowCode() { return std::nullopt; }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string ProgramFilePath() { return QCoreApplication::applicationFilePath().toStdString(); }

// The title goes nowhere: on X11 each window is its own task-bar entry, and
// the main window's caption names it.
void StartApplication(std::string_view /*title*/, std::string_view icon_asset) {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(qt::Asset(icon_asset));
}

void ShowStopBox(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, qt::ToQt(caption), qt::ToQt(text), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  // A system message box: a plain OK, no picture in its title bar.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  box.setWindowIcon(qt::BlankIcon());
  // Windows' message box lets its text be copied; here it can be selected.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Sized to its text and not resizable, so no window manager offers to
  // maximise it.
  box.layout()->setSizeConstraint(QLayout::SetFixedSize);
  box.exec();
}

std::optional<std::string> PickFileToOpen(std::string_view caption, const std::vector<FileFilter>& filters) {
  QStringList kinds;
  for (const auto& filter : filters) {
    kinds.append(qt::ToQt(filter.name) + " (" + qt::ToQt(filter.pattern) + ")");
  }
  QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), qt::ToQt(caption),
                                              QDir::currentPath(), kinds.join(";;"));
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

void Beep() { QApplication::beep(); }

void RunEventLoop() { QApplication::exec(); }

void Quit() {
  // Not quit(): it would first ask the windows to close, and the main
  // window's close box is what brought us here.
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

std::function<void()> RememberFocus() {
  QPointer<QWidget> focus = QApplication::focusWidget();
  QPointer<QWidget> active = QApplication::activeWindow();
  return [focus, active] {
    if (active) active->activateWindow();
    if (focus) focus->setFocus();
  };
}

}  // namespace tk::backend
