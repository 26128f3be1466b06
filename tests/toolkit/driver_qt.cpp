// The test driver on the Qt backend, on Qt's offscreen platform. It activates
// the window that asks, as a desktop with no other program in the way would;
// a real X screen with a window manager is the real-window tests' part.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "driver.h"
#include "text/cp1251.h"
#include "toolkit/qt/qt_access.h"

namespace driver {

namespace {

constexpr int kDeadlineMs = 20000;

QWidget* Window(const tk::TForm& form) { return tk::qt::WindowOf(&form); }
QWidget* Widget(const tk::TControl& control) { return tk::qt::WidgetOf(&control); }

QString FromBytes(std::string_view bytes) {
  return QString::fromStdString(cp1251::ToUtf8(bytes).value_or(""));
}
std::string ToBytes(const QString& text) { return cp1251::FromUtf8(text.toStdString()); }

std::string Named(const QWidget* window) {
  return window == nullptr ? "none" : "'" + window->windowTitle().toStdString() + "'";
}

// Every window the system has activated since the record was last cleared.
class ActivationRecord : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && object->isWidgetType() &&
        static_cast<QWidget*>(object)->isWindow()) {
      activated.emplace_back(static_cast<QWidget*>(object));
    }
    return false;
  }
  std::vector<QPointer<QWidget>> activated;
};

ActivationRecord* record = nullptr;

}  // namespace

int RunTests(int& argc, char** argv) {
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication application(argc, argv);
  ActivationRecord activations;
  application.installEventFilter(&activations);
  record = &activations;
  int result = RUN_ALL_TESTS();
  record = nullptr;
  return result;
}

void ProcessEvents() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kDeadlineMs); }

void Soon(std::function<void()> step) { QTimer::singleShot(0, qApp, std::move(step)); }

void Click(const tk::TControl& control) {
  QWidget* widget = Widget(control);
  QPoint middle = widget->rect().center();
  // A check box takes a click on its square and its caption only.
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    middle = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
  }
  QTest::mouseClick(widget, Qt::LeftButton, {}, middle);
}

void Press(Key key) {
  // To the window with the keyboard, which hands it to its focused control.
  QWindow* window = QGuiApplication::focusWindow();
  if (window == nullptr) return;
  Qt::Key code = key == Key::kTab ? Qt::Key_Tab : key == Key::kSpace ? Qt::Key_Space : Qt::Key_Return;
  QTest::keyClick(window, code);
}

void PressCloseBox(const tk::TForm& form) {
  // The road of the window manager's close request.
  Window(form)->windowHandle()->close();
}

void Restore(const tk::TForm& form) { Window(form)->showNormal(); }

bool Shown(const tk::TForm& form) { return Window(form)->isVisible(); }
bool Shown(const tk::TControl& control) { return Widget(control)->isVisible(); }
bool Maximised(const tk::TForm& form) { return Window(form)->isMaximized(); }

int WindowsOnScreen() {
  int shown = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) shown += window->isVisible() ? 1 : 0;
  return shown;
}

tk::Size SizeOf(const tk::TControl& control) {
  QSize size = Widget(control)->size();
  return {size.width(), size.height()};
}

tk::Size TextSize(const tk::TLabel& label, std::string_view shown) {
  QFontMetrics metrics(Widget(label)->font());
  return {metrics.horizontalAdvance(FromBytes(shown)), metrics.height()};
}

tk::Size ScrollExtent(const tk::TForm& form) {
  QScrollArea* scroller = tk::qt::ScrollerOf(&form);
  auto extent = [](const QScrollBar* bar) {
    return bar->isVisible() && bar->maximum() > bar->minimum()
               ? bar->maximum() - bar->minimum() + bar->pageStep()
               : 0;
  };
  return {extent(scroller->horizontalScrollBar()), extent(scroller->verticalScrollBar())};
}

bool HasFocus(const tk::TControl& control) { return QApplication::focusWidget() == Widget(control); }

bool Enabled(const tk::TForm& form) {
  // A modal box blocks the input of every other window.
  QWidget* modal = QApplication::activeModalWidget();
  return Window(form)->isEnabled() && (modal == nullptr || modal == Window(form));
}

bool OnTopAndEnabled(const tk::TForm& form) {
  // The offscreen platform keeps no stacking order of its own: the window it
  // raised last is the one it activated.
  return QApplication::activeWindow() == Window(form) && Enabled(form);
}

void RecordActivations() { record->activated.clear(); }

bool WasActivated(const tk::TForm& form) {
  for (const auto& window : record->activated) {
    if (window == Window(form)) return true;
  }
  return false;
}

bool Active(const tk::TForm& form) { return QApplication::activeWindow() == Window(form); }
bool ActiveOnScreen(const tk::TForm& form) { return Active(form); }

std::string ActivationShortfall(const tk::TForm& form) {
  std::string active = Named(QApplication::activeWindow());
  if (WasActivated(form)) {
    return Named(Window(form)) + " was activated, but the system gave the activation to " + active +
           ": the system fell short";
  }
  return "the system never activated " + Named(Window(form)) + " (active: " + active +
         "): the program fell short";
}

bool MessageBoxOpen() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }

MessageBoxText DismissMessageBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  MessageBoxText text{ToBytes(box->windowTitle()), ToBytes(box->text())};
  QTest::keyClick(box->windowHandle(), Qt::Key_Return);
  return text;
}

}  // namespace driver
