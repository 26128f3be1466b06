#include "toolkit/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/host.h"

namespace tk {

namespace {

// The layouts give outer sizes for the frame they were drawn with: a 4-pixel
// sizing border and a 19-pixel caption.
constexpr int kFrameWidth = 2 * 4;
constexpr int kFrameHeight = 2 * 4 + 19;

class FormWindow : public QWidget {
 public:
  FormWindow(TForm& form, bool fixed) : form_(form), fixed_(fixed) {}

 protected:
  // A dialog frame has no minimise box; a window manager that offers one
  // anyway finds the window coming straight back.
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && &form_ == Application::Instance().MainForm()) {
      Application::Instance().FollowMainWindow(isMinimized());
    }
    if (event->type() == QEvent::WindowStateChange && fixed_ && isMinimized()) {
      QMetaObject::invokeMethod(
          this, [this] { setWindowState(Qt::WindowNoState); }, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    if (&form_ == Application::Instance().MainForm()) {
      event->ignore();
      form_.Close();
    } else {
      event->accept();
    }
  }

 private:
  TForm& form_;
  bool fixed_;
};

QPixmap BlankIcon() {
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  return blank;
}

}  // namespace

TForm::TForm(const FormSettings& settings)
    : caption_(settings.caption),
      stored_visible_(settings.visible),
      window_(std::make_unique<FormWindow>(*this, settings.dialog_frame)) {
  QWidget* window = window_.get();
  window->setWindowTitle(host::ToQt(settings.caption));
  window->setFont(host::ToQFont(settings.font));
  if (settings.color) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, host::ToQColor(*settings.color));
    window->setPalette(palette);
  }
  if (!settings.icon.empty()) window->setWindowIcon(host::Asset(settings.icon));

  scroller_ = new QScrollArea(window);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(true);
  client_ = new QWidget;
  scroller_->setWidget(client_);
  scroller_->viewport()->setAutoFillBackground(false);
  client_->setAutoFillBackground(false);
  window->setAutoFillBackground(true);

  Size client = settings.client.value_or(
      Size{settings.bounds.width - kFrameWidth, settings.bounds.height - kFrameHeight});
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

  // The scroll area fills the window at any size.
  class Filler : public QObject {
   public:
    Filler(QWidget* window, QScrollArea* scroller) : QObject(window), scroller_(scroller) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Resize) {
        scroller_->resize(static_cast<QWidget*>(parent())->size());
      }
      return false;
    }

   private:
    QScrollArea* scroller_;
  };
  window->installEventFilter(new Filler(window, scroller_));
}

TForm::~TForm() {
  controls_.clear();
  window_.reset();
}

void TForm::Show() {
  QWidget* window = window_.get();
  if (window->isHidden()) {
    window->show();
    if (this != Application::Instance().MainForm()) host::SkipTaskBar(window);
  }
  window->raise();
  window->activateWindow();
}

void TForm::Close() {
  if (this == Application::Instance().MainForm()) {
    Application::Instance().Terminate();
  } else {
    window_->close();
  }
}

bool TForm::Visible() const { return !window_->isHidden(); }

void TForm::UpdateScrollRange() {
  int right = 0;
  int bottom = 0;
  for (const auto& control : controls_) {
    if (!control->Visible()) continue;
    Bounds b = control->BoundsRect();
    right = std::max(right, b.left + b.width);
    bottom = std::max(bottom, b.top + b.height);
  }
  client_->setMinimumSize(right, bottom);
}

void TForm::ApplyTabOrder() {
  std::vector<TControl*> order;
  for (const auto& control : controls_) {
    if (control->TabOrder() >= 0) order.push_back(control.get());
  }
  std::stable_sort(order.begin(), order.end(),
                   [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
  for (std::size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
  }
  auto first = std::find_if(order.begin(), order.end(), [](TControl* c) { return c->Visible(); });
  if (first != order.end()) (*first)->Widget()->setFocus();
}

}  // namespace tk
