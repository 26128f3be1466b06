// The class journal's row, and a whole test over real files in a fresh
// folder writing it, with the time of the finish fixed.
#include "engine/journal.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif
#include <filesystem>
#include <optional>

#include "engine/quiz_files.h"
#include "engine/test_run.h"
#include "files/journal_file.h"
#include "files/text_file.h"
#include "files/title_and_record.h"
#include "tests/support/journal_header.h"
#include "tests/support/recording.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::FileExists;
using testing_support::HostName;
using testing_support::Lines;
using testing_support::MakeReadOnly;
using testing_support::ReadBytes;
using testing_support::T;
using testing_support::TempFolder;
using testing_support::WriteBytes;

struct FixedClock : engine::Clock {
  engine::Moment moment;
  engine::Moment Now() override { return moment; }
};

TEST(JournalRowTest, FieldsInTheirOrder) {
  struct Case {
    engine::Moment at;
    const char* pupil_line;
    const char* class_name;
    const char* answers;
    Lines row;
  };
  const Case cases[] = {
      {{2026, 12, 17, 9, 5},
       "Иванов Пётр",
       "7б",
       "гавав",
       {"17.12.2026", "09:05", "Иванов Пётр", "7б", "4", "80", "4", "гавав"}},
      {{2027, 1, 2, 0, 0}, " ", "", "99999", {"02.01.2027", "00:00", " ", "", "0", "0", "2", "99999"}},
      {{2027, 10, 31, 23, 59},
       "A B",
       "11 А",
       "габав",
       {"31.10.2027", "23:59", "A B", "11 А", "5", "100", "5", "габав"}},
  };
  for (const auto& c : cases) {
    Lines expected;
    for (const auto& field : c.row) expected.push_back(T(field.c_str()));
    std::string answers = T(c.answers);
    EXPECT_EQ(
        engine::JournalRow(c.at, {T(c.pupil_line), T(c.class_name)}, engine::ScoreAnswers(answers), answers),
        expected)
        << c.answers;
  }
}

// What the journal holds when the result window is asked for.
struct Outputs : engine::TestOutputs {
  void ClearQuestionArea() override {}
  void AddQuestionLine(const std::string&) override {}
  void ClearVariantsArea() override {}
  void AddVariantLine(const std::string&) override {}
  void ClearLog() override {}
  void AddLogLine(const std::string&) override {}
  void SetStartVisible(bool) override {}
  void SetNextVisible(bool) override {}
  void SetBoxTicked(int, bool) override {}
  void Beep() override {}
  void ShowResultWindow() override {
    journal_when_shown =
        FileExists(HostName(files::kJournalName)) ? ReadBytes(HostName(files::kJournalName)) : "<no journal>";
  }
  std::optional<std::string> journal_when_shown;
};

class JournalOfTestRunTest : public ::testing::Test {
 protected:
  JournalOfTestRunTest() {
    WriteBytes("Chapter1.txt", ReadBytes(std::string(QUIZ_DATA_DIR) + "/Chapter1.txt"));
    clock_.moment = {2026, 12, 17, 9, 5};
    files_.StartRecord(T("Иванов"), T("Пётр"), T("7б"));
  }

  // Start, then the five answers (letters а..д, 9 for none), box and Next.
  void TakeTest(const char* letters) {
    run_.StartTest();
    for (char letter : T(letters)) {
      if (letter != '9') run_.ClickAnswerBox(static_cast<int>(engine::kBoxLetters.find(letter)));
      run_.NextQuestion();
    }
  }

  std::string Journal() const { return ReadBytes(journal_); }
  static std::string Record() { return ReadBytes(HostName(files::kRecordName)); }

  TempFolder folder_;
  const std::string journal_ = HostName(files::kJournalName);
  FixedClock clock_;
  Outputs out_;
  engine::FilesOnDisk files_{files::SystemHost(), clock_};
  engine::TestRun run_{out_, files_};
};

TEST_F(JournalOfTestRunTest, FinishAppendsTheRowBeforeTheResultWindow) {
  WriteBytes(journal_, "");
  TakeTest("гава9");
  const std::string expected =
      T((testing_support::JournalHeaderUtf8() + "17.12.2026;09:05;Иванов Пётр;7б;3;60;3;гава9\r\n").c_str());
  EXPECT_EQ(Journal(), expected);
  EXPECT_EQ(out_.journal_when_shown, expected);
  EXPECT_EQ(Record(), T("Иванов Пётр\r\n3\r\n60\r\n3\r\n"));
}

TEST_F(JournalOfTestRunTest, WithoutAJournalNothingIsWritten) {
  TakeTest("габав");
  EXPECT_FALSE(FileExists(journal_));
  EXPECT_EQ(out_.journal_when_shown, "<no journal>");
  EXPECT_EQ(Record(), T("Иванов Пётр\r\n5\r\n100\r\n5\r\n"));
}

// A journal that cannot take the row: the record has its lines all the
// same, the row waits, and once the fault is gone it reaches the journal
// exactly once and whole. A journal held by another program (a spreadsheet
// on Windows) stops nobody: the result shows, and the row passes at the
// next registration. Every other failure is shown, and the next press
// passes the row, then shows the result.
TEST_F(JournalOfTestRunTest, ARowThatCouldNotBeWrittenIsWrittenLaterExactlyOnce) {
  struct Fault {
    const char* name;
    const char* message;  // nullptr: no error box
  };
  const Fault faults[] = {
      {"read-only", "File access denied"},
      {"held", nullptr},
#ifndef _WIN32
      {"full disk", "I/O error 112"},
#endif
  };
  const std::string kRecord = T("Иванов Пётр\r\n5\r\n100\r\n5\r\n");
  const std::string kBefore =
      T((testing_support::JournalHeaderUtf8() + "16.12.2026;14:40;Петров Иван;7а;5;100;5;габав\r\n").c_str());
  const std::string kRow = T("17.12.2026;09:05;Иванов Пётр;7б;5;100;5;габав\r\n");
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    const std::string name = fault.name;
    TempFolder folder;
    WriteBytes("Chapter1.txt", ReadBytes(std::string(QUIZ_DATA_DIR) + "/Chapter1.txt"));
    engine::FilesOnDisk files{files::SystemHost(), clock_};
    engine::TestRun run{out_, files};
    out_.journal_when_shown.reset();
    files.StartRecord(T("Иванов"), T("Пётр"), T("7б"));
    WriteBytes(journal_, kBefore);
    std::optional<files::TextFile> holder;
#ifndef _WIN32
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_IGN);
#endif
    if (name == "read-only") MakeReadOnly(journal_);
    if (name == "held") {
      holder.emplace();
      holder->Bind(files::kJournalName);
      holder->OpenForAppending();
      ASSERT_EQ(files::PendingFailure(), 0);
    }
#ifndef _WIN32
    if (name == "full disk") {
      rlimit full = saved;
      full.rlim_cur = kBefore.size();  // the record and the waiting row are shorter
      setrlimit(RLIMIT_FSIZE, &full);
    }
#endif
    run.StartTest();
    for (int press = 0; press < 5; ++press) {
      run.ClickAnswerBox(static_cast<int>(engine::kBoxLetters.find(T("габав")[press])));
      try {
        run.NextQuestion();
        if (press == 4 && fault.message) ADD_FAILURE() << "no file error";
      } catch (const files::FileError& error) {
        EXPECT_EQ(press, 4);
        EXPECT_STREQ(error.what(), fault.message);
      }
    }
    EXPECT_EQ(Record(), kRecord);
    EXPECT_EQ(out_.journal_when_shown.has_value(), fault.message == nullptr);

    // The fault taken away.
    holder.reset();
#ifndef _WIN32
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
#endif
    std::filesystem::permissions(testing_support::PathOf(journal_), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(Journal(), kBefore);
    if (fault.message) {
      run.NextQuestion();
      EXPECT_EQ(out_.journal_when_shown, kBefore + kRow);
    }
    files.StartRecord(T("Сидорова"), T("Анна"), T("7б"));
    EXPECT_EQ(Journal(), kBefore + kRow);
    EXPECT_EQ(ReadBytes(HostName(files::kWaitingRowsName)), "");
  }
}

// Killed after the row was put to wait (and perhaps after the record's
// lines, or after the journal's write but before the waiting rows were
// emptied): the next start or registration passes the row, exactly once.
TEST(WaitingRowsTest, ACrashAnywhereInTheFinishLosesNoRowAndDoublesNone) {
  const std::string header = files::CsvRow(files::JournalHeader()) + "\r\n";
  const std::string a = "17.12.2026;09:05;A;7;5;100;5;abcde\r\n";
  const std::string b = "17.12.2026;09:07;B;7;0;0;2;99999\r\n";
  struct Case {
    const char* what;
    std::string journal;
    std::string waiting;
    std::string after;
  };
  const Case cases[] = {
      {"killed before the pass", header, a, header + a},
      {"two rows waited for a held journal", header, a + b, header + a + b},
      {"killed after the journal's write", header + a + b, a + b, header + a + b},
      {"killed inside the journal's write", header + a.substr(0, 20), a, header + a},
      {"killed inside the second row's write", header + a + b.substr(0, 9), a + b, header + a + b},
      {"killed while putting a row to wait", header, a + b.substr(0, 9), header + a},
      {"a teacher's last line without its line end", header + "note", a, header + "note\r\n" + a},
      {"nothing waits", header + a, "", header + a},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteBytes(HostName(files::kJournalName), c.journal);
    WriteBytes(HostName(files::kWaitingRowsName), c.waiting);
    EXPECT_EQ(files::TryPassWaitingRows(), 0);
    EXPECT_EQ(ReadBytes(HostName(files::kJournalName)), c.after);
    EXPECT_EQ(ReadBytes(HostName(files::kWaitingRowsName)), "");
    // A second pass, as the next registration makes, adds nothing.
    EXPECT_EQ(files::TryPassWaitingRows(), 0);
    EXPECT_EQ(ReadBytes(HostName(files::kJournalName)), c.after);
  }
}

// Rows wait for a journal the teacher took away, and go into the next one.
TEST(WaitingRowsTest, WithoutAJournalTheRowsWait) {
  TempFolder folder;
  const std::string a = "17.12.2026;09:05;A;7;5;100;5;abcde\r\n";
  WriteBytes(HostName(files::kWaitingRowsName), a);
  EXPECT_EQ(files::TryPassWaitingRows(), 0);
  EXPECT_EQ(ReadBytes(HostName(files::kWaitingRowsName)), a);
  EXPECT_FALSE(FileExists(HostName(files::kJournalName)));
}

}  // namespace
