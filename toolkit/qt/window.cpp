// The windows of the Qt backend: each a top-level QWidget whose controls
// sit on a client area inside a scroll area. Every window is its own entry
// in the task bar, except those that leave it to the main window; so the
// backend itself takes the other windows along when the main window is
// minimised, and brings them back, in their stacking order and the active
// one active, when it is restored. A window minimised on its own goes alone.
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/qt/accessibility.h"
#include "toolkit/qt/controls.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/qt_access.h"
#include "toolkit/qt/x11.h"

namespace tk::qt {

using backend::Window;
using backend::WindowEvents;

namespace {

// The first local file among dropped data; empty when there is none.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

// The top-level widget: reports the close box, minimising and activation.
class FormWidget : public QWidget {
 public:
  FormWidget(WindowEvents events, bool fixed) : events_(std::move(events)), fixed_(fixed) {
    accessibility::Describe(this, accessibility::Kind::kWindow);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    QString file = DroppedFile(event->mimeData());
    if (file.isEmpty() || !events_.file_dropped) return;
    event->acceptProposedAction();
    events_.file_dropped(file.toStdString());
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange) {
      bool minimised = isMinimized();
      bool was_minimised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
      if (minimised != was_minimised && events_.minimised_changed) events_.minimised_changed(minimised);
      // A dialog frame has no minimise box; a window manager that offers one
      // anyway finds the window coming straight back.
      if (fixed_ && minimised) {
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(Qt::WindowNoState); }, Qt::QueuedConnection);
      }
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && events_.activated) {
      events_.activated();
    }
    QWidget::changeEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    // The toolkit decides: the main window stays and ends the program, any
    // other window hides.
    event->ignore();
    if (events_.close_requested) events_.close_requested();
  }

 private:
  WindowEvents events_;
  bool fixed_;
};

class QtWindow;

// The program's windows in creation order; the main window is the first
// that keeps its task-bar entry.
std::vector<QtWindow*> windows;
// The windows shown, the most recently active last: the stacking order as
// far as the program knows it.
std::vector<QtWindow*> activation_order;
// What went with the main window when it was minimised, bottom first, and
// which window was active then.
std::vector<QtWindow*> gone_with_main;
QtWindow* active_with_main = nullptr;

void Remove(std::vector<QtWindow*>& list, const QtWindow* window) {
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

class QtWindow : public Window {
 public:
  QtWindow(const FormSettings& settings, WindowEvents events)
      : window_(std::make_unique<FormWidget>(Noted(std::move(events)), settings.dialog_frame)) {
    windows.push_back(this);
    QWidget* window = window_.get();
    window->setWindowTitle(ToQt(settings.caption));
    SetFontWhenShown(window, ToQFont(settings.font));
    if (settings.color) {
      QPalette palette = window->palette();
      palette.setColor(QPalette::Window, ToQColor(*settings.color));
      window->setPalette(palette);
    }
    if (!settings.icon.empty()) window->setWindowIcon(Asset(settings.icon));

    scroller_ = new QScrollArea(window);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    // The scroll area only carries the controls; Tab must never stop on it.
    scroller_->setFocusPolicy(Qt::NoFocus);
    client_ = new QWidget;
    accessibility::Describe(client_, accessibility::Kind::kControlArea);
    scroller_->setWidget(client_);
    scroller_->viewport()->setAutoFillBackground(false);
    client_->setAutoFillBackground(false);
    window->setAutoFillBackground(true);

    Size client = settings.ClientSize();
    window->resize(client.width, client.height);
    scroller_->resize(client.width, client.height);
    if (settings.default_position) {
      window->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    } else {
      window->move(settings.bounds.left, settings.bounds.top);
    }
    if (settings.dialog_frame) {
      window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
      window->setFixedSize(client.width, client.height);
      window->setWindowIcon(BlankIcon());
    }
    if (settings.maximised) window->setWindowState(Qt::WindowMaximized);
    window->setAcceptDrops(settings.accepts_files);
    window->installEventFilter(new Filler(window, scroller_));
  }

  void Show() override {
    QWidget* window = window_.get();
    if (window->isHidden()) {
      window->show();
      if (skip_task_bar_) SkipTaskBar(window);
    }
    if (window->isMinimized()) {
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      window->show();
    }
    window->raise();
    window->activateWindow();
    BecameActive();
  }
  void Hide() override {
    window_->hide();
    Remove(activation_order, this);
  }
  bool Visible() const override { return !window_->isHidden(); }
  bool Minimised() const override { return window_->isMinimized(); }
  void ShowMinimised() override {
    window_->setWindowState(Qt::WindowMinimized);
    window_->show();
  }
  void Activate() override {
    window_->raise();
    window_->activateWindow();
  }

  void LeaveTaskBar() override { skip_task_bar_ = true; }

  void SetDescription(std::string_view text) override { window_->setAccessibleDescription(ToQt(text)); }
  void Announce(std::string_view text) override {
    QWidget* focus = window_->focusWidget();
    if (notice_ == nullptr) {
      notice_ = new QWidget(window_.get());
      notice_->resize(0, 0);
      notice_->hide();
      accessibility::Describe(notice_, accessibility::Kind::kNotification);
    }
    accessibility::Announce(focus != nullptr ? focus : window_.get(), notice_, ToQt(text));
  }

  void SetScrollRange(int right, int bottom) override { client_->setMinimumSize(right, bottom); }

  void SetTabOrder(const std::vector<Control*>& order) override {
    std::vector<QWidget*> widgets;
    widgets.reserve(order.size());
    for (Control* control : order) widgets.push_back(WidgetOfControl(*control));
    for (std::size_t i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i]->Visible()) {
        widgets[i]->setFocus();
        break;
      }
    }
  }

  std::unique_ptr<Label> AddLabel(const LabelSettings& settings) override {
    return MakeLabel(client_, settings);
  }
  std::unique_ptr<Edit> AddEdit(const EditSettings& settings) override { return MakeEdit(client_, settings); }
  std::unique_ptr<Memo> AddMemo(const MemoSettings& settings) override { return MakeMemo(client_, settings); }
  std::unique_ptr<CheckBox> AddCheckBox(const CheckBoxSettings& settings,
                                        std::function<void()> clicked) override {
    return MakeCheckBox(client_, settings, std::move(clicked));
  }
  std::unique_ptr<Control> AddButton(const ButtonSettings& settings, std::function<void()> clicked) override {
    return MakeButton(client_, settings, std::move(clicked));
  }
  std::unique_ptr<Control> AddImage(const ImageSettings& settings) override {
    return MakeImage(client_, settings);
  }

  QWidget* Widget() const { return window_.get(); }
  QWidget* ClientArea() const { return client_; }
  QScrollArea* Scroller() const { return scroller_; }

  ~QtWindow() override {
    Remove(windows, this);
    Remove(activation_order, this);
    Remove(gone_with_main, this);
    if (active_with_main == this) active_with_main = nullptr;
  }

 private:
  // The events the toolkit is told of, heard here first.
  WindowEvents Noted(WindowEvents events) {
    auto minimised_changed = std::move(events.minimised_changed);
    events.minimised_changed = [this, minimised_changed](bool minimised) {
      MinimisedChanged(minimised);
      if (minimised_changed) minimised_changed(minimised);
    };
    auto activated = std::move(events.activated);
    events.activated = [this, activated] {
      BecameActive();
      if (activated) activated();
    };
    return events;
  }

  void BecameActive() {
    Remove(activation_order, this);
    activation_order.push_back(this);
  }

  bool IsMain() const {
    auto main = std::find_if(windows.begin(), windows.end(), [](QtWindow* w) { return !w->skip_task_bar_; });
    return main != windows.end() && *main == this;
  }

  // The main window minimised takes the program's other windows along;
  // restored, it brings them back.
  void MinimisedChanged(bool minimised) {
    if (!IsMain()) return;
    if (minimised) {
      active_with_main = activation_order.empty() ? nullptr : activation_order.back();
      for (QtWindow* other : std::vector<QtWindow*>(activation_order)) {
        if (other == this || !other->Visible()) continue;
        other->window_->hide();
        gone_with_main.push_back(other);
      }
      return;
    }
    std::vector<QtWindow*> returning;
    returning.swap(gone_with_main);
    // Bottom first, so the stacking order comes back as it was; a window
    // that was minimised on its own comes back too.
    for (QtWindow* other : returning) other->Show();
    if (active_with_main != nullptr && active_with_main->Visible()) active_with_main->Show();
    active_with_main = nullptr;
  }

  // The scroll area fills the window at any size.
  class Filler : public QObject {
   public:
    Filler(QWidget* window, QScrollArea* scroller) : QObject(window), scroller_(scroller) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Resize) scroller_->resize(static_cast<QWidget*>(parent())->size());
      return false;
    }

   private:
    QScrollArea* scroller_;
  };

  std::unique_ptr<FormWidget> window_;
  QScrollArea* scroller_;
  QWidget* client_;
  // What announces what the focus does not (accessibility::Announce).
  QWidget* notice_ = nullptr;
  bool skip_task_bar_ = false;
};

}  // namespace

QWidget* WindowOf(const TForm* form) { return static_cast<QtWindow&>(form->View()).Widget(); }

QWidget* ClientAreaOf(const TForm* form) { return static_cast<QtWindow&>(form->View()).ClientArea(); }

QScrollArea* ScrollerOf(const TForm* form) { return static_cast<QtWindow&>(form->View()).Scroller(); }

}  // namespace tk::qt

namespace tk::backend {

std::unique_ptr<Window> MakeWindow(const FormSettings& settings, WindowEvents events) {
  return std::make_unique<qt::QtWindow>(settings, std::move(events));
}

}  // namespace tk::backend
