// The class journal's row, and a whole test over real files in a fresh
// folder writing it, with the time of the finish fixed.
#include "engine/journal.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>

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
  // Wine run by root writes a read-only file as root may; Windows refuses.
  const bool read_only_heeded = std::getenv("QUIZ_WINE_IGNORES_READ_ONLY") == nullptr;
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    const std::string name = fault.name;
    if (!read_only_heeded && name == "read-only") continue;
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

#ifndef _WIN32
// A copy of the quiz's files, without windows, registering pupil after
// pupil and finishing their tests, as fast as the disk lets it; the number
// of each pupil whose finish has returned goes down `report`. Never returns.
[[noreturn]] void FinishTestsUntilKilled(int first_pupil, int report) {
  FixedClock clock;
  clock.moment = {2026, 12, 17, 9, 5};
  Outputs out;
  engine::FilesOnDisk files{files::SystemHost(), clock};
  engine::TestRun run{out, files};
  files::TryPassWaitingRows();  // what the start does
  for (int pupil = first_pupil;; ++pupil) {
    files.StartRecord("P" + std::to_string(pupil), "x", "7");
    run.StartTest();
    for (char letter : T("габав")) {
      run.ClickAnswerBox(static_cast<int>(engine::kBoxLetters.find(letter)));
      run.NextQuestion();
    }
    if (write(report, &pupil, sizeof pupil) != sizeof pupil) _exit(1);
  }
}

// The pupil numbers of the journal's rows, each row checked whole.
std::vector<int> PupilsOfTheJournal(const std::string& journal) {
  std::vector<int> pupils;
  std::size_t begin = journal.find("\r\n") + 2;  // after the header
  for (std::size_t end = journal.find("\r\n", begin); end != std::string::npos;
       begin = end + 2, end = journal.find("\r\n", begin)) {
    std::string row = journal.substr(begin, end - begin);
    EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 7) << row;
    EXPECT_EQ(row.substr(0, 18), "17.12.2026;09:05;P") << row;
    EXPECT_TRUE(row.ends_with(T(" x;7;5;100;5;габав"))) << row;
    pupils.push_back(std::atoi(row.c_str() + 18));
  }
  EXPECT_EQ(begin, journal.size()) << "a torn last row";
  return pupils;
}

// The quiz killed (kill -9) at random moments while it finishes test after
// test: every result that reached the record, or whose finish returned, is
// in the journal exactly once, and every row is whole. A row of a finish
// killed before its record's lines may be there too (the row waits before
// the lines are written); it is counted, and is never there twice.
TEST(KilledFinishTest, EveryFinishedResultIsInTheJournalExactlyOnce) {
  constexpr int kKills = 60;
  TempFolder folder;
  WriteBytes("Chapter1.txt", ReadBytes(std::string(QUIZ_DATA_DIR) + "/Chapter1.txt"));
  WriteBytes(HostName(files::kJournalName), "");
  std::mt19937 random(std::random_device{}());
  std::set<int> finished;
  int next_pupil = 1;
  // The kills fall anywhere from the start to about four finishes in, timed
  // by the first finish of this machine and build (valgrind's is a hundred
  // times a plain build's).
  auto one_finish = std::chrono::microseconds(0);
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    auto started = std::chrono::steady_clock::now();
    pid_t quiz = fork();
    ASSERT_GE(quiz, 0);
    if (quiz == 0) {
      close(report[0]);
      FinishTestsUntilKilled(next_pupil, report[1]);
    }
    close(report[1]);
    if (kill_number == 0) {
      int pupil = 0;
      ASSERT_EQ(read(report[0], &pupil, sizeof pupil), static_cast<ssize_t>(sizeof pupil));
      finished.insert(pupil);
      next_pupil = pupil + 1;
      one_finish =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    } else {
      auto most = std::max<std::int64_t>(4 * one_finish.count(), 2000);
      usleep(static_cast<useconds_t>(std::uniform_int_distribution<std::int64_t>(most / 30, most)(random)));
    }
    kill(quiz, SIGKILL);
    int status = 0;
    waitpid(quiz, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the quiz stopped by itself";
    for (int pupil = 0; read(report[0], &pupil, sizeof pupil) == sizeof pupil;) {
      finished.insert(pupil);
      next_pupil = std::max(next_pupil, pupil + 1);
    }
    close(report[0]);
    // The record tells of a finish killed before it could report.
    std::string record =
        FileExists(HostName(files::kRecordName)) ? ReadBytes(HostName(files::kRecordName)) : "";
    if (record.starts_with("P")) {
      int pupil = std::atoi(record.c_str() + 1);
      if (record.ends_with(" x\r\n5\r\n100\r\n5\r\n")) finished.insert(pupil);
      next_pupil = std::max(next_pupil, pupil + 1);
    }
  }
  ASSERT_EQ(files::TryPassWaitingRows(), 0);  // the next start

  std::vector<int> rows = PupilsOfTheJournal(ReadBytes(HostName(files::kJournalName)));
  std::map<int, int> times;
  for (int pupil : rows) ++times[pupil];
  for (int pupil : finished) EXPECT_EQ(times[pupil], 1) << "pupil " << pupil;
  int before_the_record = 0;
  for (const auto& [pupil, count] : times) {
    EXPECT_EQ(count, 1) << "pupil " << pupil;
    if (!finished.contains(pupil)) ++before_the_record;
  }
  std::cout << "kills: " << kKills << ", finished results: " << finished.size()
            << ", journal rows: " << rows.size()
            << " (of them killed before the record's lines: " << before_the_record << ")\n";
  EXPECT_GT(finished.size(), static_cast<std::size_t>(kKills) / 2) << "too few finishes to tell";
}
#endif

}  // namespace
