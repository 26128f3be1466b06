// The toolkit's own rules: error box text and dispatch, the title, Show and
// Close, self-sizing labels, edit boxes, check boxes, buttons and scrolling.
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "files/text_file.h"
#include "tests/support/recording_error_box.h"
#include "text/cp1251.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/qt/qt_access.h"

namespace {

using testing_support::RecordingErrorBox;

// A window with one control of each kind, as a layout would declare it.
class SampleForm : public tk::TForm {
 public:
  SampleForm()
      : TForm({.caption = "Sample", .bounds = {10, 10, 400, 300}, .color = tk::Color{192, 220, 192}}) {
    Label = Add<tk::TLabel>({.left = 8, .top = 8, .caption = "Caption"});
    Edit = Add<tk::TEdit>({.bounds = {8, 40, 120, 24}, .tab_order = 0});
    Memo = Add<tk::TMemo>({.bounds = {8, 70, 120, 60}, .tab_order = 1});
    Box = Add<tk::TCheckBox>({.bounds = {8, 140, 60, 24}, .caption = "a", .tab_order = 2});
    Button = Add<tk::TBitBtn>({.bounds = {8, 170, 80, 25}, .caption = "Go", .tab_order = 3});
    FarButton =
        Add<tk::TBitBtn>({.bounds = {900, 700, 80, 25}, .caption = "Far", .tab_order = 4, .visible = false});
  }
  tk::TLabel* Label;
  tk::TEdit* Edit;
  tk::TMemo* Memo;
  tk::TCheckBox* Box;
  tk::TBitBtn* Button;
  tk::TBitBtn* FarButton;
};

class SecondForm : public tk::TForm {
 public:
  SecondForm() : TForm({.caption = "Second", .bounds = {20, 20, 300, 200}}) {
    Edit = Add<tk::TEdit>({.bounds = {8, 8, 120, 24}, .tab_order = 0});
  }
  tk::TEdit* Edit;
};

class FailingCreationForm : public tk::TForm {
 public:
  FailingCreationForm() : TForm({.caption = "Failing", .bounds = {0, 0, 300, 200}}) {
    OnCreate = [this] {
      reached_before_error = true;
      throw files::FileError("File not found", 2);
    };
  }
  bool reached_before_error = false;
};

// Types characters the way a keyboard layout delivers them, one key each.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

// A click on a check box's square, which takes it whatever the font of its
// letter; the middle of the box may lie beyond a short caption.
void ClickCheckBox(QWidget* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
  QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
}

QSize LabelSize(const tk::TLabel& label) { return tk::qt::WidgetOf(&label)->size(); }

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

  void error_box_text_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("letter") << QByteArray("File not found") << QByteArray("File not found.");
    QTest::newRow("full stop") << QByteArray("Done.") << QByteArray("Done.");
    QTest::newRow("digit") << QByteArray("I/O error 1117") << QByteArray("I/O error 1117.");
    QTest::newRow("colon") << QByteArray("Note:") << QByteArray("Note:.");
    QTest::newRow("question mark") << QByteArray("Why?") << QByteArray("Why?.");
    QTest::newRow("parenthesis") << QByteArray("(x)") << QByteArray("(x)");
    QTest::newRow("blank") << QByteArray("x ") << QByteArray("x ");
    QTest::newRow("exclamation") << QByteArray("x!") << QByteArray("x!");
    QTest::newRow("comma") << QByteArray("x,") << QByteArray("x,");
    QTest::newRow("hyphen") << QByteArray("x-") << QByteArray("x-");
    QTest::newRow("slash") << QByteArray("x/") << QByteArray("x/.");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("cyrillic letter") << QByteArray(std::string("Ошибка"_cp1251).c_str())
                                     << QByteArray(std::string("Ошибка."_cp1251).c_str());
  }
  void error_box_text() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(tk::ErrorBoxText(message.toStdString())), shown);
  }

  void title_from_program_file_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("title");
    QTest::newRow("capitals") << "C:\\QUIZ\\QUIZ.EXE" << QByteArray("Quiz");
    QTest::newRow("two points") << "Test.final.exe" << QByteArray("Test");
    QTest::newRow("lower case host name") << "/usr/local/bin/quiz" << QByteArray("quiz");
    QTest::newRow("first keeps its case") << "/opt/qUIZ.bin" << QByteArray("quiz");
    QTest::newRow("mixed") << "/opt/MyQuiz" << QByteArray("Myquiz");
    QTest::newRow("cyrillic") << "/opt/ТЕСТ.exe" << QByteArray(std::string("Тест"_cp1251).c_str());
    QTest::newRow("no name") << "/opt/" << QByteArray("");
  }
  void title_from_program_file() {
    QFETCH(QString, path);
    QFETCH(QByteArray, title);
    QCOMPARE(QByteArray::fromStdString(tk::TitleFromProgramFile(path.toStdString())), title);
  }

  void error_in_handler_is_shown_and_the_loop_goes_on() {
    SampleForm*& form = Slot<SampleForm>();
    app_->CreateForm(form);
    int steps = 0;
    form->Button->OnClick = [&] {
      ++steps;
      throw files::FileError("File not found", 2);
    };
    QTest::mouseClick(tk::qt::WidgetOf(form->Button), Qt::LeftButton);
    QTest::mouseClick(tk::qt::WidgetOf(form->Button), Qt::LeftButton);
    QCOMPARE(steps, 2);
    QCOMPARE(box_.shown.size(), std::size_t{2});
    QCOMPARE(QByteArray::fromStdString(box_.shown[0].caption), QByteArray::fromStdString(app_->Title()));
    QCOMPARE(QByteArray::fromStdString(box_.shown[0].text), QByteArray("File not found."));
  }

  void error_of_unknown_kind_shows_empty_text() {
    SampleForm*& form = Slot<SampleForm>();
    app_->CreateForm(form);
    form->Box->OnClick = [] { throw 42; };
    ClickCheckBox(tk::qt::WidgetOf(form->Box));
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(QByteArray::fromStdString(box_.shown[0].text), QByteArray(""));
  }

  void error_in_creation_handler_still_creates_the_main_window() {
    FailingCreationForm*& failing = Slot<FailingCreationForm>();
    SecondForm*& second = Slot<SecondForm>();
    app_->CreateForm(failing);
    app_->CreateForm(second);
    QVERIFY(failing->reached_before_error);
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(box_.shown[0].windows_on_screen, 0);
    QCOMPARE(app_->MainForm(), static_cast<tk::TForm*>(failing));
    QCOMPARE(app_->Forms().size(), std::size_t{2});
  }

  void focus_returns_after_the_error_box() {
    SampleForm*& form = Slot<SampleForm>();
    app_->CreateForm(form);
    app_->Start(std::nullopt);
    QVERIFY(QTest::qWaitForWindowActive(tk::qt::WindowOf(form)));
    tk::qt::WidgetOf(form->Edit)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), tk::qt::WidgetOf(form->Edit));
    struct StealingBox : tk::ErrorBox {
      QWidget* thief;
      void Show(const std::string&, const std::string&) override { thief->setFocus(); }
    } stealing;
    stealing.thief = tk::qt::WidgetOf(form->Memo);
    app_->SetErrorBox(&stealing);
    app_->ShowError("x");
    QCOMPARE(QApplication::focusWidget(), tk::qt::WidgetOf(form->Edit));
  }

  void show_and_close_of_a_secondary_window() {
    SampleForm*& main = Slot<SampleForm>();
    SecondForm*& second = Slot<SecondForm>();
    app_->CreateForm(main);
    app_->CreateForm(second);
    app_->Start(std::nullopt);
    QVERIFY(tk::qt::WindowOf(main)->isMaximized());
    QVERIFY(!second->Visible());

    second->Show();
    QVERIFY(second->Visible());
    QVERIFY(tk::qt::WindowOf(second)->isMaximized());
    second->Edit->SetText("kept");
    tk::qt::WindowOf(second)->showNormal();
    second->Close();
    QVERIFY(!second->Visible());
    QVERIFY(main->Visible());

    second->Show();
    QVERIFY(second->Visible());
    QVERIFY(!tk::qt::WindowOf(second)->isMaximized());
    QCOMPARE(second->Edit->Text(), std::string("kept"));

    tk::qt::WindowOf(second)->close();  // the close box
    QVERIFY(!second->Visible());
  }

  void closing_the_main_window_ends_the_loop_with_0() {
    SampleForm*& main = Slot<SampleForm>();
    SecondForm*& second = Slot<SecondForm>();
    app_->CreateForm(main);
    app_->CreateForm(second);
    app_->Start(std::nullopt);
    second->Show();
    bool still_open_after_close = false;
    main->Button->OnClick = [&] {
      main->Close();
      still_open_after_close = main->Visible();
    };
    QTimer::singleShot(0, [&] { QTest::mouseClick(tk::qt::WidgetOf(main->Button), Qt::LeftButton); });
    QCOMPARE(app_->Run(), 0);
    QVERIFY(still_open_after_close);
    QVERIFY(app_->Forms().empty());
  }

  void close_box_of_the_main_window_ends_the_loop() {
    SampleForm*& main = Slot<SampleForm>();
    app_->CreateForm(main);
    app_->Start(std::nullopt);
    QTimer::singleShot(0, [&] { tk::qt::WindowOf(main)->close(); });
    QCOMPARE(app_->Run(), 0);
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

  void label_sizes_itself_by_the_access_character_rule_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Caption"
                           << "Caption";
    QTest::newRow("access character") << "Ca&ption"
                                      << "Caption";
    QTest::newRow("double ampersand") << "A&&B"
                                      << "A&B";
    QTest::newRow("empty measures a blank") << ""
                                            << " ";
    QTest::newRow("long headline") << QString(60, QChar('W')) << QString(60, QChar('W'));
  }
  void label_sizes_itself_by_the_access_character_rule() {
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    SampleForm*& form = Slot<SampleForm>();
    app_->CreateForm(form);
    form->Label->SetCaption(caption.toStdString());
    QFontMetrics metrics(tk::qt::WidgetOf(form->Label)->font());
    QCOMPARE(LabelSize(*form->Label), QSize(metrics.horizontalAdvance(shown), metrics.height()));
    QCOMPARE(form->Label->Caption(), caption.toStdString());
  }

  void scroll_range_counts_visible_controls_only() {
    SampleForm*& form = Slot<SampleForm>();
    app_->CreateForm(form);
    QVERIFY(tk::qt::ClientAreaOf(form)->minimumWidth() < 900);
    form->FarButton->Show();
    QCOMPARE(tk::qt::ClientAreaOf(form)->minimumSize(), QSize(980, 725));
    tk::qt::WindowOf(form)->showNormal();
    tk::qt::WindowOf(form)->resize(400, 300);
    QTRY_VERIFY(tk::qt::ScrollerOf(form)->horizontalScrollBar()->isVisible());
    form->FarButton->Hide();
    QTRY_VERIFY(!tk::qt::ScrollerOf(form)->horizontalScrollBar()->isVisible());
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

  void check_box_reports_user_clicks_only() {
    SampleForm*& form = Slot<SampleForm>();
    app_->CreateForm(form);
    int clicks = 0;
    form->Box->OnClick = [&] { ++clicks; };
    form->Box->SetChecked(true);
    form->Box->SetChecked(false);
    QCOMPARE(clicks, 0);
    ClickCheckBox(tk::qt::WidgetOf(form->Box));
    QCOMPARE(clicks, 1);
    QVERIFY(form->Box->Checked());
    QTest::keyClick(tk::qt::WidgetOf(form->Box), Qt::Key_Space);
    QCOMPARE(clicks, 2);
    QVERIFY(!form->Box->Checked());
  }

  void focused_button_is_pressed_by_enter_and_space() {
    SampleForm*& form = Slot<SampleForm>();
    app_->CreateForm(form);
    int clicks = 0;
    form->Button->OnClick = [&] { ++clicks; };
    QTest::keyClick(tk::qt::WidgetOf(form->Button), Qt::Key_Return);
    QTest::keyClick(tk::qt::WidgetOf(form->Button), Qt::Key_Space);
    QCOMPARE(clicks, 2);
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
