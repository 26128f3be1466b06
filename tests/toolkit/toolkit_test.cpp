// The toolkit's rules that are tested on the Qt backend alone: minimising
// together (which openbox does its own way under Wine), typing and pasting
// into an edit box, and a memo's lines. The rest of its behaviour is held
// against both backends by toolkit_behaviour_test.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "tests/support/recording_error_box.h"
#include "text/cp1251.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/qt_access.h"

namespace {

using testing_support::RecordingErrorBox;

// A window with an edit box and a memo, as a layout would declare them.
class SampleForm : public tk::TForm {
 public:
  SampleForm()
      : TForm({.caption = "Sample", .bounds = {10, 10, 400, 300}, .color = tk::Color{192, 220, 192}}) {
    Edit = Add<tk::TEdit>({.bounds = {8, 40, 120, 24}, .tab_order = 0});
    Memo = Add<tk::TMemo>({.bounds = {8, 70, 120, 60}, .tab_order = 1});
  }
  tk::TEdit* Edit;
  tk::TMemo* Memo;
};

class SecondForm : public tk::TForm {
 public:
  SecondForm() : TForm({.caption = "Second", .bounds = {20, 20, 300, 200}}) {
    Edit = Add<tk::TEdit>({.bounds = {8, 8, 120, 24}, .tab_order = 0});
  }
  tk::TEdit* Edit;
};

// Types characters the way a keyboard layout delivers them, one key each.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

}  // namespace

class ToolkitTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    app_ = std::make_unique<tk::Application>("none");
    app_->SetErrorBox(&box_);
    box_.shown.clear();
  }
  void cleanup() {
    app_.reset();
    slots_.clear();
  }

  void minimising_the_main_window_takes_the_others_along() {
    SampleForm*& main = Slot<SampleForm>();
    SecondForm*& second = Slot<SecondForm>();
    SecondForm*& hidden = Slot<SecondForm>();
    app_->CreateForm(main);
    app_->CreateForm(second);
    app_->CreateForm(hidden);
    app_->Start(std::nullopt);
    second->Show();
    tk::qt::WindowOf(second)->showNormal();
    tk::qt::WindowOf(main)->showMinimized();
    QVERIFY(!second->Visible());
    QVERIFY(!hidden->Visible());
    tk::qt::WindowOf(main)->showMaximized();
    QVERIFY(second->Visible());
    QVERIFY(!tk::qt::WindowOf(second)->isMaximized());
    QVERIFY(!hidden->Visible());

    tk::qt::WindowOf(second)->showMinimized();  // a secondary window goes alone
    QVERIFY(main->Visible());
    QVERIFY(!tk::qt::WindowOf(main)->isMinimized());
  }

  void started_minimised_comes_back_normal() {
    SampleForm*& main = Slot<SampleForm>();
    app_->CreateForm(main);
    app_->Start(tk::kShowMinimized);
    QVERIFY(tk::qt::WindowOf(main)->isMinimized());
    QVERIFY(!tk::qt::WindowOf(main)->isMaximized());
  }

  void edit_box_keeps_one_line_of_windows_1251() {
    SampleForm*& form = Slot<SampleForm>();
    app_->CreateForm(form);
    auto* edit = static_cast<QLineEdit*>(tk::qt::WidgetOf(form->Edit));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Иванов\r\nПётр"));
    edit->paste();
    QCOMPARE(form->Edit->Text(), std::string("Иванов"_cp1251));
    edit->clear();
    Type(edit, QString::fromUtf8("A★Б€"));
    QCOMPARE(form->Edit->Text(), std::string("A?Б€"_cp1251));
  }

  // A font waiting for its window's first show is kept by an object of its
  // own among the window's children; the other children are not it. A
  // lookup that took the first child of any kind got the label here and
  // treated it as the keeper of the fonts.
  void font_waits_for_first_show_in_a_window_that_has_a_child() {
    QWidget window;
    window.resize(200, 100);
    auto* label = new QLabel(QStringLiteral("already here"), &window);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(23);
    QFont label_font(QStringLiteral("Liberation Sans"));
    label_font.setPixelSize(11);

    tk::qt::SetFontWhenShown(&window, font);
    tk::qt::SetFontWhenShown(label, label_font);
    QVERIFY(window.font().pixelSize() != 23);
    QVERIFY(label->font().pixelSize() != 11);

    window.show();
    QCOMPARE(window.font().pixelSize(), 23);
    QCOMPARE(label->font().pixelSize(), 11);
    QCOMPARE(label->text(), QStringLiteral("already here"));
    // Once shown, a font is given at once.
    auto* later = new QLabel(&window);
    tk::qt::SetFontWhenShown(later, label_font);
    QCOMPARE(later->font().pixelSize(), 11);
  }

  void memo_lines() {
    SampleForm*& form = Slot<SampleForm>();
    app_->CreateForm(form);
    QVERIFY(form->Memo->Lines().empty());
    form->Memo->Add("Вопрос 1"_cp1251);
    form->Memo->Add("");
    form->Memo->Add("b");
    QCOMPARE(form->Memo->Lines(), (std::vector<std::string>{std::string("Вопрос 1"_cp1251), "", "b"}));
    form->Memo->Clear();
    QVERIFY(form->Memo->Lines().empty());
  }

 private:
  // A place for a window reference that outlives the test function, since the
  // application clears it when it destroys the window in cleanup().
  template <class Form>
  Form*& Slot() {
    auto slot = std::make_shared<Form*>(nullptr);
    slots_.push_back(slot);
    return *slot;
  }

  std::unique_ptr<tk::Application> app_;
  std::vector<std::shared_ptr<void>> slots_;
  RecordingErrorBox box_;
};

QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
