// What the Qt backend tells screen readers, read through Qt's own
// accessibility interfaces offscreen: a window is a frame named by its
// caption; a label reads its text, access marks left out, also after a
// change; edit boxes and text areas carry the names they were given; a
// picture is a graphic; a hidden control is none of its window's controls
// until it is shown. (tests/ui/screen_reader_test.sh reads the real program
// over AT-SPI.)
#include <QAccessible>
#include <QtTest>
#include <memory>

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/qt/qt_access.h"

namespace {

// Four controls that are visible from the start and one that is not. The label and the picture are
// given no accessible name: the label's has to come from its caption, and the picture's stays
// empty.
class SampleForm : public tk::TForm {
 public:
  SampleForm() : TForm({.caption = "Sample window", .bounds = {10, 10, 400, 300}}) {
    Label = Add<tk::TLabel>({.left = 8, .top = 8, .caption = "Surname"});
    Edit = Add<tk::TEdit>({.bounds = {8, 40, 120, 24}, .tab_order = 0, .accessible_name = "Surname"});
    Memo = Add<tk::TMemo>({.bounds = {8, 70, 120, 60}, .tab_order = 1, .accessible_name = "Question"});
    Picture = Add<tk::TImage>({.bounds = {200, 8, 40, 40}, .picture = "owl.bmp"});
    Hidden =
        Add<tk::TBitBtn>({.bounds = {8, 170, 80, 25}, .caption = "Next", .tab_order = 2, .visible = false});
  }
  tk::TLabel* Label;
  tk::TEdit* Edit;
  tk::TMemo* Memo;
  tk::TImage* Picture;
  tk::TBitBtn* Hidden;
};

// Qt keeps the interface it returns and ties it to the widget, so callers must not delete it.
QAccessibleInterface* Heard(const tk::TControl* control) {
  return QAccessible::queryAccessibleInterface(tk::qt::WidgetOf(control));
}

// The controls of a window as a screen reader meets them.
QList<QObject*> ControlsHeard(const tk::TForm* form) {
  // Asks the client area, not the window, since the controls are its children. The result holds
  // the widgets behind the interfaces, so tests can look for a control by its widget pointer.
  QAccessibleInterface* area = QAccessible::queryAccessibleInterface(tk::qt::ClientAreaOf(form));
  QList<QObject*> controls;
  for (int i = 0; i < area->childCount(); ++i) controls.append(area->child(i)->object());
  return controls;
}

}  // namespace

// QtTest runs init and cleanup around each test function and around each data row, so a caption or
// visibility changed in one row never reaches the next.
class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    app_ = std::make_unique<tk::Application>("none");
    // CreateForm fills form_ with the new window. No test starts the application, so the
    // interfaces are read from a window that the test itself never shows.
    app_->CreateForm(form_);
  }
  void cleanup() { app_.reset(); }

  void window_is_a_frame_named_by_its_caption() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(tk::qt::WindowOf(form_));
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Sample window"));
  }

  // QtTest calls the function with the _data suffix first, then runs its namesake once per row.
  // The control column is an index into the array there, so the two orders must agree.
  void controls_are_heard_as_what_they_are_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("label") << 0 << int(QAccessible::StaticText) << "Surname";
    QTest::newRow("edit box") << 1 << int(QAccessible::EditableText) << "Surname";
    QTest::newRow("text area") << 2 << int(QAccessible::EditableText) << "Question";
    QTest::newRow("picture") << 3 << int(QAccessible::Graphic) << "";
  }
  void controls_are_heard_as_what_they_are() {
    QFETCH(int, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    const tk::TControl* const controls[] = {form_->Label, form_->Edit, form_->Memo, form_->Picture};
    QAccessibleInterface* heard = Heard(controls[control]);
    QCOMPARE(int(heard->role()), role);
    QCOMPARE(heard->text(QAccessible::Name), name);
  }

  void label_reads_its_text_without_access_marks_data() {
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("access mark") << QByteArray("&Open") << "Open";
    QTest::newRow("mark inside") << QByteArray("Sa&ve as") << "Save as";
    QTest::newRow("doubled ampersand") << QByteArray("Salt && pepper") << "Salt & pepper";
    // A single ampersand marks the character after it and is dropped; at the end there is nothing
    // to mark, so it stays.
    QTest::newRow("ampersand at the end") << QByteArray("Tom&") << "Tom&";
    QTest::newRow("empty") << QByteArray("") << "";
  }
  void label_reads_its_text_without_access_marks() {
    QFETCH(QByteArray, caption);
    QFETCH(QString, name);
    // The label already exists with another caption, so the name must follow the change.
    form_->Label->SetCaption(caption.toStdString());
    QCOMPARE(Heard(form_->Label)->text(QAccessible::Name), name);
  }

  void hidden_control_is_heard_only_while_shown() {
    QObject* hidden = tk::qt::WidgetOf(form_->Hidden);
    QVERIFY(!ControlsHeard(form_).contains(hidden));
    // The label, edit box, text area and picture.
    QCOMPARE(ControlsHeard(form_).size(), 4);

    form_->Hidden->Show();
    QList<QObject*> shown = ControlsHeard(form_);
    QVERIFY(shown.contains(hidden));
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(tk::qt::ClientAreaOf(form_));
    // A child's index and its place in the list must agree, or a screen reader moving between
    // siblings would lose its way.
    QCOMPARE(area->indexOfChild(Heard(form_->Hidden)), static_cast<int>(shown.indexOf(hidden)));

    form_->Edit->Hide();
    QVERIFY(!ControlsHeard(form_).contains(tk::qt::WidgetOf(form_->Edit)));
    // The hidden edit box still has an interface of its own, but its parent no longer counts it as
    // a child.
    QCOMPARE(area->indexOfChild(Heard(form_->Edit)), -1);
  }

 private:
  std::unique_ptr<tk::Application> app_;
  SampleForm* form_ = nullptr;
};

// Supplies main, which creates the Qt application object before the slots run. The moc file is
// included below because the Q_OBJECT class is defined in this source, not in a header.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
