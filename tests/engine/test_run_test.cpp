#include "engine/test_run.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "files/title_and_record.h"
#include "tests/support/recording.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::TestRun;
using testing_support::FileExists;
using testing_support::HostName;
using testing_support::Lines;
using testing_support::ReadBytes;
using testing_support::T;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// Everything the test window would show, plus the order of the calls that
// change it.
struct RecordingOutputs : engine::TestOutputs {
  Lines question, variants, log, events;
  bool start_visible = true;
  bool next_visible = false;
  std::array<bool, 5> ticks{false, false, false, false, true};
  int beeps = 0;
  int result_window_shown = 0;

  void ClearQuestionArea() override { question.clear(), events.push_back("clear question"); }
  void AddQuestionLine(const std::string& line) override { question.push_back(line); }
  void ClearVariantsArea() override { variants.clear(), events.push_back("clear variants"); }
  void AddVariantLine(const std::string& line) override { variants.push_back(line); }
  void ClearLog() override { log.clear(), events.push_back("clear log"); }
  void AddLogLine(const std::string& line) override { log.push_back(line); }
  void SetStartVisible(bool visible) override {
    start_visible = visible;
    events.push_back(visible ? "show start" : "hide start");
  }
  void SetNextVisible(bool visible) override {
    next_visible = visible;
    events.push_back(visible ? "show next" : "hide next");
  }
  void SetBoxTicked(int box, bool ticked) override { ticks[box] = ticked; }
  void Beep() override { ++beeps, events.push_back("beep"); }
  void ShowResultWindow() override { ++result_window_shown, events.push_back("show result"); }
};

// The real files in the current folder; the record's append goes into the
// outputs' events, to be seen in order with them.
struct DiskFiles : engine::FilesOnDisk {
  explicit DiskFiles(RecordingOutputs& outputs) : events(outputs.events) {}
  void AppendResult(const engine::Score& score) override {
    events.push_back("append result");
    FilesOnDisk::AppendResult(score);
  }
  Lines& events;
};

std::string SampleBank() { return ReadBytes(std::string(QUIZ_DATA_DIR) + "/Chapter1.txt"); }

std::string Record() { return ReadBytes(HostName(files::kRecordName)); }

// Ticks the box for `letter` (or, for 9, ticks and unticks one) and presses Next.
void Answer(TestRun& run, char letter) {
  int box = letter == '9' ? 0 : static_cast<unsigned char>(letter) - 0xE0;
  run.ClickAnswerBox(box);
  if (letter == '9') run.ClickAnswerBox(box);
  run.NextQuestion();
}

// Plays the pupil's steps (UTF-8), over the sample bank in the current
// folder: S Start; s a Start that fails on a missing bank, which is then put
// back; N a press of Next; 1..5 a click on box а..д; а..д and 9 an answer,
// box and Next. Blanks only group the steps.
void Play(TestRun& run, const char* steps) {
  for (char step : T(steps)) {
    if (step == 'S') run.StartTest();
    if (step == 's') {
      std::filesystem::remove("Chapter1.txt");
      EXPECT_THROW(run.StartTest(), files::FileError);
      WriteBytes("Chapter1.txt", SampleBank());
    }
    if (step == 'N') run.NextQuestion();
    if (step >= '1' && step <= '5') run.ClickAnswerBox(step - '1');
    if (step == '9' || engine::kBoxLetters.find(step) != std::string_view::npos) Answer(run, step);
  }
}

// One run of the program in a fresh folder over the sample bank, the record
// started for "A B".
struct FreshRun {
  FreshRun() {
    WriteBytes("Chapter1.txt", SampleBank());
    files::StartRecord("A", "B");
  }
  TempFolder folder;
  RecordingOutputs out;
  DiskFiles files{out};
  TestRun run{out, files};
};

class TestRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes("Chapter1.txt", SampleBank());
    files::StartRecord("Ivanov", "Petr");
  }

  void Answer(char letter) { ::Answer(run_, letter); }

  void AnswerAll(std::string_view letters) {
    for (char letter : letters) Answer(letter);
  }

  TempFolder folder_;
  RecordingOutputs out_;
  DiskFiles files_{out_};
  TestRun run_{out_, files_};
};

TEST_F(TestRunTest, StartShowsQuestionOneAndHidesItself) {
  run_.StartTest();
  EXPECT_EQ(out_.events, (Lines{"show next", "clear question", "clear log", "clear variants", "hide start"}));
  EXPECT_EQ(out_.question,
            Lines{T("1. Какое устройство служит для вывода текста на бумагу? Выберите ответ:")});
  EXPECT_EQ(out_.variants.size(), 6u);  // five variants and the empty line that ends them
  EXPECT_EQ(out_.variants.front(), T("а) клавиатура"));
  EXPECT_EQ(out_.ticks, (std::array<bool, 5>{}));
  EXPECT_TRUE(out_.next_visible);
  EXPECT_FALSE(out_.start_visible);
}

TEST_F(TestRunTest, BoxClicksLeaveAtMostOneTick) {
  struct Case {
    std::vector<int> clicks;
    std::array<bool, 5> ticks;
  };
  const Case cases[] = {
      {{0}, {true, false, false, false, false}},
      {{0, 1}, {false, true, false, false, false}},
      {{0, 0}, {false, false, false, false, false}},
      {{4, 2, 2, 3}, {false, false, false, true, false}},
  };
  for (const auto& c : cases) {
    RecordingOutputs out;
    DiskFiles files(out);
    TestRun run(out, files);
    run.StartTest();
    for (int box : c.clicks) run.ClickAnswerBox(box);
    EXPECT_EQ(out.ticks, c.ticks);
    for (int box = 0; box < 5; ++box) EXPECT_EQ(run.BoxTicked(box), c.ticks[box]);
    EXPECT_TRUE(out.next_visible);
  }
}

TEST_F(TestRunTest, NextRecordsTheLetterAndHidesItselfUntilABoxIsClicked) {
  run_.StartTest();
  run_.NextQuestion();  // nothing ticked after Start
  EXPECT_EQ(run_.Answers(), "9");
  EXPECT_FALSE(out_.next_visible);
  EXPECT_EQ(out_.question, Lines{"2. " + T("Сколько бит в одном байте?")});
  EXPECT_EQ(out_.log, (Lines{"** 9", "sum1= 5"}));
  run_.ClickAnswerBox(1);
  EXPECT_TRUE(out_.next_visible);
  run_.NextQuestion();
  EXPECT_EQ(run_.Answers(), T("9б"));
  EXPECT_EQ(run_.QuestionCounter(), 2);
  EXPECT_EQ(out_.ticks, (std::array<bool, 5>{}));
}

// Mended: before Start a click ticks boxes but offers no Next button, so no
// answer is recorded for a question the pupil never saw.
TEST_F(TestRunTest, BeforeStartAClickTicksButShowsNoNext) {
  run_.ClickAnswerBox(2);
  EXPECT_EQ(out_.ticks, (std::array<bool, 5>{false, false, true, false, false}));
  EXPECT_FALSE(out_.next_visible);
  EXPECT_TRUE(out_.events.empty());
}

TEST_F(TestRunTest, AWholeTestOverTheSampleBank) {
  run_.StartTest();
  AnswerAll(T("гавав"));
  Lines expected_log = {T("** г"),          "sum1= 5",   T("** га"),    "sum1= 5",
                        T("** гав"),        "sum1= 5",   T("** гава"),  "sum1= 5",
                        T("** гавав"),      T("i 1  г"), T("i 2  а"),   T("i 3  в"),
                        T("i 4  а"),        T("i 5  в"), T("Ошибок 1"), T("Ваш результат: 80 %."),
                        T("Ваша оценка: 4")};
  EXPECT_EQ(out_.log, expected_log);
  EXPECT_EQ(Record(), "Ivanov Petr\r\n4\r\n80\r\n4\r\n");
  EXPECT_EQ(out_.beeps, 1);
  EXPECT_EQ(out_.result_window_shown, 1);
  EXPECT_TRUE(out_.question.empty());
  EXPECT_TRUE(out_.variants.empty());
  EXPECT_FALSE(out_.next_visible);
  Lines tail(out_.events.end() - 5, out_.events.end());
  EXPECT_EQ(tail, (Lines{"clear question", "beep", "append result", "show result", "hide next"}));
}

TEST_F(TestRunTest, PressesAfterTheFinishTouchNeitherBeepNorRecord) {
  run_.StartTest();
  AnswerAll(T("габав"));
  EXPECT_EQ(Record(), "Ivanov Petr\r\n5\r\n100\r\n5\r\n");
  AnswerAll(T("ддд"));
  EXPECT_EQ(run_.QuestionCounter(), 8);
  EXPECT_EQ(run_.Answers(), T("габавддд"));
  EXPECT_EQ(out_.beeps, 1);
  EXPECT_EQ(out_.result_window_shown, 1);
  EXPECT_EQ(Record(), "Ivanov Petr\r\n5\r\n100\r\n5\r\n");
}

TEST_F(TestRunTest, ABankWithAQuestionSixShowsItAfterTheFinish) {
  WriteBytes("Chapter1.txt", SampleBank() + T("6. Шестой вопрос\r\nа) да\r\n\r\n"));
  run_.StartTest();
  AnswerAll("99999");
  EXPECT_EQ(out_.question, Lines{T("6. Шестой вопрос")});
  EXPECT_EQ(out_.variants, (Lines{T("а) да"), ""}));
  EXPECT_EQ(Record(), "Ivanov Petr\r\n0\r\n0\r\n2\r\n");
}

TEST_F(TestRunTest, MissingBankAtStartLeavesStartToPressAgain) {
  std::filesystem::remove("Chapter1.txt");
  EXPECT_THROW(run_.StartTest(), files::FileError);
  EXPECT_TRUE(out_.start_visible);
  EXPECT_TRUE(out_.next_visible);
  EXPECT_EQ(run_.QuestionCounter(), 0);
  WriteBytes("Chapter1.txt", SampleBank());
  run_.StartTest();
  EXPECT_FALSE(out_.start_visible);
  EXPECT_EQ(out_.question.size(), 1u);
}

TEST_F(TestRunTest, MissingBankAtANextPressKeepsTheAnswer) {
  run_.StartTest();
  std::filesystem::remove("Chapter1.txt");
  run_.ClickAnswerBox(3);
  EXPECT_THROW(run_.NextQuestion(), files::FileError);
  EXPECT_EQ(run_.Answers(), T("г"));
  EXPECT_EQ(run_.QuestionCounter(), 1);
  EXPECT_EQ(out_.log, Lines{T("** г")});
  EXPECT_TRUE(out_.question.empty());
  EXPECT_TRUE(out_.next_visible);
  EXPECT_EQ(out_.ticks, (std::array<bool, 5>{}));
}

// Mended: the finishing step runs before the bank is scanned, so a bank gone
// missing at the fifth press still records the pupil's result.
TEST_F(TestRunTest, MissingOrEmptyBankAtTheFifthPressStillFinishes) {
  for (bool empty_instead : {false, true}) {
    TempFolder folder;
    WriteBytes("Chapter1.txt", SampleBank());
    files::StartRecord("A", "B");
    RecordingOutputs out;
    DiskFiles files(out);
    TestRun run(out, files);
    run.StartTest();
    for (int press = 0; press < 4; ++press) {
      run.ClickAnswerBox(0);
      run.NextQuestion();
    }
    if (empty_instead) {
      WriteBytes("Chapter1.txt", "");
    } else {
      std::filesystem::remove("Chapter1.txt");
    }
    run.ClickAnswerBox(2);
    if (empty_instead) {
      run.NextQuestion();
    } else {
      EXPECT_THROW(run.NextQuestion(), files::FileError);
    }
    EXPECT_EQ(out.beeps, 1);
    EXPECT_EQ(out.result_window_shown, 1);
    EXPECT_EQ(Record(), "A B\r\n3\r\n60\r\n3\r\n");  // а а а а в
  }
}

TEST_F(TestRunTest, MissingRecordAtTheFinishShowsNoResult) {
  run_.StartTest();
  AnswerAll(T("габа"));
  std::filesystem::remove(testing_support::PathOf(HostName(files::kRecordName)));
  run_.ClickAnswerBox(2);
  EXPECT_THROW(run_.NextQuestion(), files::FileError);
  EXPECT_EQ(out_.beeps, 1);
  EXPECT_EQ(out_.log.back(), T("Ваша оценка: 5"));
  EXPECT_EQ(out_.result_window_shown, 0);
  EXPECT_TRUE(out_.next_visible);
  EXPECT_FALSE(FileExists(HostName(files::kRecordName)));
  // The bank is free again for the next press: the failed finish held nothing.
  run_.ClickAnswerBox(2);
  EXPECT_NO_THROW(run_.NextQuestion());
  EXPECT_EQ(out_.beeps, 1);
}

// Mended: the finish belongs to a test whose Start showed question 1. The
// bank missing at Start and at five presses after it: the presses do all but
// finish, and the real test that follows is the one recorded.
TEST_F(TestRunTest, AFailedStartFinishesNothingAndLeavesTheRealTestItsFinish) {
  std::filesystem::remove("Chapter1.txt");
  EXPECT_THROW(run_.StartTest(), files::FileError);
  for (int press = 1; press <= 5; ++press) {
    run_.ClickAnswerBox(0);
    EXPECT_THROW(run_.NextQuestion(), files::FileError);
  }
  EXPECT_EQ(run_.Answers(), T("ааааа"));
  EXPECT_EQ(run_.QuestionCounter(), 5);
  EXPECT_EQ(out_.ticks, (std::array<bool, 5>{}));
  EXPECT_EQ(out_.log, (Lines{T("** а"), T("** аа"), T("** ааа"), T("** аааа"), T("** ааааа")}));
  EXPECT_EQ(out_.beeps, 0);
  EXPECT_EQ(out_.result_window_shown, 0);
  EXPECT_EQ(Record(), "Ivanov Petr\r\n");

  WriteBytes("Chapter1.txt", SampleBank());
  run_.StartTest();
  AnswerAll(T("габав"));
  EXPECT_EQ(out_.beeps, 1);
  EXPECT_EQ(out_.result_window_shown, 1);
  EXPECT_EQ(out_.log.back(), T("Ваша оценка: 5"));
  EXPECT_EQ(Record(), "Ivanov Petr\r\n5\r\n100\r\n5\r\n");
}

// Which fifth press finishes: one counted from a Start that ran to its end,
// once per such Start.
TEST_F(TestRunTest, TheFinishBelongsToAStartThatShowedQuestionOne) {
  struct Case {
    const char* steps;
    const char* result_lines;  // after the pupil line
    int finishes;
  };
  const Case cases[] = {
      {"s ааааа", "", 0},
      {"ааааа", "", 0},
      {"s ааааа S габав", "5\r\n100\r\n5\r\n", 1},
      {"S габ s габав", "", 0},
      {"S габав s ддддд", "5\r\n100\r\n5\r\n", 1},
      {"S габав S ддддд", "5\r\n100\r\n5\r\n0\r\n0\r\n2\r\n", 2},
  };
  for (const auto& c : cases) {
    FreshRun fresh;
    Play(fresh.run, c.steps);
    EXPECT_EQ(Record(), std::string("A B\r\n") + c.result_lines) << c.steps;
    EXPECT_EQ(fresh.out.beeps, c.finishes) << c.steps;
    EXPECT_EQ(fresh.out.result_window_shown, c.finishes) << c.steps;
  }
}

// A box click offers Next once Start has been pressed, even one that failed,
// so that a pupil is never left without the button; before any Start there is
// no question to answer.
TEST_F(TestRunTest, ABoxClickShowsNextOnceStartWasPressed) {
  struct Case {
    const char* steps;
    bool next_shown;
  };
  const Case cases[] = {
      {"2", false}, {"sN2", true}, {"SN2", true}, {"sNSN2", true}, {"S габав 2", true}, {"S габав sN2", true},
  };
  for (const auto& c : cases) {
    FreshRun fresh;
    Play(fresh.run, c.steps);
    EXPECT_EQ(fresh.out.next_visible, c.next_shown) << c.steps;
  }
}

}  // namespace
