// The test window and the result window on the toolkit: the answer boxes
// under the pupil's clicks, the Next and Start buttons, the hidden log, a
// whole test over the sample bank, the result labels read from the record,
// and the Exit button. Each test runs in a fresh folder as current directory.
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "files/journal_file.h"
#include "files/title_and_record.h"
#include "tests/support/recording_error_box.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_session.h"
#include "text/cp1251.h"
#include "toolkit/application.h"
#include "toolkit/qt/qt_access.h"
#include "ui/look.h"
#include "ui/startup.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit5.h"

using testing_support::HostName;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

std::string RecordBytes() { return ReadBytes(HostName(files::kRecordName)); }

void WriteRecord(std::string_view bytes) { WriteBytes(HostName(files::kRecordName), bytes); }

// The ticks on screen as "01000" for б alone.
QString TicksOnScreen() {
  QString ticks;
  for (int box = 0; box < 5; ++box) ticks += Form1->AnswerBox(box)->Checked() ? '1' : '0';
  return ticks;
}

// The same ticks as the test run holds them; a box change made by the program
// and reported as a click would make the two differ.
QString TicksOfTheRun() {
  QString ticks;
  for (int box = 0; box < 5; ++box) ticks += Form1->Run().BoxTicked(box) ? '1' : '0';
  return ticks;
}

// A left click where the control stands in its window, delivered through the
// window as the pointer would deliver it: the window decides which of its
// widgets is under the pointer, so a hidden control cannot be hit.
void ClickAtPlace(tk::TControl* control) {
  QWidget* widget = tk::qt::WidgetOf(control);
  QWidget* window = widget->window();
  QPoint place = widget->mapTo(window, QPoint(widget->width() / 2, widget->height() / 2));
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, place);
}

// A press of the Start or Next button, or a click on an answer box, the way
// the pupil does it.
void Press(tk::TControl* control) { QTest::mouseClick(tk::qt::WidgetOf(control), Qt::LeftButton); }

// Plays a row of the pupil's actions: S Start, N Next, 1..5 a click on box а..д.
void Play(const QString& actions) {
  for (QChar action : actions) {
    if (action == 'S') Press(Form1->BitBtn1);
    if (action == 'N') Press(Form1->BitBtn2);
    if (action >= '1' && action <= '5') Press(Form1->AnswerBox(action.digitValue() - 1));
  }
}

// The widgets that take the focus during one round of Tab presses.
QList<QWidget*> TabRound(QWidget* window) {
  QList<QWidget*> visited;
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    visited.append(QApplication::focusWidget());
  }
  return visited;
}

}  // namespace

class TestAndResultTest : public testing_support::WindowSession {
  Q_OBJECT

 private slots:
  void init() { BeginSession(); }
  void cleanup() { EndSession(); }

  void answer_boxes_follow_the_pupils_clicks_data() {
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<bool>("next_shown");
    QTest::newRow("as first shown: only д") << ""
                                            << "00001" << false;
    // Before Start there is no question to answer: the click ticks, Next stays away.
    QTest::newRow("б before Start") << "2"
                                    << "01000" << false;
    QTest::newRow("д unticked before Start") << "5"
                                             << "00000" << false;
    QTest::newRow("Start clears д") << "S"
                                    << "00000" << true;
    QTest::newRow("б before Start, then Start") << "2S"
                                                << "00000" << true;
    QTest::newRow("а then г") << "S14"
                              << "00010" << true;
    QTest::newRow("б then б again") << "S22"
                                    << "00000" << true;
    QTest::newRow("every box in turn") << "S12345"
                                       << "00001" << true;
    QTest::newRow("Next clears and hides") << "S3N"
                                           << "00000" << false;
    QTest::newRow("a click after Next") << "S3N2"
                                        << "01000" << true;
    QTest::newRow("tick and untick after Next") << "S3N22"
                                                << "00000" << true;
    QTest::newRow("Next without a tick") << "SN"
                                         << "00000" << false;
  }
  void answer_boxes_follow_the_pupils_clicks() {
    QFETCH(QString, actions);
    QFETCH(QString, ticks);
    QFETCH(bool, next_shown);
    CopySampleBank();
    CreateAndRegister();
    Play(actions);
    QVERIFY(box_.shown.empty());
    QCOMPARE(TicksOnScreen(), ticks);
    QCOMPARE(TicksOfTheRun(), ticks);
    QCOMPARE(Form1->BitBtn2->Visible(), next_shown);
  }

  void whole_test_over_the_sample_bank_records_the_result() {
    CopySampleBank();
    CreateAndRegister("Иванов"_cp1251, "Пётр"_cp1251);
    QVERIFY(Form1->Visible());
    QVERIFY(!Form1->BitBtn2->Visible());

    Press(Form1->BitBtn1);
    QVERIFY(!Form1->BitBtn1->Visible());
    QVERIFY(Form1->BitBtn2->Visible());
    QVERIFY(Form1->Memo1->Lines().at(0).starts_with("1. Какое устройство"_cp1251));
    QCOMPARE(Form1->Memo3->Lines().at(0), std::string("а) клавиатура"_cp1251));
    QCOMPARE(Form1->Memo3->Lines().at(4), std::string("д) микрофон"_cp1251));

    // г а в а в against the correct "габав": one wrong, four right.
    for (int box : {3, 0, 2, 0, 2}) {
      QVERIFY(!Form5->Visible());
      Press(Form1->AnswerBox(box));
      Press(Form1->BitBtn2);
      QVERIFY2(!Form1->BitBtn2->Visible(), "Next stays shown after its press");
      QVERIFY2(!tk::qt::WidgetOf(Form1->Memo2)->isVisible(), "the log came into view");
    }
    QVERIFY(box_.shown.empty());
    QCOMPARE(Form1->Run().Answers(), std::string("гавав"_cp1251));
    QCOMPARE(RecordBytes(), std::string("Иванов Пётр\r\n4\r\n80\r\n4\r\n"_cp1251));
    QVERIFY(Form5->Visible());
    QVERIFY(Form1->Visible());
    // The fifth press asks for a sixth question, which the bank does not have.
    QVERIFY(Form1->Memo1->Lines().empty());
    QVERIFY(Form1->Memo3->Lines().empty());
    QVERIFY(!Form5->Label6->Visible());

    Press(Form5->BitBtn1);
    QCOMPARE(Form5->Label6->Caption(), std::string("Иванов Пётр"_cp1251));
    QCOMPARE(Form5->Label7->Caption(), std::string("4"));
    QCOMPARE(Form5->Label8->Caption(), std::string("80"));
    QCOMPARE(Form5->Label9->Caption(), std::string("4"));
  }

  // The class typed on the welcome window reaches the class journal, which
  // has its row when the result window shows.
  void finished_test_appends_a_journal_row_with_the_class() {
    CopySampleBank();
    const std::string header = files::CsvRow(files::JournalHeader()) + "\r\n";
    WriteBytes(HostName(files::kJournalName), header);
    CreateAndRegister("Иванов"_cp1251, "Пётр"_cp1251, "7б"_cp1251);
    QString before = QDateTime::currentDateTime().toString("dd.MM.yyyy;hh:mm");
    Play("S");
    for (int box : {3, 0, 2, 0, 2}) Play(QString::number(box + 1) + "N");
    QString after = QDateTime::currentDateTime().toString("dd.MM.yyyy;hh:mm");
    QVERIFY(box_.shown.empty());
    QVERIFY(Form5->Visible());

    std::string journal = ReadBytes(HostName(files::kJournalName));
    const std::string rest = cp1251::FromUtf8(";Иванов Пётр;7б;4;80;4;гавав\r\n");
    QVERIFY2(
        journal == header + before.toStdString() + rest || journal == header + after.toStdString() + rest,
        journal.c_str());
  }

  // A journal that cannot be written to is an error box like any file's; the
  // record has its lines all the same.
  void unwritable_journal_is_shown_and_the_record_is_whole() {
    CopySampleBank();
    WriteBytes(HostName(files::kJournalName), "");
    testing_support::MakeReadOnly(HostName(files::kJournalName));
    CreateAndRegister("Иванов"_cp1251, "Пётр"_cp1251, "7б"_cp1251);
    Play("S1N1N1N1N1N");
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(box_.shown[0].text, std::string("File access denied."));
    QCOMPARE(RecordBytes(), std::string("Иванов Пётр\r\n2\r\n40\r\n2\r\n"_cp1251));
    QCOMPARE(ReadBytes(HostName(files::kJournalName)), std::string());
  }

  void log_is_written_but_never_shown() {
    CopySampleBank();
    CreateAndRegister();
    Play("S1N2N");
    Form1->Close();
    Form1->Show();
    Play("3N4N5N");
    const auto log = Form1->Memo2->Lines();
    QVERIFY(std::find(log.begin(), log.end(), "** абвгд"_cp1251) != log.end());
    QVERIFY(tk::qt::WindowOf(Form1)->isVisible());
    QVERIFY(!Form1->Memo2->Visible());
    QVERIFY(!tk::qt::WidgetOf(Form1->Memo2)->isVisible());
  }

  // Clicks at the buttons' places reach them only while they are shown; the
  // clicks on shown buttons prove that a click at the place does press.
  void hidden_buttons_cannot_be_clicked() {
    CopySampleBank();
    CreateAndRegister();
    FitTestWindowToTheScreen();
    ClickAtPlace(Form1->BitBtn2);
    QCOMPARE(Form1->Run().QuestionCounter(), 0);
    QVERIFY(Form1->Run().Answers().empty());

    ClickAtPlace(Form1->BitBtn1);
    QVERIFY(!Form1->BitBtn1->Visible());
    QVERIFY(!Form1->Memo1->Lines().empty());
    ClickAtPlace(Form1->BitBtn2);
    QCOMPARE(Form1->Run().QuestionCounter(), 1);

    // Both are hidden now: a Next press would count, a Start would reset.
    ClickAtPlace(Form1->BitBtn2);
    ClickAtPlace(Form1->BitBtn1);
    QCOMPARE(Form1->Run().QuestionCounter(), 1);
  }

  void hidden_button_is_skipped_by_the_keyboard() {
    CopySampleBank();
    CreateAndRegister();
    QWidget* window = tk::qt::WindowOf(Form1);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget* start = tk::qt::WidgetOf(Form1->BitBtn1);
    QWidget* next = tk::qt::WidgetOf(Form1->BitBtn2);

    QList<QWidget*> before = TabRound(window);
    QVERIFY(before.contains(start));
    QVERIFY(!before.contains(next));

    start->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    QVERIFY(!Form1->BitBtn1->Visible());
    QList<QWidget*> after = TabRound(window);
    QVERIFY(after.contains(next));
    QVERIFY(!after.contains(start));

    // Enter on the shown Next presses it; the button hides, and the same key
    // on the widget that takes the focus next presses nothing.
    next->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    QCOMPARE(Form1->Run().QuestionCounter(), 1);
    QVERIFY(QApplication::focusWidget() != next);
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    QCOMPARE(Form1->Run().QuestionCounter(), 1);
  }

  void result_labels_show_the_first_four_lines_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("two lines") << QByteArray("Petrov Ivan\r\n3\r\n") << QStringList{"Petrov Ivan", "3"};
    QTest::newRow("four lines") << QByteArray("Petrov Ivan\r\n5\r\n100\r\n5\r\n")
                                << QStringList{"Petrov Ivan", "5", "100", "5"};
    QTest::newRow("six lines") << QByteArray("A B\r\n1\r\n20\r\n2\r\n4\r\n80\r\n")
                               << QStringList{"A B", "1", "20", "2"};
    QTest::newRow("blank pupil line")
        << QByteArray(" \r\n0\r\n0\r\n2\r\n") << QStringList{" ", "0", "0", "2"};
    QTest::newRow("long percentage") << QByteArray("A B\r\n5\r\n123456789012\r\n5\r\n")
                                     << QStringList{"A B", "5", "123456789012", "5"};
  }
  void result_labels_show_the_first_four_lines() {
    QFETCH(QByteArray, record);
    QFETCH(QStringList, shown);
    Create();
    WriteRecord(record.toStdString());
    Form5->Show();
    Press(Form5->BitBtn1);
    QVERIFY(box_.shown.empty());
    tk::TLabel* const labels[] = {Form5->Label6, Form5->Label7, Form5->Label8, Form5->Label9};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(labels[i]->Visible(), i < shown.size());
      if (i < shown.size()) QCOMPARE(QString::fromStdString(labels[i]->Caption()), shown[i]);
    }
    // The values grow to the right of fixed places; the percent sign never moves.
    QCOMPARE(Form5->Label8->BoundsRect().left, 600);
    QCOMPARE(Form5->Label4->BoundsRect().left, 680);
  }

  void shortened_record_keeps_the_labels_of_the_lost_lines() {
    Create();
    Form5->Show();
    WriteRecord("A B\r\n4\r\n80\r\n4\r\n");
    Press(Form5->BitBtn1);
    WriteRecord("C D\r\n1\r\n");
    Press(Form5->BitBtn1);
    QCOMPARE(Form5->Label6->Caption(), std::string("C D"));
    QCOMPARE(Form5->Label7->Caption(), std::string("1"));
    QCOMPARE(Form5->Label8->Caption(), std::string("80"));
    QCOMPARE(Form5->Label9->Caption(), std::string("4"));
    QVERIFY(Form5->Label8->Visible() && Form5->Label9->Visible());
  }

  void missing_record_is_an_error_and_leaves_the_labels() {
    Create();
    Form5->Show();
    Press(Form5->BitBtn1);
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QVERIFY(!Form5->Label6->Visible());

    WriteRecord("A B\r\n4\r\n80\r\n4\r\n");
    Press(Form5->BitBtn1);
    QVERIFY(std::filesystem::remove(HostName(files::kRecordName)));
    Press(Form5->BitBtn1);
    QCOMPARE(box_.shown.size(), std::size_t{2});
    for (const auto& shown : box_.shown) {
      QCOMPARE(shown.text, std::string("File not found."));
      QCOMPARE(shown.caption, app_->Title());
    }
    QCOMPARE(Form5->Label6->Caption(), std::string("A B"));
    QCOMPARE(Form5->Label9->Caption(), std::string("4"));
    QVERIFY(Form5->Label6->Visible() && Form5->Label9->Visible());

    // The window stays usable: a later press tries again.
    WriteRecord("E F\r\n");
    Press(Form5->BitBtn1);
    QCOMPARE(box_.shown.size(), std::size_t{2});
    QCOMPARE(Form5->Label6->Caption(), std::string("E F"));
  }

  void exit_hides_the_test_window_and_ends_the_loop_with_0() {
    CopySampleBank();
    CreateAndRegister("A", "B");
    app_->Start(std::nullopt);
    Play("S1N1N1N1N1N");
    QVERIFY(Form5->Visible());
    bool test_window_hidden = false;
    bool welcome_still_open = false;
    QTimer::singleShot(0, [&] {
      Press(Form5->BitBtn2);
      test_window_hidden = !Form1->Visible();
      welcome_still_open = Form2->Visible();
    });
    QCOMPARE(app_->Run(), 0);
    QVERIFY(test_window_hidden);
    // The welcome window goes with the end of the loop, not at once.
    QVERIFY(welcome_still_open);
    QVERIFY(app_->Forms().empty());
    QCOMPARE(RecordBytes(), std::string("A B\r\n2\r\n40\r\n2\r\n"));
  }

 private:
  // There is no title file here: its error at creation is not looked at.
  void Create() {
    WindowSession::Create();
    box_.shown.clear();
  }

  // Registration through the welcome window opens the test window.
  void CreateAndRegister(std::string_view surname = "A", std::string_view first_name = "B",
                         std::string_view class_name = "") {
    Create();
    Form2->Edit1->SetText(surname);
    Form2->Edit2->SetText(first_name);
    Form2->Edit3->SetText(class_name);
    Press(Form2->BitBtn2);
    QVERIFY(box_.shown.empty());
  }

  static void CopySampleBank() { QVERIFY(QFile::copy(QUIZ_SAMPLE_BANK, "Chapter1.txt")); }

  // The offscreen screen is smaller than the layout: give the window the
  // client area of a maximised window on a 1024 x 768 screen, so that every
  // control is in view.
  static void FitTestWindowToTheScreen() {
    tk::qt::WindowOf(Form1)->resize(1024, 749);
    QVERIFY(QTest::qWaitForWindowExposed(tk::qt::WindowOf(Form1)));
  }
};

QTEST_MAIN(TestAndResultTest)
#include "test_and_result_test.moc"
