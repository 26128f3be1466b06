/*
 * Each factory builds a Qt widget as a child of the client area it is given and returns a toolkit
 * control that drives that widget through a plain pointer. The shared template handles font,
 * focus, visibility and geometry, and the subclasses add text, lines or a check mark; buttons and
 * images need nothing more than the template. Text crosses between the toolkit's bytes and Qt's
 * strings through ToQt and FromQt. User actions come back through Qt signals tied to the widget,
 * so callbacks live as long as the widget does, not the control.
 */
#include "toolkit/qt/controls.h"

#include <QBitmap>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "text/cp1251.h"
#include "toolkit/qt/accessibility.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/qt_access.h"

namespace tk::qt {

namespace {

// The style's own colour stays for a disabled control, which so looks it.
void SetTextColor(QWidget* widget, Color color, std::initializer_list<QPalette::ColorRole> roles) {
  QPalette palette = widget->palette();
  for (auto role : roles) {
    // The palette has a separate colour for each group; leaving out QPalette::Disabled is what
    // keeps the greyed look.
    for (auto group : {QPalette::Active, QPalette::Inactive}) palette.setColor(group, role, ToQColor(color));
  }
  widget->setPalette(palette);
}

void Place(QWidget* widget, const Bounds& b) { widget->setGeometry(b.left, b.top, b.width, b.height); }

// The widget every control of this backend stands on.
class OnWidget {
 public:
  explicit OnWidget(QWidget* widget) : widget_(widget) {}
  QWidget* Widget() const { return widget_; }

 private:
  // Not owned: destroying the control leaves the widget in its window, and the control must not be
  // used once the client area has deleted the widget.
  QWidget* widget_;
};

// A control of the toolkit over one widget, which the client area owns.
template <class Kind>
class QtControl : public Kind, public OnWidget {
 public:
  QtControl(QWidget* widget, const Font& font, int tab_order, bool visible) : OnWidget(widget) {
    SetFontWhenShown(Widget(), ToQFont(font));
    // A negative tab order means no focus at all, by click or by Tab; zero and up takes both. The
    // number only makes this choice and does not set the widget's place in the focus chain.
    Widget()->setFocusPolicy(tab_order >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    // Every control is given its place right after this; marked as placed
    // already, it is not first sized to its contents on being made visible,
    // which would load and measure its font, in a window that may never show.
    Widget()->setAttribute(Qt::WA_Resized);
    Widget()->setVisible(visible);
  }
  // Asks whether the control itself was hidden, not whether it is on screen: isVisible() would be
  // false for controls of a window not shown yet.
  bool Visible() const override { return !Widget()->isHidden(); }
  void SetVisible(bool visible) override {
    bool was_visible = Visible();
    // The focus has to move before the widget hides, or Qt would already have moved it in its own
    // way.
    if (!visible) PassFocusOn();
    Widget()->setVisible(visible);
    // Setting the same visibility again reports nothing.
    if (Visible() != was_visible) accessibility::VisibilityChanged(Widget());
  }
  bool Enabled() const override { return Widget()->isEnabled(); }
  void SetEnabled(bool enabled) override { Widget()->setEnabled(enabled); }

 private:
  // A control about to hide passes the focus on to the next in turn, as Qt
  // would, but not as a Tab would: a line edit reached by Tab selects its
  // text, which a screen reader then reads out ("7б selected") as the pupil
  // leaves the window.
  void PassFocusOn() {
    QWidget* hiding = Widget();
    if (!hiding->hasFocus()) return;
    // The focus chain is a ring, so the walk ends back at the hiding widget. If nothing on the way
    // can take the focus, it is left for Qt to deal with.
    for (QWidget* next = hiding->nextInFocusChain(); next != hiding; next = next->nextInFocusChain()) {
      if (next->window() == hiding->window() && next->isVisible() && next->isEnabled() &&
          (next->focusPolicy() & Qt::TabFocus)) {
        next->setFocus(Qt::OtherFocusReason);
        return;
      }
    }
  }

 public:
  Bounds Geometry() const override {
    QRect g = Widget()->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
  }
  void SetDescription(std::string_view text) override { Widget()->setAccessibleDescription(ToQt(text)); }
};

using PlainControl = QtControl<Control>;

// Paints its text on one line from the top left corner, with an ampersand shown as a mnemonic
// underline. It does not size itself; QtLabel does that whenever the text changes.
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
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, text);
  }
};

class QtLabel : public QtControl<Label> {
 public:
  QtLabel(QWidget* client, const LabelSettings& settings)
      : QtControl(new LabelWidget(client), settings.font, -1, settings.visible) {
    // A label is measured now, in its own font.
    Widget()->setFont(ToQFont(settings.font));
    SetTextColor(Widget(), settings.font.color, {QPalette::WindowText});
    // The settings give only the corner; SetText works out the size, so the font must be set
    // before it is called.
    Widget()->move(settings.left, settings.top);
    SetText(settings.caption);
  }
  void SetText(std::string_view text) override {
    auto* label = static_cast<LabelWidget*>(Widget());
    label->text = ToQt(text);
    // The text as given is what gets painted, while its shown form is both measured and given to
    // screen readers.
    std::string shown = cp1251::ShownCaption(text);
    label->setAccessibleName(ToQt(shown));
    QFontMetrics metrics(label->font());
    // An empty caption is measured as one space, so the label keeps a width and a full line
    // height.
    QString measured = ToQt(shown.empty() ? " " : shown);
    label->resize(metrics.horizontalAdvance(measured), metrics.height());
    label->update();
  }
};

// Keeps a line edit's text to one line of Windows-1251.
void KeepToOneLine(QLineEdit* edit) {
  QString text = edit->text();
  QString kept = QString::fromStdU16String(cp1251::KeptOnOneLine(text.toStdU16String()));
  // Leaves acceptable text alone, because setText would drop the undo history and move the cursor.
  if (kept == text) return;
  // The cursor keeps its position unless the text is now shorter: at 9 in a text cut to 7
  // characters, it goes to 7.
  int cursor = static_cast<int>(std::min<qsizetype>(edit->cursorPosition(), kept.size()));
  edit->setText(kept);
  edit->setCursorPosition(cursor);
}

class QtEdit : public QtControl<Edit> {
 public:
  QtEdit(QWidget* client, const EditSettings& settings)
      : QtControl(new QLineEdit(client), settings.font, settings.tab_order, true) {
    auto* edit = LineEdit();
    SetTextColor(edit, settings.font.color, {QPalette::Text});
    Place(edit, settings.bounds);
    edit->setAccessibleName(ToQt(settings.accessible_name));
    // textEdited comes from the user's edits only, so the setText inside KeepToOneLine does not
    // call it again, and SetText has to do its own trimming.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { KeepToOneLine(edit); });
  }
  std::string Text() const override { return FromQt(LineEdit()->text()); }
  void SetText(std::string_view text) override {
    LineEdit()->setText(ToQt(text));
    KeepToOneLine(LineEdit());
  }

 private:
  QLineEdit* LineEdit() const { return static_cast<QLineEdit*>(Widget()); }
};

class QtMemo : public QtControl<Memo> {
 public:
  QtMemo(QWidget* client, const MemoSettings& settings)
      : QtControl(new QPlainTextEdit(client), settings.font, settings.tab_order, settings.visible) {
    auto* memo = TextEdit();
    SetTextColor(memo, settings.font.color, {QPalette::Text});
    if (settings.color) {
      QPalette palette = memo->palette();
      // Set without a group, the background colour holds for a disabled memo too, unlike the text
      // colour.
      palette.setColor(QPalette::Base, ToQColor(*settings.color));
      memo->setPalette(palette);
    }
    memo->setVerticalScrollBarPolicy(settings.scroll_bar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of typing a tab character.
    memo->setTabChangesFocus(true);
    memo->setAccessibleName(ToQt(settings.accessible_name));
    if (settings.read_only) {
      // Read-only, the text still takes the keyboard: arrows and pages
      // scroll it, and it can be selected and copied.
      memo->setReadOnly(true);
      // Must follow setReadOnly, which resets these flags and would leave selection by mouse only.
      memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    Place(memo, settings.bounds);
  }
  void Clear() override { TextEdit()->clear(); }
  // The caret stays on the first line, where a screen reader starts reading
  // the area when it gets the focus.
  void Add(std::string_view line) override {
    TextEdit()->appendPlainText(ToQt(line));
    TextEdit()->moveCursor(QTextCursor::Start);
  }
  void SetLines(const std::vector<std::string>& lines) override {
    QStringList shown;
    for (const auto& line : lines) shown.append(ToQt(line));
    // Replaces the whole text. A line with a newline inside it comes back from Lines as two.
    TextEdit()->setPlainText(shown.join(QChar('\n')));
  }
  std::vector<std::string> Lines() const override {
    std::vector<std::string> lines;
    // Splitting an empty text would give one empty line, so an empty memo is answered here with
    // none. A single empty line put in by SetLines therefore also reads back as no lines.
    if (TextEdit()->document()->isEmpty()) return lines;
    for (const QString& line : TextEdit()->toPlainText().split(QChar('\n'))) {
      lines.push_back(FromQt(line));
    }
    return lines;
  }

 private:
  QPlainTextEdit* TextEdit() const { return static_cast<QPlainTextEdit*>(Widget()); }
};

class QtCheckBox : public QtControl<CheckBox> {
 public:
  QtCheckBox(QWidget* client, const CheckBoxSettings& settings, std::function<void()> clicked)
      : QtControl(new QCheckBox(ToQt(settings.caption), client), settings.font, settings.tab_order, true) {
    auto* box = Box();
    SetTextColor(box, settings.font.color, {QPalette::WindowText});
    Place(box, settings.bounds);
    box->setChecked(settings.checked);
    // `clicked` comes from the user only; setChecked never sends it.
    QObject::connect(box, &QCheckBox::clicked, box, [clicked = std::move(clicked)] { clicked(); });
  }
  bool Checked() const override { return Box()->isChecked(); }
  void SetChecked(bool checked) override { Box()->setChecked(checked); }

 private:
  QCheckBox* Box() const { return static_cast<QCheckBox*>(Widget()); }
};

// Return and the keypad's Enter click the focused button, though MakeButton turns off the
// default-button behaviour that would otherwise do so. Other keys, Space among them, go to
// QPushButton.
class Button : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

// Cuts a strip of two equal cells into an icon, the left for the normal state and the right for
// the disabled one: a strip 36 wide gives cells starting at 0 and 18. The bottom left pixel names
// the transparent colour for both cells, so it must be background. The mask is set before the
// cells are copied, so that each copy carries its part, and it changes only this copy of the
// pixmap, not the cached one.
QIcon GlyphIcon(std::string_view asset) {
  QPixmap strip = Asset(asset);
  QImage image = strip.toImage();
  QColor transparent = image.pixelColor(0, image.height() - 1);
  strip.setMask(strip.createMaskFromColor(transparent, Qt::MaskInColor));
  int cell = strip.width() / 2;
  QIcon icon;
  icon.addPixmap(strip.copy(0, 0, cell, strip.height()), QIcon::Normal);
  icon.addPixmap(strip.copy(cell, 0, cell, strip.height()), QIcon::Disabled);
  return icon;
}

// Stretched, the picture fills the widget whatever its proportions; otherwise it is drawn at its
// own size from the top left corner and cut off at the widget's edge.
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
      painter.drawPixmap(rect(), picture_);
    } else {
      painter.drawPixmap(0, 0, picture_);
    }
  }

 private:
  QPixmap picture_;
  bool stretch_;
};

}  // namespace

std::unique_ptr<Label> MakeLabel(QWidget* client, const LabelSettings& settings) {
  return std::make_unique<QtLabel>(client, settings);
}
std::unique_ptr<Edit> MakeEdit(QWidget* client, const EditSettings& settings) {
  return std::make_unique<QtEdit>(client, settings);
}
std::unique_ptr<Memo> MakeMemo(QWidget* client, const MemoSettings& settings) {
  return std::make_unique<QtMemo>(client, settings);
}
std::unique_ptr<CheckBox> MakeCheckBox(QWidget* client, const CheckBoxSettings& settings,
                                       std::function<void()> clicked) {
  return std::make_unique<QtCheckBox>(client, settings, std::move(clicked));
}
std::unique_ptr<Control> MakeButton(QWidget* client, const ButtonSettings& settings,
                                    std::function<void()> clicked) {
  auto* button = new Button(ToQt(settings.caption), client);
  auto control = std::make_unique<PlainControl>(button, settings.font, settings.tab_order, settings.visible);
  SetTextColor(button, settings.font.color, {QPalette::ButtonText});
  Place(button, settings.bounds);
  button->setAutoDefault(false);
  button->setDefault(false);
  if (!settings.glyph.empty()) {
    QIcon icon = GlyphIcon(settings.glyph);
    button->setIcon(icon);
    // Shows the glyph at its cell's own size rather than the style's; 18 by 18 serves only when
    // the icon lists no size.
    button->setIconSize(icon.availableSizes().value(0, QSize(18, 18)));
  }
  // Also sent for the click() that Button makes on Enter. The callback is called unchecked, so it
  // must not be empty.
  QObject::connect(button, &QPushButton::clicked, button, [clicked = std::move(clicked)] { clicked(); });
  return control;
}

std::unique_ptr<Control> MakeImage(QWidget* client, const ImageSettings& settings) {
  auto* image = new ImageWidget(client, Asset(settings.picture), settings.stretch);
  Place(image, settings.bounds);
  // An image has no text and takes no focus, hence the default font and the negative tab order.
  return std::make_unique<PlainControl>(image, Font{}, -1, true);
}

// Every control of this backend stands on a widget.
QWidget* WidgetOfControl(Control& control) { return dynamic_cast<OnWidget&>(control).Widget(); }

// The control's view must come from this backend: the cast across to OnWidget throws std::bad_cast
// for any other.
QWidget* WidgetOf(const TControl* control) { return WidgetOfControl(control->View()); }

}  // namespace tk::qt
