// Faults met through the whole program: all five windows on real files in a
// fresh folder, with the error box recorded instead of shown. For each fault:
// the message the pupil sees, the state the windows are left in, that the
// program carries on once the cause is gone, and that no byte already on disk
// was lost. The whole road from registration to Exit is here too, so that a
// sanitizer build runs one complete session with its failures.
#include <sys/resource.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/question_bank.h"
#include "files/title_and_record.h"
#include "tests/support/recording_error_box.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_files.h"
#include "tests/support/window_session.h"
#include "text/cp1251.h"
#include "toolkit/application.h"
#include "toolkit/qt/qt_access.h"
#include "ui/look.h"
#include "ui/startup.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "ui/unit4.h"
#include "ui/unit5.h"

using testing_support::Bytes;
using testing_support::FileBytes;
using testing_support::HostFileName;
using testing_support::PutFile;

namespace {

using Lines = std::vector<std::string>;

Lines L(std::initializer_list<std::string_view> lines) { return Lines(lines.begin(), lines.end()); }

// Every ordinary file of the current folder with its bytes.
QMap<QString, QByteArray> Disk() {
  QMap<QString, QByteArray> disk;
  for (const QString& name : QDir().entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
    disk[name] = FileBytes(name);
  }
  return disk;
}

QByteArray SampleBank() { return FileBytes(QStringLiteral(QUIZ_DATA_DIR "/Chapter1.txt")); }

const QByteArray kPupilLine = Bytes("Иванов Пётр\r\n"_cp1251);
// The answers given on the whole road: four right of five.
constexpr std::string_view kAnswers = "габгв"_cp1251;
const QByteArray kFullRecord = kPupilLine + "4\r\n80\r\n4\r\n";
constexpr std::string_view kLastScoringLine = "Ваша оценка: 4"_cp1251;

// What stands in the record's way at registration, and at the finishing step.
enum class Cause { kFolder, kSecondCopy, kReadOnly, kDeleted, kDiskFull };

}  // namespace

class FaultsTest : public testing_support::WindowSession {
  Q_OBJECT

 private slots:
  void init() {
    BeginSession();
    QVERIFY(PutFile(files::kBankName, SampleBank()));
    QVERIFY(PutFile(files::kTitleName, Bytes("Тест по информатике\r\n"_cp1251)));
    Create();
    app_->Start(std::nullopt);
    QVERIFY(box_.shown.empty());
  }

  void cleanup() {
    ReleaseHolder();
    EndSession();
  }

  void whole_road_from_registration_to_exit() {
    QVERIFY(Register());
    QVERIFY(Press(Form1->BitBtn1));
    QVERIFY(AnswerAll(kAnswers));
    QVERIFY(box_.shown.empty());
    QVERIFY(Form5->Visible());
    QCOMPARE(FileBytes(HostFileName(files::kRecordName)), kFullRecord);
    QVERIFY(Press(Form5->BitBtn1));
    QCOMPARE(ResultTexts(), L({"Иванов Пётр"_cp1251, "4", "80", "4"}));

    QVERIFY(Press(Form5->BitBtn2));
    QVERIFY(!Form1->Visible());
    QVERIFY(box_.shown.empty());
    // Closing the main window has asked the event loop to end.
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), 0);
    QCOMPARE(FileBytes(HostFileName(files::kRecordName)), kFullRecord);
  }

  void bank_missing_at_start_leaves_start_for_another_try() {
    QVERIFY(Register());
    auto before = Disk();
    QVERIFY(QFile::remove(HostFileName(files::kBankName)));
    before.remove(HostFileName(files::kBankName));

    QVERIFY(Press(Form1->BitBtn1));
    QVERIFY(ShownOnce("File not found."));
    QVERIFY(Form1->BitBtn1->Visible());
    // No Next in a test whose Start failed, whatever box is clicked.
    QVERIFY(!Form1->BitBtn2->Visible());
    QVERIFY(NoBoxTicked());
    QTest::mouseClick(tk::qt::WidgetOf(Form1->AnswerBox(0)), Qt::LeftButton);
    QVERIFY(!Form1->BitBtn2->Visible());
    QTest::mouseClick(tk::qt::WidgetOf(Form1->AnswerBox(0)), Qt::LeftButton);
    QVERIFY(Form1->Memo1->Lines().empty() && Form1->Memo3->Lines().empty() && Form1->Memo2->Lines().empty());
    QVERIFY(Form1->Visible() && !Form5->Visible());
    QCOMPARE(Disk(), before);

    QVERIFY(PutFile(files::kBankName, SampleBank()));
    QVERIFY(Press(Form1->BitBtn1));
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QVERIFY(!Form1->BitBtn1->Visible());
    QVERIFY(Form1->Memo1->Lines().at(0).starts_with("1. "));
  }

  // The press that could not read its question keeps its letter; the next
  // press reads that question again and records no letter of its own, so a
  // box ticked blind meanwhile counts for nothing.
  void bank_missing_at_a_next_press_is_read_again_at_the_next() {
    QVERIFY(Register());
    QVERIFY(Press(Form1->BitBtn1));
    QVERIFY(AnswerAll(kAnswers.substr(0, 1)));
    auto before = Disk();
    QVERIFY(QFile::remove(HostFileName(files::kBankName)));
    before.remove(HostFileName(files::kBankName));

    QVERIFY(AnswerAll(kAnswers.substr(1, 1)));
    QVERIFY(ShownOnce("File not found."));
    QCOMPARE(Form1->Run().QuestionCounter(), 2);
    QCOMPARE(Form1->Run().Answers(), std::string(kAnswers.substr(0, 2)));
    QVERIFY(Form1->BitBtn2->Visible());
    QVERIFY(!Form1->BitBtn1->Visible());
    QVERIFY(NoBoxTicked());
    QVERIFY(Form1->Memo1->Lines().empty() && Form1->Memo3->Lines().empty());
    QCOMPARE(Form1->Memo2->Lines().back(), "** " + std::string(kAnswers.substr(0, 2)));
    QCOMPARE(Disk(), before);

    QVERIFY(PutFile(files::kBankName, SampleBank()));
    QVERIFY(AnswerAll("д"_cp1251));
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QVERIFY(Form1->Memo1->Lines().at(0).starts_with("3. "));
    QVERIFY(!Form1->Memo3->Lines().empty());
    QCOMPARE(Form1->Run().Answers(), std::string(kAnswers.substr(0, 2)));
    QVERIFY(NoBoxTicked());
    QVERIFY(!Form1->BitBtn2->Visible());

    QVERIFY(AnswerAll(kAnswers.substr(2)));
    QVERIFY(Form5->Visible());
    QCOMPARE(FileBytes(HostFileName(files::kRecordName)), kFullRecord);
  }

  // The result is recorded before the bank is scanned, so a bank gone by the
  // last press costs the pupil nothing.
  void bank_missing_at_the_fifth_press_still_records_the_result() {
    QVERIFY(Register());
    QVERIFY(Press(Form1->BitBtn1));
    QVERIFY(AnswerAll(kAnswers.substr(0, 4)));
    QVERIFY(QFile::remove(HostFileName(files::kBankName)));

    QVERIFY(AnswerAll(kAnswers.substr(4)));
    QVERIFY(ShownOnce("File not found."));
    QCOMPARE(FileBytes(HostFileName(files::kRecordName)), kFullRecord);
    QVERIFY(Form5->Visible());
    QVERIFY(Form1->Visible());
    QVERIFY(Form1->BitBtn2->Visible());
    QVERIFY(Form1->Memo1->Lines().empty() && Form1->Memo3->Lines().empty());
    QCOMPARE(Form1->Memo2->Lines().back(), kLastScoringLine);

    QVERIFY(Press(Form5->BitBtn1));
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(ResultTexts(), L({"Иванов Пётр"_cp1251, "4", "80", "4"}));
  }

  void record_fails_at_the_finish_data() {
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only") << static_cast<int>(Cause::kReadOnly) << "File access denied.";
    QTest::newRow("held by a second copy") << static_cast<int>(Cause::kSecondCopy) << "I/O error 32.";
    QTest::newRow("deleted") << static_cast<int>(Cause::kDeleted) << "File not found.";
    QTest::newRow("disk full") << static_cast<int>(Cause::kDiskFull) << "I/O error 112.";
  }
  // A result the finish could not record is kept: once the cause is gone,
  // the next press records it and shows the result window, and the press
  // records no letter of its own.
  void record_fails_at_the_finish() {
    QFETCH(int, cause);
    QFETCH(QString, message);
    QVERIFY(Register());
    QVERIFY(Press(Form1->BitBtn1));
    QVERIFY(AnswerAll(kAnswers.substr(0, 4)));
    QVERIFY(MakeCause(static_cast<Cause>(cause)));
    auto before = Disk();

    QVERIFY(AnswerAll(kAnswers.substr(4)));
    QVERIFY(ShownOnce(message.toStdString()));
    QVERIFY(!Form5->Visible());
    QVERIFY(Form1->Visible());
    QVERIFY(Form1->BitBtn2->Visible());
    // The scoring is logged, the bank is not scanned after the failure.
    Lines log = Form1->Memo2->Lines();
    QCOMPARE(log.back(), kLastScoringLine);
    QCOMPARE(log.at(log.size() - 9), "** " + std::string(kAnswers));
    QVERIFY(Form1->Memo1->Lines().empty() && Form1->Memo3->Lines().empty());
    QCOMPARE(Disk(), before);
    // Opening for appending never creates the record.
    QCOMPARE(QFile::exists(HostFileName(files::kRecordName)), static_cast<Cause>(cause) != Cause::kDeleted);

    QVERIFY(RemoveCause(static_cast<Cause>(cause)));
    QVERIFY(AnswerAll("в"_cp1251));
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QVERIFY(Form5->Visible());
    QCOMPARE(FileBytes(HostFileName(files::kRecordName)), kFullRecord);
    QCOMPARE(Form1->Run().QuestionCounter(), 5);
    QCOMPARE(Form1->Run().Answers(), std::string(kAnswers));
    QCOMPARE(Form1->Memo2->Lines(), log);
    QVERIFY(!Form1->BitBtn2->Visible());
    QVERIFY(Press(Form5->BitBtn1));
    QCOMPARE(ResultTexts(), L({"Иванов Пётр"_cp1251, "4", "80", "4"}));
  }

  void record_deleted_before_the_result_button_keeps_the_labels() {
    QVERIFY(Register());
    QVERIFY(Press(Form1->BitBtn1));
    QVERIFY(AnswerAll(kAnswers));
    QVERIFY(Press(Form5->BitBtn1));
    auto before = Disk();
    QVERIFY(QFile::remove(HostFileName(files::kRecordName)));
    before.remove(HostFileName(files::kRecordName));

    QVERIFY(Press(Form5->BitBtn1));
    QVERIFY(ShownOnce("File not found."));
    QCOMPARE(ResultTexts(), L({"Иванов Пётр"_cp1251, "4", "80", "4"}));
    QVERIFY(Form5->Visible() && Form5->BitBtn1->Visible() && Form5->BitBtn2->Visible());
    QCOMPARE(Disk(), before);

    QVERIFY(PutFile(files::kRecordName, Bytes("Петров Иван\r\n5\r\n100\r\n5\r\n"_cp1251)));
    QVERIFY(Press(Form5->BitBtn1));
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(ResultTexts(), L({"Петров Иван"_cp1251, "5", "100", "5"}));
  }

  void registration_refused_data() {
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("message");
    QTest::newRow("name taken by a folder") << static_cast<int>(Cause::kFolder) << "File access denied.";
    QTest::newRow("held by a second copy") << static_cast<int>(Cause::kSecondCopy) << "I/O error 32.";
  }
  // The button goes only once the record is written, so the pupil can try
  // again; a record held elsewhere is neither emptied nor written.
  void registration_refused() {
    QFETCH(int, cause);
    QFETCH(QString, message);
    QVERIFY(PutFile(files::kRecordName, Bytes("Петров Иван\r\n5\r\n100\r\n5\r\n"_cp1251)));
    QVERIFY(MakeCause(static_cast<Cause>(cause)));
    auto before = Disk();

    QVERIFY(!Register());
    QVERIFY(ShownOnce(message.toStdString()));
    QVERIFY(Form2->BitBtn2->Visible());
    QVERIFY(Form2->Visible() && !Form1->Visible());
    QCOMPARE(Disk(), before);

    QVERIFY(RemoveCause(static_cast<Cause>(cause)));
    QVERIFY(Register());
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(FileBytes(HostFileName(files::kRecordName)), kPupilLine);
  }

 private:
  // Types the pupil's name and presses Go to test; true when the test window
  // came up.
  bool Register() {
    Form2->Edit1->SetText("Иванов"_cp1251);
    Form2->Edit2->SetText("Пётр"_cp1251);
    if (!Press(Form2->BitBtn2)) return false;
    return Form1->Visible() && !Form2->BitBtn2->Visible();
  }

  // A click on a button the pupil can see; false for a hidden one.
  static bool Press(tk::TBitBtn* button) {
    if (!button->Visible()) return false;
    QTest::mouseClick(tk::qt::WidgetOf(button), Qt::LeftButton);
    return true;
  }

  // Ticks the box of each letter and presses Next.
  static bool AnswerAll(std::string_view letters) {
    for (char letter : letters) {
      int box = static_cast<unsigned char>(letter) - static_cast<unsigned char>(engine::kBoxLetters[0]);
      QTest::mouseClick(tk::qt::WidgetOf(Form1->AnswerBox(box)), Qt::LeftButton);
      if (!Form1->AnswerBox(box)->Checked() || !Press(Form1->BitBtn2)) return false;
    }
    return true;
  }

  static bool NoBoxTicked() {
    for (int box = 0; box < engine::kAnswerBoxes; ++box) {
      if (Form1->AnswerBox(box)->Checked()) return false;
    }
    return true;
  }

  // The texts of the result labels that are visible, in order.
  static Lines ResultTexts() {
    Lines texts;
    for (tk::TLabel* label : {Form5->Label6, Form5->Label7, Form5->Label8, Form5->Label9}) {
      if (label->Visible()) texts.push_back(label->Caption());
    }
    return texts;
  }

  bool ShownOnce(const std::string& text) const {
    if (box_.shown.size() != 1 || box_.shown[0].text != text || box_.shown[0].caption != app_->Title()) {
      qWarning("error box: %zu shown, first \"%s\"", box_.shown.size(),
               box_.shown.empty() ? "" : box_.shown[0].text.c_str());
      return false;
    }
    return true;
  }

  bool MakeCause(Cause cause) {
    QString record = HostFileName(files::kRecordName);
    switch (cause) {
      case Cause::kFolder: return QFile::remove(record) && QDir().mkdir(record);
      case Cause::kSecondCopy: return StartHolder();
      case Cause::kReadOnly: return QFile::setPermissions(record, QFile::ReadOwner | QFile::ReadGroup);
      case Cause::kDeleted: return QFile::remove(record);
      case Cause::kDiskFull: return FillTheDisk(record);
    }
    return false;
  }

  // Puts back what the pupil's road needs: the name free, or a record
  // holding the pupil line.
  bool RemoveCause(Cause cause) {
    switch (cause) {
      case Cause::kFolder: return QDir().rmdir(HostFileName(files::kRecordName));
      case Cause::kSecondCopy: return ReleaseHolder();
      case Cause::kReadOnly:
        return QFile::setPermissions(HostFileName(files::kRecordName), QFile::ReadOwner | QFile::WriteOwner);
      case Cause::kDeleted: return PutFile(files::kRecordName, kPupilLine);
      case Cause::kDiskFull: return setrlimit(RLIMIT_FSIZE, &saved_size_limit_) == 0;
    }
    return false;
  }

  // No byte more for the record: a file size limit at its length, which
  // fails its writes as a full disk does (112). The quiz writes its files
  // itself and refuses a link, so /dev/full cannot stand in for the record.
  bool FillTheDisk(const QString& record) {
    signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &saved_size_limit_) != 0) return false;
    rlimit full = saved_size_limit_;
    full.rlim_cur = static_cast<rlim_t>(QFileInfo(record).size());
    return setrlimit(RLIMIT_FSIZE, &full) == 0;
  }

  // Another process holds the record open for appending until released.
  bool StartHolder() {
    holder_ = std::make_unique<QProcess>();
    holder_->setWorkingDirectory(QDir::currentPath());
    holder_->start(QStringLiteral(RECORD_HOLDER), {});
    return holder_->waitForReadyRead(10000) && holder_->readLine().trimmed() == "held";
  }

  bool ReleaseHolder() {
    if (!holder_) return true;
    holder_->closeWriteChannel();
    bool clean = holder_->waitForFinished(10000) && holder_->exitCode() == 0;
    holder_.reset();
    return clean;
  }

  std::unique_ptr<QProcess> holder_;
  rlimit saved_size_limit_{};
};

QTEST_MAIN(FaultsTest)
#include "faults_test.moc"
