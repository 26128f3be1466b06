// The window system on Qt Widgets: each window a top-level QWidget whose
// controls sit on a client area inside a scroll area.
#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyleFactory>
#include <QUrl>
#include <QWidget>

#include "toolkit/backend.h"
#include "toolkit/qt/accessibility.h"
#include "toolkit/qt/host.h"
#include "toolkit/qt/qt_access.h"

namespace tk::backend {

namespace {

// The style's own colour stays for a disabled control, which so looks it.
void SetTextColor(QWidget* widget, Color color, std::initializer_list<QPalette::ColorRole> roles) {
  // Starts from a copy of the widget's present palette, so a colour set earlier for another role
  // is kept.
  QPalette palette = widget->palette();
  for (auto role : roles) {
    // Only these two groups are set; the Disabled group is left as it was, and with it the greyed
    // look.
    for (auto group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(group, role, host::ToQColor(color));
  }
  widget->setPalette(palette);
}

void Place(QWidget* widget, const Bounds& b) { widget->setGeometry(b.left, b.top, b.width, b.height); }

// The text a label shows for `caption`, access marks removed.
std::string ShownLabelText(std::string_view caption) {
  // A mark is dropped and the character after it copied as it stands, so "&Open" gives "Open" and
  // "A&&B" gives "A&B". A mark at the very end has nothing to stand before and is kept.
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// The widget every control of this backend stands on.
class OnWidget {
 public:
  // The pointer is only borrowed: the widget is deleted by its Qt parent, and the control must not
  // be used after that.
  explicit OnWidget(QWidget* widget) : widget_(widget) {}
  QWidget* Widget() const { return widget_; }

 private:
  QWidget* widget_;
};

// A control of the toolkit over one widget, which the client area owns.
template <class Kind>
class QtControl : public Kind, public OnWidget {
 public:
  QtControl(QWidget* widget, const Font& font, int tab_order, bool visible) : OnWidget(widget) {
    host::SetFontWhenShown(Widget(), host::ToQFont(font));
    // Only the sign of `tab_order` counts here: from 0 up the control takes the focus by Tab and
    // by click, below 0 not at all. The order itself is made by SetTabOrder.
    Widget()->setFocusPolicy(tab_order >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    // Every control is given its place right after this; marked as placed
    // already, it is not first sized to its contents on being made visible,
    // which would load and measure its font, in a window that may never show.
    Widget()->setAttribute(Qt::WA_Resized);
    // Set even when true: a child widget shown explicitly appears with its window, and one hidden
    // explicitly stays hidden when the window shows.
    Widget()->setVisible(visible);
  }
  // Asks for the control's own state, not whether it is on screen: in a window not yet shown
  // isVisible() would be false for every control, and SetTabOrder would find none to focus.
  bool Visible() const override { return !Widget()->isHidden(); }
  void SetVisible(bool visible) override {
    // The state is compared before and after, so that screen readers hear of a real change only,
    // not of a repeated call.
    bool was_visible = Visible();
    Widget()->setVisible(visible);
    if (Visible() != was_visible) accessibility::VisibilityChanged(Widget());
  }
  bool Enabled() const override { return Widget()->isEnabled(); }
  void SetEnabled(bool enabled) override { Widget()->setEnabled(enabled); }
  Bounds Geometry() const override {
    // Relative to the client area, the widget's parent, as the bounds given to Place are.
    QRect g = Widget()->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
  }
};

using PlainControl = QtControl<Control>;

// Draws its text itself and knows nothing of its size: QtLabel sets `text`, then resizes and
// repaints it.
class LabelWidget : public QWidget {
 public:
  explicit LabelWidget(QWidget* parent) : QWidget(parent) {
    accessibility::Describe(this, accessibility::Kind::kLabel);
  }
  QString text;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // `text` still has its access marks here; TextShowMnemonic draws them as underlines, so they
    // take up no width, just as SetText leaves them out when it measures.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, text);
  }
};

class QtLabel : public QtControl<Label> {
 public:
  QtLabel(QWidget* client, const LabelSpec& spec)
      : QtControl(new LabelWidget(client), spec.font, -1, spec.visible) {
    // A label is measured now, in its own font.
    Widget()->setFont(host::ToQFont(spec.font));
    // Font and colour come before SetText, which measures with the label's font; the spec gives a
    // position only, and the size follows from the text.
    SetTextColor(Widget(), spec.font.color, {QPalette::WindowText});
    Widget()->move(spec.left, spec.top);
    SetText(spec.text);
  }
  void SetText(std::string_view text) override {
    auto* label = static_cast<LabelWidget*>(Widget());
    label->text = host::ToQt(text);
    // Screen readers and the measuring get the text without marks, while the widget keeps them for
    // painting.
    std::string shown = ShownLabelText(text);
    label->setAccessibleName(host::ToQt(shown));
    QFontMetrics metrics(label->font());
    // An empty caption is measured as one space, so the label never shrinks to no width.
    QString measured = host::ToQt(shown.empty() ? " " : shown);
    label->resize(metrics.horizontalAdvance(measured), metrics.height());
    // A new text of the same size causes no resize, so the repaint is asked for here.
    label->update();
  }
};

// Keeps a line edit's text to one line of Windows-1251.
void KeepToOneLine(QLineEdit* edit) {
  // Cuts at the first line break, then goes through the toolkit's encoding and back, so that the
  // field shows just what Text() will return.
  QString text = edit->text();
  QString kept = text;
  qsizetype end = kept.indexOf(QRegularExpression("[\\r\\n\\x{2028}\\x{2029}]"));
  if (end >= 0) kept.truncate(end);
  kept = host::ToQt(host::FromQt(kept));
  // Returning early matters while the user types: setText would clear the undo history and move
  // the cursor at each key.
  if (kept == text) return;
  // Read before setText, which moves the cursor to the end. With "ab", a line break and "cd"
  // pasted in, the cursor at 5 comes back at 2, the end of the kept "ab".
  int cursor = static_cast<int>(std::min<qsizetype>(edit->cursorPosition(), kept.size()));
  edit->setText(kept);
  edit->setCursorPosition(cursor);
}

class QtEdit : public QtControl<Edit> {
 public:
  QtEdit(QWidget* client, const EditSpec& spec, int tab_order)
      : QtControl(new QLineEdit(client), spec.font, tab_order, true) {
    auto* edit = LineEdit();
    SetTextColor(edit, spec.font.color, {QPalette::Text});
    Place(edit, spec.bounds);
    edit->setAccessibleName(host::ToQt(spec.accessible_name));
    // textEdited is sent for the user's edits and not for setText, so KeepToOneLine does not call
    // itself through it, and SetText below has to call it by hand.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { KeepToOneLine(edit); });
  }
  std::string Text() const override { return host::FromQt(LineEdit()->text()); }
  void SetText(std::string_view text) override {
    LineEdit()->setText(host::ToQt(text));
    KeepToOneLine(LineEdit());
  }

 private:
  QLineEdit* LineEdit() const { return static_cast<QLineEdit*>(Widget()); }
};

class QtMemo : public QtControl<Memo> {
 public:
  QtMemo(QWidget* client, const MemoSpec& spec, int tab_order)
      : QtControl(new QPlainTextEdit(client), spec.font, tab_order, spec.visible) {
    auto* memo = TextEdit();
    SetTextColor(memo, spec.font.color, {QPalette::Text});
    if (spec.color) {
      // The palette is read again after SetTextColor, so the text colour survives. With no group
      // named, the background is set for the disabled state too.
      QPalette palette = memo->palette();
      palette.setColor(QPalette::Base, host::ToQColor(*spec.color));
      memo->setPalette(palette);
    }
    memo->setVerticalScrollBarPolicy(spec.scroll_bar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Lines wrap at the memo's width, so there is nothing to scroll to sideways.
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab goes on to the next control instead of being typed into the text.
    memo->setTabChangesFocus(true);
    memo->setAccessibleName(host::ToQt(spec.accessible_name));
    if (spec.read_only) {
      // Read-only, the text still takes the keyboard: arrows and pages
      // scroll it, and it can be selected and copied.
      memo->setReadOnly(true);
      // Comes after setReadOnly, which chooses interaction flags of its own and would undo these.
      memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    Place(memo, spec.bounds);
  }
  void Clear() override { TextEdit()->clear(); }
  // Adds a paragraph at the end; in an empty memo the line becomes the first, with no blank one
  // before it.
  void Add(std::string_view line) override { TextEdit()->appendPlainText(host::ToQt(line)); }
  // Replaces the whole text at once. A line break inside one of the strings would come back from
  // Lines() as two lines.
  void SetLines(const std::vector<std::string>& lines) override {
    QStringList shown;
    for (const auto& line : lines) shown.append(host::ToQt(line));
    TextEdit()->setPlainText(shown.join(QChar('\n')));
  }
  std::vector<std::string> Lines() const override {
    std::vector<std::string> lines;
    // Splitting an empty text would give one empty string, so an empty memo is answered here with
    // no lines at all.
    if (TextEdit()->document()->isEmpty()) return lines;
    // Splits at real line breaks only; the places where the memo wraps a long line do not count.
    // Blank lines in between are kept as empty strings.
    for (const QString& line : TextEdit()->toPlainText().split(QChar('\n'))) {
      lines.push_back(host::FromQt(line));
    }
    return lines;
  }

 private:
  QPlainTextEdit* TextEdit() const { return static_cast<QPlainTextEdit*>(Widget()); }
};

class QtCheckBox : public QtControl<CheckBox> {
 public:
  // `clicked` is called without a test, so it must hold a function. By then the box has already
  // changed, and Checked() gives the new state.
  QtCheckBox(QWidget* client, const CheckBoxSpec& spec, int tab_order, std::function<void()> clicked)
      : QtControl(new QCheckBox(host::ToQt(spec.caption), client), spec.font, tab_order, true) {
    auto* box = Box();
    SetTextColor(box, spec.font.color, {QPalette::WindowText});
    Place(box, spec.bounds);
    box->setChecked(spec.checked);
    // `clicked` comes from the user only; setChecked never sends it.
    QObject::connect(box, &QCheckBox::clicked, box, [clicked = std::move(clicked)] { clicked(); });
  }
  bool Checked() const override { return Box()->isChecked(); }
  void SetChecked(bool checked) override { Box()->setChecked(checked); }

 private:
  QCheckBox* Box() const { return static_cast<QCheckBox*>(Widget()); }
};

// Makes Enter, on the main keys or the keypad, press the focused button. MakeButton turns Qt's
// default-button handling off, so this does not depend on it.
class Button : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // The key is used up here and goes to neither the base class nor the parent widgets. click()
      // does nothing on a disabled button.
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

// Makes a button's icon from one picture holding two cells side by side: the left for the enabled
// button, the right for the disabled one.
QIcon GlyphIcon(std::string_view asset) {
  QPixmap strip = host::Asset(asset);
  QImage image = strip.toImage();
  // The bottom left pixel names the colour to be seen through, for both cells. The mask is set
  // before the strip is cut, so each copy carries its part.
  QColor transparent = image.pixelColor(0, image.height() - 1);
  strip.setMask(strip.createMaskFromColor(transparent, Qt::MaskInColor));
  // A strip 36 wide and 18 high gives cells of 18 by 18, starting at 0 and at 18.
  int cell = strip.width() / 2;
  QIcon icon;
  icon.addPixmap(strip.copy(0, 0, cell, strip.height()), QIcon::Normal);
  icon.addPixmap(strip.copy(cell, 0, cell, strip.height()), QIcon::Disabled);
  return icon;
}

std::unique_ptr<Control> MakeButton(QWidget* client, const ButtonSpec& spec, int tab_order,
                                    std::function<void()> clicked) {
  auto* button = new Button(host::ToQt(spec.caption), client);
  // A button needs nothing beyond the plain Control interface, so it has no class of its own;
  // `clicked` lives in the connection, which goes with the button.
  auto control = std::make_unique<PlainControl>(button, spec.font, tab_order, spec.visible);
  SetTextColor(button, spec.font.color, {QPalette::ButtonText});
  Place(button, spec.bounds);
  // With both off, Enter presses a button only when that button has the focus.
  button->setAutoDefault(false);
  button->setDefault(false);
  if (!spec.glyph.empty()) {
    QIcon icon = GlyphIcon(spec.glyph);
    button->setIcon(icon);
    // The icon is shown at the size of its own cell rather than at the style's usual one; 18 by 18
    // stands in when the icon reports no size.
    button->setIconSize(icon.availableSizes().value(0, QSize(18, 18)));
  }
  QObject::connect(button, &QPushButton::clicked, button, [clicked = std::move(clicked)] { clicked(); });
  return control;
}

class ImageWidget : public QWidget {
 public:
  ImageWidget(QWidget* parent, QPixmap picture, bool stretch)
      : QWidget(parent), picture_(std::move(picture)), stretch_(stretch) {
    accessibility::Describe(this, accessibility::Kind::kPicture);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (stretch_) {
      // Scaled to the widget's whole area, without regard to the picture's proportions.
      painter.drawPixmap(rect(), picture_);
    } else {
      // Drawn at its own size from the top left corner; what reaches past the widget is cut off.
      painter.drawPixmap(0, 0, picture_);
    }
  }

 private:
  QPixmap picture_;
  bool stretch_;
};

class QtWindow;

// The first local file among dropped data; empty when there is none.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  // Web links are passed over: of a link followed by two files, the first file is taken and the
  // second ignored.
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

// The top-level widget: reports the close box, minimising and activation.
class FormWidget : public QWidget {
 public:
  // Any of the callbacks in `events` may be empty, as each is tested before its call. `fixed`
  // marks a dialog frame, which is not to stay minimised.
  FormWidget(WindowEvents events, bool fixed) : events_(std::move(events)), fixed_(fixed) {
    accessibility::Describe(this, accessibility::Kind::kWindow);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    // Without this acceptance Qt would send no drop for the drag, so the pointer shows at once
    // whether the window takes the data.
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    QString file = DroppedFile(event->mimeData());
    if (file.isEmpty() || !events_.file_dropped) return;
    event->acceptProposedAction();
    // The path is handed over in UTF-8, not in the encoding host::FromQt gives for control texts.
    events_.file_dropped(file.toStdString());
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange) {
      bool minimised = isMinimized();
      // The event also comes for maximising and restoring, so the old state is compared with the
      // new, and only a change of the minimised bit is reported.
      bool was_minimised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
      if (minimised != was_minimised && events_.minimised_changed) events_.minimised_changed(minimised);
      // A dialog frame has no minimise box; a window manager that offers one
      // anyway finds the window coming straight back.
      if (fixed_ && minimised) {
        // Queued, so that the window is restored after this change has been fully handled, not in
        // the middle of it. If the window is deleted first, the call is dropped with it.
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(Qt::WindowNoState); }, Qt::QueuedConnection);
      }
    }
    // The same event tells of activation and of its loss; isActiveWindow() lets only the first
    // through.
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

// A transparent picture, not an empty icon: for a window with an empty icon Qt falls back to the
// application's.
QPixmap BlankIcon() {
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  return blank;
}

// The window widget owns the scroll area, which owns the client area, which owns the widgets of
// the controls. Only `window_` is deleted here, and the rest go with it, so controls got from the
// Add methods must not be used once the window is gone.
class QtWindow : public Window {
 public:
  QtWindow(const WindowSpec& spec, WindowEvents events)
      : window_(std::make_unique<FormWidget>(std::move(events), spec.dialog_frame)) {
    QWidget* window = window_.get();
    window->setWindowTitle(host::ToQt(spec.caption));
    host::SetFontWhenShown(window, host::ToQFont(spec.font));
    if (spec.color) {
      QPalette palette = window->palette();
      palette.setColor(QPalette::Window, host::ToQColor(*spec.color));
      window->setPalette(palette);
    }
    if (!spec.icon.empty()) window->setWindowIcon(host::Asset(spec.icon));

    scroller_ = new QScrollArea(window);
    scroller_->setFrameShape(QFrame::NoFrame);
    // The client area is stretched to fill the view but not squeezed below its minimum size;
    // SetScrollRange works through that minimum.
    scroller_->setWidgetResizable(true);
    // The scroll area only carries the controls; Tab must never stop on it.
    scroller_->setFocusPolicy(Qt::NoFocus);
    // Made without a parent, since setWidget below takes ownership of it.
    client_ = new QWidget;
    accessibility::Describe(client_, accessibility::Kind::kControlArea);
    scroller_->setWidget(client_);
    scroller_->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the filling on. With viewport and client area unfilled,
    // the window's own background, in the spec's colour, shows through behind the controls.
    client_->setAutoFillBackground(false);
    window->setAutoFillBackground(true);

    window->resize(spec.client_width, spec.client_height);
    // Sized by hand this first time, as the filter that follows the window's size is installed
    // only at the end.
    scroller_->resize(spec.client_width, spec.client_height);
    if (spec.default_position) {
      // The corner of the usable part of the screen, clear of panels and task bars.
      window->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    } else {
      window->move(spec.bounds.left, spec.bounds.top);
    }
    if (spec.dialog_frame) {
      // A title and a close box, but no minimise or maximise box. This is done before the window
      // is shown, because changing the flags hides a window.
      window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
      window->setFixedSize(spec.client_width, spec.client_height);
      // Takes the place of an icon set from the spec above, so a dialog frame shows none.
      window->setWindowIcon(BlankIcon());
    }
    // Only the state is set here; the size and place given above remain as those to restore to.
    if (spec.maximised) window->setWindowState(Qt::WindowMaximized);
    window->setAcceptDrops(spec.accepts_files);
    // The filter is a child of the window and is deleted along with it.
    window->installEventFilter(new Filler(window, scroller_));
  }

  // Brings the window to the front from any state: hidden, minimised or behind others.
  void Show() override {
    QWidget* window = window_.get();
    if (window->isHidden()) {
      window->show();
      // Asked for at every showing out of hiding, and after show().
      if (skip_task_bar_) host::SkipTaskBar(window);
    }
    if (window->isMinimized()) {
      // Clears the minimised bit alone, so a window that was also maximised comes back maximised.
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      window->show();
    }
    window->raise();
    window->activateWindow();
  }
  void Hide() override { window_->hide(); }
  // A minimised window counts as visible; Minimised() tells the two apart.
  bool Visible() const override { return !window_->isHidden(); }
  bool Minimised() const override { return window_->isMinimized(); }
  void ShowMinimised() override {
    // The state is set before the showing, so a hidden window does not first flash up at full
    // size.
    window_->setWindowState(Qt::WindowMinimized);
    window_->show();
  }
  // Unlike Show, leaves a hidden window hidden.
  void Activate() override {
    window_->raise();
    window_->activateWindow();
  }

  // Only noted here: Show acts on it when it next brings the window out of hiding.
  void LeaveTaskBar() override { skip_task_bar_ = true; }

  // Sets how far the controls reach. With `right` at 600, a view 500 wide gets a horizontal scroll
  // bar, and one 700 wide just stretches the client area.
  void SetScrollRange(int right, int bottom) override { client_->setMinimumSize(right, bottom); }

  void SetTabOrder(const std::vector<Control*>& order) override {
    std::vector<QWidget*> widgets;
    widgets.reserve(order.size());
    // The controls must be non-null and made by this backend; for another kind the cast in
    // WidgetOfControl throws.
    for (Control* control : order) widgets.push_back(WidgetOfControl(control));
    // Each call puts the second widget right after the first, so the pairs must run from front to
    // back: for A, B, C first A-B, then B-C.
    for (std::size_t i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
    // The first control not hidden gets the focus. Before the window is shown Qt keeps the choice
    // and applies it when the window becomes active.
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i]->Visible()) {
        widgets[i]->setFocus();
        break;
      }
    }
  }

  // As with the other Add methods, the caller owns the control and the client area the widget:
  // destroying the control does not take the widget off the window.
  std::unique_ptr<Label> AddLabel(const LabelSpec& spec) override {
    return std::make_unique<QtLabel>(client_, spec);
  }
  std::unique_ptr<Edit> AddEdit(const EditSpec& spec, int tab_order) override {
    return std::make_unique<QtEdit>(client_, spec, tab_order);
  }
  std::unique_ptr<Memo> AddMemo(const MemoSpec& spec, int tab_order) override {
    return std::make_unique<QtMemo>(client_, spec, tab_order);
  }
  std::unique_ptr<CheckBox> AddCheckBox(const CheckBoxSpec& spec, int tab_order,
                                        std::function<void()> clicked) override {
    return std::make_unique<QtCheckBox>(client_, spec, tab_order, std::move(clicked));
  }
  std::unique_ptr<Control> AddButton(const ButtonSpec& spec, int tab_order,
                                     std::function<void()> clicked) override {
    return MakeButton(client_, spec, tab_order, std::move(clicked));
  }
  std::unique_ptr<Control> AddImage(const ImageSpec& spec) override {
    auto* image = new ImageWidget(client_, host::Asset(spec.picture), spec.stretch);
    Place(image, spec.bounds);
    // A picture has no text and takes no focus, so a default font and a negative tab order are
    // passed.
    return std::make_unique<PlainControl>(image, Font{}, -1, true);
  }

  QWidget* Widget() const { return window_.get(); }
  QWidget* ClientArea() const { return client_; }
  QScrollArea* Scroller() const { return scroller_; }

  // Every control of this backend stands on a widget.
  static QWidget* WidgetOfControl(Control* control) { return dynamic_cast<OnWidget&>(*control).Widget(); }

 private:
  // The scroll area fills the window at any size.
  class Filler : public QObject {
   public:
    Filler(QWidget* window, QScrollArea* scroller) : QObject(window), scroller_(scroller) {}
    bool eventFilter(QObject*, QEvent* event) override {
      // The parent is the window given to the constructor, which makes the cast hold; by the time
      // of the event it already has its new size.
      if (event->type() == QEvent::Resize) scroller_->resize(static_cast<QWidget*>(parent())->size());
      // False lets the event go on to the window as usual.
      return false;
    }

   private:
    QScrollArea* scroller_;
  };

  std::unique_ptr<FormWidget> window_;
  QScrollArea* scroller_;
  QWidget* client_;
  bool skip_task_bar_ = false;
};

}  // namespace

// The window comes back hidden, until Show or ShowMinimised. Qt's application object must exist by
// now, as no widget can be made without it.
std::unique_ptr<Window> MakeWindow(const WindowSpec& spec, WindowEvents events) {
  return std::make_unique<QtWindow>(spec, std::move(events));
}

std::string ProgramFilePath() { return QCoreApplication::applicationFilePath().toStdString(); }

// The title goes nowhere: on X11 each window is its own task-bar entry, and
// the main window's caption names it.
void StartApplication(std::string_view /*title*/, std::string_view icon_asset) {
  // A fixed style gives the controls the same look whatever the desktop's theme.
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // Windows are hidden rather than closed for good, so having none on screen must not end the
  // program; Quit does that.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(host::Asset(icon_asset));
}

void ShowStopBox(const std::string& caption, const std::string& text) {
  // The box lives on the stack and exec() runs an event loop of its own, so the caller waits here
  // until the user dismisses it, with the program's other windows blocked.
  QMessageBox box(QMessageBox::Critical, host::ToQt(caption), host::ToQt(text), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  // A system message box: a plain OK, no picture in its title bar.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  box.setWindowIcon(BlankIcon());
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
    // Builds Qt's filter form: the name "Texts" with the pattern "*.txt" gives "Texts (*.txt)",
    // and several are joined by ";;".
    kinds.append(host::ToQt(filter.name) + " (" + host::ToQt(filter.pattern) + ")");
  }
  QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), host::ToQt(caption),
                                              QDir::currentPath(), kinds.join(";;"));
  // An empty name means the user cancelled. A chosen path is returned in UTF-8.
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

void Beep() { QApplication::beep(); }

// Returns once the exit posted by Quit has run.
void RunEventLoop() { QApplication::exec(); }

// Returns at once: the handler that called it finishes first, and the exit is taken up by the
// event loop afterwards.
void Quit() {
  // Not quit(): it would first ask the windows to close, and the main
  // window's close box is what brought us here.
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

std::function<void()> RememberFocus() {
  // These pointers turn null when their widget is deleted, so the returned function may be called
  // later and skips whatever is gone.
  QPointer<QWidget> focus = QApplication::focusWidget();
  QPointer<QWidget> active = QApplication::activeWindow();
  return [focus, active] {
    // The window comes first, since a widget gets the keyboard only in the active window.
    if (active) active->activateWindow();
    if (focus) focus->setFocus();
  };
}

}  // namespace tk::backend

namespace tk::qt {

// QtWindow is in the unnamed namespace above, so this function and the three after it can be
// defined only in this source file.
QWidget* WidgetOf(const TControl* control) { return backend::QtWindow::WidgetOfControl(&control->View()); }

// The cast is unchecked: the form's view must be a window made by MakeWindow here.
QWidget* WindowOf(const TForm* form) { return static_cast<backend::QtWindow&>(form->View()).Widget(); }

QWidget* ClientAreaOf(const TForm* form) {
  return static_cast<backend::QtWindow&>(form->View()).ClientArea();
}

QScrollArea* ScrollerOf(const TForm* form) {
  return static_cast<backend::QtWindow&>(form->View()).Scroller();
}

}  // namespace tk::qt
