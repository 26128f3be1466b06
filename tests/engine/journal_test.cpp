// The class journal's row, and a whole test over real files in a fresh
// folder writing it, with the time of the finish fixed.
#include "engine/journal.h"

#include <gtest/gtest.h>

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

TEST_F(JournalOfTestRunTest, UnwritableJournalIsAFileErrorAndTheRecordKeepsItsLines) {
  WriteBytes(journal_, "");
  MakeReadOnly(journal_);
  try {
    TakeTest("габав");
    FAIL() << "no file error";
  } catch (const files::FileError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
  EXPECT_EQ(Record(), T("Иванов Пётр\r\n5\r\n100\r\n5\r\n"));
  EXPECT_EQ(Journal(), "");
  EXPECT_FALSE(out_.journal_when_shown.has_value());

  // The next press shows the result; neither the record nor the row is
  // written a second time.
  run_.NextQuestion();
  EXPECT_EQ(out_.journal_when_shown, "");
  EXPECT_EQ(Record(), T("Иванов Пётр\r\n5\r\n100\r\n5\r\n"));
}

}  // namespace
