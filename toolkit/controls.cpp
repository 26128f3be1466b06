#include "toolkit/controls.h"

#include <QBitmap>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/host.h"

namespace tk {

namespace {

void SetTextColor(QWidget* widget, Color color, std::initializer_list<QPalette::ColorRole> roles) {
  QPalette palette = widget->palette();
  for (auto role : roles) palette.setColor(role, host::ToQColor(color));
  widget->setPalette(palette);
}

void Place(QWidget* widget, const Bounds& b) { widget->setGeometry(b.left, b.top, b.width, b.height); }

class LabelWidget : public QWidget {
 public:
  using QWidget::QWidget;
  QString text;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, text);
  }
};

// Keeps a line edit's text to one line of Windows-1251.
void KeepToOneLine(QLineEdit* edit) {
  QString text = edit->text();
  QString kept = text;
  qsizetype end = kept.indexOf(QRegularExpression("[\\r\\n\\x{2028}\\x{2029}]"));
  if (end >= 0) kept.truncate(end);
  kept = host::ToQt(host::FromQt(kept));
  if (kept == text) return;
  int cursor = static_cast<int>(std::min<qsizetype>(edit->cursorPosition(), kept.size()));
  edit->setText(kept);
  edit->setCursorPosition(cursor);
}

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

class ImageWidget : public QWidget {
 public:
  ImageWidget(QWidget* parent, QPixmap picture, bool stretch)
      : QWidget(parent), picture_(std::move(picture)), stretch_(stretch) {}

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

QIcon GlyphIcon(std::string_view asset) {
  QPixmap strip = host::Asset(asset);
  QImage image = strip.toImage();
  QColor transparent = image.pixelColor(0, image.height() - 1);
  strip.setMask(strip.createMaskFromColor(transparent, Qt::MaskInColor));
  int cell = strip.width() / 2;
  QIcon icon;
  icon.addPixmap(strip.copy(0, 0, cell, strip.height()), QIcon::Normal);
  icon.addPixmap(strip.copy(cell, 0, cell, strip.height()), QIcon::Disabled);
  return icon;
}

// The text a label shows for `caption`, access marks removed.
std::string ShownLabelText(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace

TControl::TControl(TForm& form, QWidget* widget, const Font& font, int tab_order, bool visible)
    : form_(form), widget_(widget), tab_order_(tab_order) {
  widget_->setFont(host::ToQFont(font));
  widget_->setFocusPolicy(tab_order >= 0 ? Qt::StrongFocus : Qt::NoFocus);
  widget_->setVisible(visible);
}

bool TControl::Visible() const { return !widget_->isHidden(); }

void TControl::SetVisible(bool visible) {
  widget_->setVisible(visible);
  form_.UpdateScrollRange();
}

Bounds TControl::BoundsRect() const {
  QRect g = widget_->geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

TLabel::TLabel(TForm& form, const Settings& settings)
    : TControl(form, new LabelWidget(form.ClientArea()), settings.font, -1, settings.visible) {
  SetTextColor(Widget(), settings.font.color, {QPalette::WindowText});
  Widget()->move(settings.left, settings.top);
  SetCaption(settings.caption);
}

void TLabel::SetCaption(std::string_view caption) {
  caption_ = caption;
  auto* label = static_cast<LabelWidget*>(Widget());
  label->text = host::ToQt(caption);
  std::string shown = ShownLabelText(caption);
  QFontMetrics metrics(label->font());
  QString measured = host::ToQt(shown.empty() ? " " : shown);
  label->resize(metrics.horizontalAdvance(measured), metrics.height());
  label->update();
  form_.UpdateScrollRange();
}

TEdit::TEdit(TForm& form, const Settings& settings)
    : TControl(form, new QLineEdit(form.ClientArea()), settings.font, settings.tab_order, true) {
  auto* edit = static_cast<QLineEdit*>(Widget());
  SetTextColor(edit, settings.font.color, {QPalette::Text});
  Place(edit, settings.bounds);
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { KeepToOneLine(edit); });
}

std::string TEdit::Text() const { return host::FromQt(static_cast<QLineEdit*>(Widget())->text()); }

void TEdit::SetText(std::string_view text) {
  auto* edit = static_cast<QLineEdit*>(Widget());
  edit->setText(host::ToQt(text));
  KeepToOneLine(edit);
}

TMemo::TMemo(TForm& form, const Settings& settings)
    : TControl(form, new QPlainTextEdit(form.ClientArea()), settings.font, settings.tab_order,
               settings.visible) {
  auto* memo = static_cast<QPlainTextEdit*>(Widget());
  SetTextColor(memo, settings.font.color, {QPalette::Text});
  if (settings.color) {
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, host::ToQColor(*settings.color));
    memo->setPalette(palette);
  }
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setTabChangesFocus(true);
  Place(memo, settings.bounds);
}

void TMemo::Clear() { static_cast<QPlainTextEdit*>(Widget())->clear(); }

void TMemo::Add(std::string_view line) {
  static_cast<QPlainTextEdit*>(Widget())->appendPlainText(host::ToQt(line));
}

std::vector<std::string> TMemo::Lines() const {
  auto* memo = static_cast<QPlainTextEdit*>(Widget());
  std::vector<std::string> lines;
  if (memo->document()->isEmpty()) return lines;
  for (const QString& line : memo->toPlainText().split(QChar('\n'))) lines.push_back(host::FromQt(line));
  return lines;
}

TCheckBox::TCheckBox(TForm& form, const Settings& settings)
    : TControl(form, new QCheckBox(host::ToQt(settings.caption), form.ClientArea()), settings.font,
               settings.tab_order, true) {
  auto* box = static_cast<QCheckBox*>(Widget());
  SetTextColor(box, settings.font.color, {QPalette::WindowText});
  Place(box, settings.bounds);
  box->setChecked(settings.checked);
  // `clicked` comes from the user only; setChecked never sends it.
  QObject::connect(box, &QCheckBox::clicked, box, [this] { Application::Instance().Dispatch(OnClick); });
}

bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(Widget())->isChecked(); }

void TCheckBox::SetChecked(bool checked) { static_cast<QCheckBox*>(Widget())->setChecked(checked); }

TBitBtn::TBitBtn(TForm& form, const Settings& settings)
    : TControl(form, new Button(host::ToQt(settings.caption), form.ClientArea()), settings.font,
               settings.tab_order, settings.visible) {
  auto* button = static_cast<Button*>(Widget());
  SetTextColor(button, settings.font.color, {QPalette::ButtonText});
  Place(button, settings.bounds);
  button->setAutoDefault(false);
  button->setDefault(false);
  if (!settings.glyph.empty()) {
    QIcon icon = GlyphIcon(settings.glyph);
    button->setIcon(icon);
    button->setIconSize(icon.availableSizes().value(0, QSize(18, 18)));
  }
  QObject::connect(button, &QPushButton::clicked, button,
                   [this] { Application::Instance().Dispatch(OnClick); });
}

TImage::TImage(TForm& form, const Settings& settings)
    : TControl(form, new ImageWidget(form.ClientArea(), host::Asset(settings.picture), settings.stretch),
               Font{}, -1, true) {
  Place(Widget(), settings.bounds);
}

}  // namespace tk
