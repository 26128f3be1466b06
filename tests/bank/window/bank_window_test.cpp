// The bank window offscreen: its layout and look, the report it shows for
// each kind of file, the keyboard, converting for the lesson, and where its
// file comes from (argument, default, dialog, drop). Each test runs in a
// fresh folder as current directory, with a recording error box and a
// scripted open dialog.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QtTest>
#include <deque>
#include <memory>
#include <optional>

#include "bank/window/bank_form.h"
#include "tests/support/recording_error_box.h"
#include "tests/support/temp_folder.h"
#include "text/cp1251.h"
#include "toolkit/application.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/qt_access.h"
#include "ui/look.h"

using testing_support::FileExists;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// The open dialog as a teacher answers it: the next answer each time.
class ScriptedPicker : public tk::FilePicker {
 public:
  std::optional<std::string> Pick(std::string_view,
                                  const std::vector<tk::backend::FileFilter>& filters) override {
    ++asked;
    offered = filters.size();
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<std::optional<std::string>> answers;
  int asked = 0;
  std::size_t offered = 0;
};

std::string Sample() { return ReadBytes(QUIZ_SAMPLE_BANK); }

// The sample as an editor on Linux saves it: UTF-8, LF line ends.
std::string SampleInUtf8() {
  std::string utf8 = cp1251::ToUtf8(Sample()).value();
  std::erase(utf8, '\r');
  return utf8;
}

QStringList Lines(const tk::TMemo* memo) {
  QStringList lines;
  for (const auto& line : memo->Lines()) lines.append(tk::qt::ToQt(line));
  return lines;
}

bool HasLine(const tk::TMemo* memo, const QString& wanted) { return Lines(memo).contains(wanted); }

QPushButton* Button(const tk::TBitBtn* button) { return static_cast<QPushButton*>(tk::qt::WidgetOf(button)); }

}  // namespace

class BankWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    folder_.emplace();
    box_.shown.clear();
    app_ = std::make_unique<tk::Application>(ui::kApplicationIcon);
    app_->SetErrorBox(&box_);
    app_->SetFilePicker(&picker_);
    picker_ = ScriptedPicker{};
    app_->CreateForm(BankForm);
    app_->Start(std::nullopt);
  }
  void cleanup() {
    app_.reset();
    folder_.reset();
  }

  // Within a 1024 x 768 screen with room for a task bar; every control
  // inside the client area; the quiz's colours and the buttons' access keys.
  void layout_fits_a_small_screen_in_the_quizs_look() {
    QWidget* window = tk::qt::WindowOf(BankForm);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->isMaximized());
    QRect client = window->rect();
    QVERIFY(client.width() + 8 <= 1024 && client.height() + 27 <= 768 - 40);
    for (const tk::TControl* control : std::initializer_list<const tk::TControl*>{
             BankForm->Label1, BankForm->Label2, BankForm->Memo1, BankForm->Label3, BankForm->BitBtn1,
             BankForm->BitBtn2, BankForm->BitBtn3}) {
      QVERIFY2(client.contains(tk::qt::WidgetOf(control)->geometry()),
               qPrintable(QString("control at %1,%2 size %3x%4 outside the window")
                              .arg(control->BoundsRect().left)
                              .arg(control->BoundsRect().top)
                              .arg(control->BoundsRect().width)
                              .arg(control->BoundsRect().height)));
    }
    QCOMPARE(window->palette().color(QPalette::Window), tk::qt::ToQColor(ui::kPaleGreen));
    QCOMPARE(window->windowTitle(), QString("Проверка банка вопросов"));
    QCOMPARE(Button(BankForm->BitBtn1)->text(), QString("&Открыть..."));
    QCOMPARE(Button(BankForm->BitBtn2)->text(), QString("&Преобразовать"));
    QCOMPARE(Button(BankForm->BitBtn3)->text(), QString("&Закрыть"));
    QCOMPARE(Button(BankForm->BitBtn1)->palette().color(QPalette::ButtonText), tk::qt::ToQColor(ui::kTeal));
    auto* report = static_cast<QPlainTextEdit*>(tk::qt::WidgetOf(BankForm->Memo1));
    QVERIFY(report->isReadOnly());
    QCOMPARE(report->font().family(), QString("Liberation Mono"));
  }

  // What the window shows is quiz-bank check's report; the button converts
  // only what would change.
  void report_and_button_for_each_kind_of_file_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("convertible");
    QByteArray sample = QByteArray::fromStdString(Sample());
    QStringList first_question{"Вопрос 1 (верным тест считает ответ г)",
                               "     5 | г) принтер   <- верный ответ г"};
    QTest::newRow("the lesson's bank, ready")
        << "Chapter1.txt" << sample
        << first_question + QStringList{"Ошибок: 0, предупреждений: 0. Файл готов к уроку."} << false;
    QTest::newRow("a ready bank under another name") << "запасной.txt" << sample << first_question << true;
    QTest::newRow("a bank saved in UTF-8") << "bank-utf8.txt" << QByteArray::fromStdString(SampleInUtf8())
                                           << QStringList{"Кодировка: UTF-8; строк: 35"} << true;
    QTest::newRow("the lesson's bank with LF line ends")
        << "Chapter1.txt" << sample.replace("\r\n", "\n") << first_question << true;
    QTest::newRow("a title file, ready")
        << "Имя.txt" << QByteArray("\xD2\xE5\xF1\xF2\r\n")
        << QStringList{"Ошибок: 0, предупреждений: 0. Файл готов к уроку."} << false;
    QTest::newRow("not text") << "Chapter1.txt" << QByteArray("1\0002\0003", 5) << QStringList{} << false;
  }
  void report_and_button_for_each_kind_of_file() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(bool, convertible);
    WriteBytes(name.toStdString(), bytes.toStdString());
    app_->Dispatch([&] { BankForm->Open(name.toStdString()); });
    QVERIFY(box_.shown.empty());
    QCOMPARE(BankForm->Label2->Caption(), tk::qt::FromQt("Файл: " + name));
    for (const QString& line : lines)
      QVERIFY2(HasLine(BankForm->Memo1, line), qPrintable(Lines(BankForm->Memo1).join('\n')));
    QVERIFY(Lines(BankForm->Memo1).size() > 3);
    QCOMPARE(BankForm->BitBtn2->Enabled(), convertible);
    // A disabled button looks it: its caption is not in the teal of the others.
    QCOMPARE(Button(BankForm->BitBtn2)->palette().color(QPalette::Disabled, QPalette::ButtonText) ==
                 tk::qt::ToQColor(ui::kTeal),
             false);
  }

  // A bank in UTF-8 beside which the button writes Chapter1.txt in
  // Windows-1251, the teacher's file untouched, and shows the new report.
  void converting_writes_the_lessons_bank_beside_the_file() {
    QDir().mkdir("урок");
    WriteBytes("урок/bank-utf8.txt", SampleInUtf8());
    app_->Dispatch([] { BankForm->Open("урок/bank-utf8.txt"); });
    QVERIFY(BankForm->BitBtn2->Enabled());
    QTest::mouseClick(Button(BankForm->BitBtn2), Qt::LeftButton);
    QVERIFY(box_.shown.empty());
    QCOMPARE(ReadBytes("урок/Chapter1.txt"), Sample());
    QCOMPARE(ReadBytes("урок/bank-utf8.txt"), SampleInUtf8());
    QVERIFY(!FileExists("Chapter1.txt"));
    QCOMPARE(BankForm->File(), std::string("урок/Chapter1.txt"));
    QStringList shown = Lines(BankForm->Memo1);
    QCOMPARE(shown.value(0), QString("Прочитан урок/bank-utf8.txt (UTF-8), записан урок/Chapter1.txt "
                                     "(Windows-1251, строки кончаются CR LF)."));
    QVERIFY(shown.contains("Кодировка: Windows-1251; строк: 35"));
    QVERIFY(shown.contains("Ошибок: 0, предупреждений: 0. Файл готов к уроку."));
    QVERIFY(!BankForm->BitBtn2->Enabled());
  }

  // The lesson's file found as the quiz finds it, in any letter case.
  void converting_replaces_the_lessons_bank_in_its_own_letter_case() {
    WriteBytes("chapter1.TXT", "old\r\n");
    WriteBytes("bank-utf8.txt", SampleInUtf8());
    app_->Dispatch([] { BankForm->Open("bank-utf8.txt"); });
    QTest::mouseClick(Button(BankForm->BitBtn2), Qt::LeftButton);
    QCOMPARE(ReadBytes("chapter1.TXT"), Sample());
    QVERIFY(!FileExists("Chapter1.txt"));
  }

  void converting_a_title_file_in_utf8_keeps_its_name() {
    WriteBytes("Имя.txt", "Тест\n");
    app_->Dispatch([] { BankForm->Open("Имя.txt"); });
    QVERIFY(BankForm->BitBtn2->Enabled());
    QTest::mouseClick(Button(BankForm->BitBtn2), Qt::LeftButton);
    QCOMPARE(ReadBytes("Имя.txt"), std::string("\xD2\xE5\xF1\xF2\r\n"));
    QVERIFY(HasLine(BankForm->Memo1, "Ошибок: 0, предупреждений: 0. Файл готов к уроку."));
  }

  // A character without a Windows-1251 form: nothing written, and the
  // window says where it is.
  void a_text_that_does_not_convert_writes_nothing() {
    WriteBytes("bank-utf8.txt", "1. Вопрос ☺:\nа) да\n");
    app_->Dispatch([] { BankForm->Open("bank-utf8.txt"); });
    QTest::mouseClick(Button(BankForm->BitBtn2), Qt::LeftButton);
    QVERIFY(!FileExists("Chapter1.txt"));
    QStringList shown = Lines(BankForm->Memo1);
    QVERIFY2(shown.value(0).contains("строка 1, столбец 11") && shown.value(0).contains("нет в Windows-1251"),
             qPrintable(shown.join('\n')));
    QVERIFY2(shown.contains("Ничего не записано."), qPrintable(shown.join(QChar(0x0A))));
  }

  // Tab visits the report and the three buttons, a disabled one skipped;
  // Enter presses the focused button; each button has an access key.
  void every_action_is_reached_from_the_keyboard_data() {
    QTest::addColumn<bool>("convertible");
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("nothing to convert") << false << QStringList{"report", "open", "close"};
    QTest::newRow("a bank to convert") << true << QStringList{"report", "open", "convert", "close"};
  }
  void every_action_is_reached_from_the_keyboard() {
    QFETCH(bool, convertible);
    QFETCH(QStringList, cycle);
    WriteBytes(convertible ? "bank-utf8.txt" : "Chapter1.txt", convertible ? SampleInUtf8() : Sample());
    app_->Dispatch([&] { BankForm->Open(convertible ? "bank-utf8.txt" : "Chapter1.txt"); });
    QWidget* top = tk::qt::WindowOf(BankForm);
    QVERIFY(QTest::qWaitForWindowActive(top));
    std::map<QWidget*, QString> names = {{tk::qt::WidgetOf(BankForm->Memo1), "report"},
                                         {tk::qt::WidgetOf(BankForm->BitBtn1), "open"},
                                         {tk::qt::WidgetOf(BankForm->BitBtn2), "convert"},
                                         {tk::qt::WidgetOf(BankForm->BitBtn3), "close"}};
    auto focused = [&] {
      return names.count(QApplication::focusWidget()) ? names[QApplication::focusWidget()] : "<other>";
    };
    tk::qt::WidgetOf(BankForm->Memo1)->setFocus();
    QStringList visited{focused()};
    for (int i = 0; i < cycle.size(); ++i) {
      QTest::keyClick(top->windowHandle(), Qt::Key_Tab);
      visited.append(focused());
    }
    QCOMPARE(visited, cycle + QStringList{cycle.front()});

    // Enter on "Открыть..." asks for a file, on "Преобразовать" converts.
    auto press = [&](tk::TBitBtn* button) {
      tk::qt::WidgetOf(button)->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    press(BankForm->BitBtn1);
    QCOMPARE(picker_.asked, 1);
    QCOMPARE(picker_.offered, std::size_t{2});
    if (convertible) {
      press(BankForm->BitBtn2);
      QCOMPARE(ReadBytes("Chapter1.txt"), Sample());
      QCOMPARE(BankForm->File(), std::string("Chapter1.txt"));
    }
    // Each button's access key is its underlined first letter.
    QCOMPARE(Button(BankForm->BitBtn1)->shortcut(), QKeySequence(Qt::ALT | Qt::Key(0x041E)));
    QCOMPARE(Button(BankForm->BitBtn2)->shortcut(), QKeySequence(Qt::ALT | Qt::Key(0x041F)));
    QCOMPARE(Button(BankForm->BitBtn3)->shortcut(), QKeySequence(Qt::ALT | Qt::Key(0x0417)));
  }

  // With no file named: the lesson's bank of the current folder, found as
  // the quiz finds it; without one, the open dialog.
  void default_file_or_the_dialog_data() {
    QTest::addColumn<QString>("present");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("opened");
    QTest::newRow("Chapter1.txt") << "Chapter1.txt" << false << 0 << "Chapter1.txt";
    QTest::newRow("in other letters") << "CHAPTER1.txt" << false << 0 << "CHAPTER1.txt";
    QTest::newRow("none: the dialog, answered") << "" << true << 1 << "picked.txt";
    QTest::newRow("none: the dialog, cancelled") << "" << false << 1 << "";
  }
  void default_file_or_the_dialog() {
    QFETCH(QString, present);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    QFETCH(QString, opened);
    if (!present.isEmpty()) WriteBytes(present.toStdString(), Sample());
    WriteBytes("picked.txt", Sample());
    if (answer) picker_.answers.emplace_back("picked.txt");
    app_->Dispatch([] { BankForm->OpenDefault(); });
    QCOMPARE(picker_.asked, asked);
    QCOMPARE(QString::fromStdString(BankForm->File()), opened);
    QVERIFY(box_.shown.empty());
    QCOMPARE(HasLine(BankForm->Memo1, "Вопрос 1 (верным тест считает ответ г)"), !opened.isEmpty());
    QVERIFY(!BankForm->BitBtn2->Enabled() || opened == "picked.txt");
  }

  void a_file_dropped_onto_the_window_is_opened() {
    WriteBytes("bank-utf8.txt", SampleInUtf8());
    QString path = QDir::current().absoluteFilePath("bank-utf8.txt");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QWidget* window = tk::qt::WindowOf(BankForm);
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    QCOMPARE(QString::fromStdString(BankForm->File()), path);
    QVERIFY(HasLine(BankForm->Memo1, "Кодировка: UTF-8; строк: 35"));
    QVERIFY(BankForm->BitBtn2->Enabled());
  }

  // A file that cannot be read: the window names it and the error box says
  // why, as the quiz's own message.
  void an_unreadable_file_goes_to_the_error_box() {
    WriteBytes("bank-utf8.txt", SampleInUtf8());
    app_->Dispatch([] { BankForm->Open("bank-utf8.txt"); });
    app_->Dispatch([] { BankForm->Open("нет.txt"); });
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(box_.shown[0].text, std::string("File not found."));
    QCOMPARE(BankForm->Label2->Caption(), std::string("Файл: нет.txt"_cp1251));
    QVERIFY(BankForm->Memo1->Lines().empty());
    QVERIFY(!BankForm->BitBtn2->Enabled());
  }

 private:
  std::optional<testing_support::TempFolder> folder_;
  std::unique_ptr<tk::Application> app_;
  testing_support::RecordingErrorBox box_;
  ScriptedPicker picker_;
};

QTEST_MAIN(BankWindowTest)
#include "bank_window_test.moc"
