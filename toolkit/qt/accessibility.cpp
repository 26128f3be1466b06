#include "toolkit/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace tk::qt::accessibility {

namespace {

// The dynamic property that carries a widget's kind to the factory.
constexpr char kKindProperty[] = "tk_accessible_kind";

// A window's or a control area's children for a screen reader: its visible
// widgets.
class ControlArea : public QAccessibleWidget {
 public:
  explicit ControlArea(QWidget* area, QAccessible::Role role = QAccessible::Client)
      : QAccessibleWidget(area, role) {}

  int childCount() const override { return static_cast<int>(Shown().size()); }
  QAccessibleInterface* child(int index) const override {
    QList<QWidget*> shown = Shown();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr || !child->object() || !child->object()->isWidgetType()) return -1;
    return static_cast<int>(Shown().indexOf(static_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Shown() const {
    QList<QWidget*> shown;
    for (QObject* child : widget()->children()) {
      if (!child->isWidgetType()) continue;
      auto* control = static_cast<QWidget*>(child);
      if (!control->isWindow() && !control->isHidden()) shown.append(control);
    }
    return shown;
  }
};

QAccessibleInterface* Describing(const QString& /*class_name*/, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  QVariant kind = object->property(kKindProperty);
  if (!kind.isValid()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  switch (static_cast<Kind>(kind.toInt())) {
    case Kind::kWindow: return new ControlArea(widget, QAccessible::Window);
    case Kind::kNotification: return new QAccessibleWidget(widget, QAccessible::Notification);
    case Kind::kLabel: return new QAccessibleWidget(widget, QAccessible::StaticText);
    case Kind::kPicture: return new QAccessibleWidget(widget, QAccessible::Graphic);
    case Kind::kControlArea: return new ControlArea(widget);
  }
  return nullptr;
}

// The object screen readers were last told has the focus.
QPointer<QObject> told_focused;

// Whether readers were told of a focus change in this turn of the event
// loop: they present it, announcement and all, once the turn ends.
bool focus_told_this_turn = false;

// The widget that carries an announcement as its description, and the
// description it had before.
QPointer<QWidget> announcing;
QString description_before;

void Withdraw() {
  if (announcing) announcing->setAccessibleDescription(description_before);
  announcing = nullptr;
}

// A caret or selection change of a control that, as far as readers were
// told, has no focus is left out. Qt tells the caret a control sets as it
// takes the focus before it tells the focus itself, and so does it for the
// selection a line edit drops as it loses the focus; a reader hearing of a
// caret in another control moves there at once, and then takes the focus
// change for no change and says nothing of the control ("7б selected" is
// said instead, of the box left).
void PassedOn(QAccessibleEvent* event) {
  switch (event->type()) {
    case QAccessible::Focus:
      told_focused = event->object();
      if (told_focused != announcing) Withdraw();
      if (!focus_told_this_turn) {
        focus_told_this_turn = true;
        QTimer::singleShot(0, [] { focus_told_this_turn = false; });
      }
      break;
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
      if (event->object() != told_focused) return;
      break;
    default: break;
  }
  // Qt hands an event to the platform's bridge only with no handler in place.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(PassedOn);
}

}  // namespace

void Describe(QWidget* widget, Kind kind) {
  static const bool installed = [] {
    QAccessible::installFactory(Describing);
    QAccessible::installUpdateHandler(PassedOn);
    return true;
  }();
  (void)installed;
  widget->setProperty(kKindProperty, static_cast<int>(kind));
}

void VisibilityChanged(QWidget* control) {
  if (!QAccessible::isActive()) return;
  // To the bridge, a child that joins or leaves is one made or destroyed.
  QAccessibleEvent event(control,
                         control->isHidden() ? QAccessible::ObjectDestroyed : QAccessible::ObjectCreated);
  QAccessible::updateAccessibility(&event);
}

void Announce(QWidget* focus, QWidget* notice, const QString& text) {
  if (!QAccessible::isActive() || text.isEmpty()) return;
  Withdraw();
  if (!focus_told_this_turn) {
    // No focus change to present it with: a notification that shows, which
    // a reader reads as it shows, and is hidden again at once.
    notice->setAccessibleName(text);
    notice->show();
    notice->hide();
    return;
  }
  announcing = focus;
  description_before = focus->accessibleDescription();
  focus->setAccessibleDescription(text);
}

}  // namespace tk::qt::accessibility
