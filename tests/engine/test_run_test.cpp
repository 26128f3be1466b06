#include "engine/test_run.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <csignal>
#endif

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "files/title_and_record.h"
#include "tests/support/recording.h"
#include "tests/support/recording_host.h"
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
  explicit DiskFiles(RecordingOutputs& outputs, files::Host& host = files::SystemHost())
      : FilesOnDisk(host), events(outputs.events) {}
  void AppendResult(const engine::Score& score) override {
    events.push_back("append result");
    FilesOnDisk::AppendResult(score);
  }
  Lines& events;
};

std::string SampleBank() { return ReadBytes(std::string(QUIZ_DATA_DIR) + "/Chapter1.txt"); }

std::string Record() { return ReadBytes(HostName(files::kRecordName)); }

// Ticks the box for `letter` (or, for 9, ticks and unticks one).
void TickFor(TestRun& run, char letter) {
  int box = letter == '9' ? 0 : static_cast<unsigned char>(letter) - 0xE0;
  run.ClickAnswerBox(box);
  if (letter == '9') run.ClickAnswerBox(box);
}

// Ticks the box for `letter` and presses Next.
void Answer(TestRun& run, char letter) {
  TickFor(run, letter);
  run.NextQuestion();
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

// Plays the pupil's steps (UTF-8), over the sample bank in the current
// folder, pressing a button only while it is shown: S Start; s a Start that
// fails on a missing bank, which is then put back; N a press of Next; 1..5 a
// click on box а..д; а..д and 9 an answer, box and Next. Blanks only group
// the steps.
void Play(FreshRun& fresh, const char* steps) {
  TestRun& run = fresh.run;
  auto press_next = [&] {
    if (fresh.out.next_visible) run.NextQuestion();
  };
  for (char step : T(steps)) {
    if (step == 'S' && fresh.out.start_visible) run.StartTest();
    if (step == 's' && fresh.out.start_visible) {
      std::filesystem::remove("Chapter1.txt");
      EXPECT_THROW(run.StartTest(), files::FileError);
      WriteBytes("Chapter1.txt", SampleBank());
    }
    if (step == 'N') press_next();
    if (step >= '1' && step <= '5') run.ClickAnswerBox(step - '1');
    if (step == '9' || engine::kBoxLetters.find(step) != std::string_view::npos) {
      TickFor(run, step);
      press_next();
    }
  }
}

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
  EXPECT_EQ(out_.events,
            (Lines{"hide next", "clear question", "clear log", "clear variants", "show next", "hide start"}));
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

// Mended: a Start that failed offers no Next, only Start again.
TEST_F(TestRunTest, MissingBankAtStartLeavesOnlyStartToPressAgain) {
  std::filesystem::remove("Chapter1.txt");
  EXPECT_THROW(run_.StartTest(), files::FileError);
  EXPECT_TRUE(out_.start_visible);
  EXPECT_FALSE(out_.next_visible);
  EXPECT_EQ(run_.QuestionCounter(), 0);
  run_.ClickAnswerBox(0);
  EXPECT_FALSE(out_.next_visible);
  WriteBytes("Chapter1.txt", SampleBank());
  run_.StartTest();
  EXPECT_FALSE(out_.start_visible);
  EXPECT_TRUE(out_.next_visible);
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

// A record deleted during the test cannot be appended to: opening for
// appending never creates it. Each press tries again and fails the same way,
// and no press after the failure scores or beeps again.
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
  run_.ClickAnswerBox(2);
  EXPECT_THROW(run_.NextQuestion(), files::FileError);
  EXPECT_EQ(out_.beeps, 1);
  EXPECT_EQ(run_.Answers(), T("габав"));
  EXPECT_EQ(out_.log.back(), T("Ваша оценка: 5"));
  EXPECT_FALSE(FileExists(HostName(files::kRecordName)));
}

// Mended: the finish belongs to a test whose Start showed question 1, and
// Next is not offered before such a Start. A Start that failed leaves the
// pupil nothing to answer; the real test that follows is the one recorded.
TEST_F(TestRunTest, AFailedStartOffersNoNextAndLeavesTheRealTestItsFinish) {
  std::filesystem::remove("Chapter1.txt");
  EXPECT_THROW(run_.StartTest(), files::FileError);
  for (int box = 0; box < 5; ++box) run_.ClickAnswerBox(box);
  EXPECT_FALSE(out_.next_visible);
  EXPECT_EQ(out_.events, (Lines{"hide next", "clear question", "clear log", "clear variants"}));

  WriteBytes("Chapter1.txt", SampleBank());
  run_.StartTest();
  AnswerAll(T("габав"));
  EXPECT_EQ(out_.beeps, 1);
  EXPECT_EQ(out_.result_window_shown, 1);
  EXPECT_EQ(run_.Answers(), T("габав"));
  EXPECT_EQ(out_.log.back(), T("Ваша оценка: 5"));
  EXPECT_EQ(Record(), "Ivanov Petr\r\n5\r\n100\r\n5\r\n");
}

// Which fifth press finishes: one counted from a Start that ran to its end,
// once per run, since that Start hides itself for good. The pupil presses
// only what is shown.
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
      {"s s S габав", "5\r\n100\r\n5\r\n", 1},
      {"S габ s ав", "5\r\n100\r\n5\r\n", 1},
      {"S габав s ддддд", "5\r\n100\r\n5\r\n", 1},
      {"S габав S ддддд", "5\r\n100\r\n5\r\n", 1},
  };
  for (const auto& c : cases) {
    FreshRun fresh;
    Play(fresh, c.steps);
    EXPECT_EQ(Record(), std::string("A B\r\n") + c.result_lines) << c.steps;
    EXPECT_EQ(fresh.out.beeps, c.finishes) << c.steps;
    EXPECT_EQ(fresh.out.result_window_shown, c.finishes) << c.steps;
  }
}

// Mended: one rule for Next, whether no Start was pressed or the last one
// failed: it is shown once a Start has run to its end, and then by Start
// itself and by every box click.
TEST_F(TestRunTest, NextIsShownOnceAStartRanToItsEnd) {
  struct Case {
    const char* steps;
    bool next_shown;
  };
  const Case cases[] = {
      {"", false},   {"2", false},  {"s", false}, {"s2", false},  {"sN2", false},     {"S", true},
      {"SN", false}, {"SN2", true}, {"sS", true}, {"sSN2", true}, {"S габав", false}, {"S габав 2", true},
  };
  for (const auto& c : cases) {
    FreshRun fresh;
    Play(fresh, c.steps);
    EXPECT_EQ(fresh.out.next_visible, c.next_shown) << c.steps;
  }
}

// What stands in the record's way at the finish, by the step it fails, and
// how it is taken away again.
struct RecordFault {
  const char* name;
  const char* message;
  // The record's bytes after a failed finish, behind the pupil line.
  const char* left_behind;
};

// Sets up a fault for the record in the current folder, by name, and takes
// it away again: the record read-only, held open by a second opening of it,
// a file size limit that tears the set (POSIX only), or a failed flush.
class RecordFaults {
 public:
  RecordFaults(const std::string& fault, testing_support::RecordingHost& host) : fault_(fault), host_(host) {
#ifndef _WIN32
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_limit_);
#endif
  }
  ~RecordFaults() {
    Remove();
#ifndef _WIN32
    signal(SIGXFSZ, SIG_DFL);
#endif
  }

  void Make() {
    std::string record = HostName(files::kRecordName);
    if (fault_ == "read-only") testing_support::MakeReadOnly(record);
    if (fault_ == "held") {
      holder_ = std::make_unique<files::TextFile>();
      holder_->Bind(files::kRecordName);
      holder_->OpenForAppending();
      ASSERT_EQ(files::PendingFailure(), 0);
    }
#ifndef _WIN32
    if (fault_ == "torn") {
      // Room for two more bytes: the write stops inside the first line.
      rlimit tight = saved_limit_;
      tight.rlim_cur = std::filesystem::file_size(testing_support::PathOf(record)) + 2;
      setrlimit(RLIMIT_FSIZE, &tight);
    }
#endif
    if (fault_ == "flush") host_.flush_failure = files::code::kDiskFull;
  }

  void Remove() {
    std::string record = HostName(files::kRecordName);
    if (fault_ == "read-only") {
      std::filesystem::permissions(testing_support::PathOf(record), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
    holder_.reset();
#ifndef _WIN32
    setrlimit(RLIMIT_FSIZE, &saved_limit_);
#endif
    host_.flush_failure = 0;
  }

 private:
  std::string fault_;
  testing_support::RecordingHost& host_;
  std::unique_ptr<files::TextFile> holder_;
#ifndef _WIN32
  rlimit saved_limit_{};
#endif
};

// Mended: a finish whose record lines could not be written keeps its score,
// and the next press writes them and shows the result window, with the
// record ending in exactly one set of the lines whichever step failed, and
// however often. The press records no letter and beeps no more.
TEST_F(TestRunTest, AFailedFinishWritesTheResultAtTheNextPress) {
  const RecordFault faults[] = {
      {"read-only", "File access denied", ""},
      {"held", "I/O error 32", ""},
#ifndef _WIN32
      {"torn", "I/O error 112", "4\r"},
#endif
      {"flush", "I/O error 112", "4\r\n80\r\n4\r\n"},
  };
  // Wine run by root writes a read-only file as root may; Windows refuses.
  const bool read_only_heeded = std::getenv("QUIZ_WINE_IGNORES_READ_ONLY") == nullptr;
  for (const auto& fault : faults) {
    if (!read_only_heeded && std::string_view(fault.name) == "read-only") continue;
    for (int failed_presses : {1, 2}) {
      SCOPED_TRACE(std::string(fault.name) + " x" + std::to_string(failed_presses));
      TempFolder folder;
      WriteBytes("Chapter1.txt", SampleBank());
      files::StartRecord("A", "B");
      testing_support::RecordingHost host;
      RecordingOutputs out;
      DiskFiles files(out, host);
      TestRun run(out, files);
      RecordFaults faulty(fault.name, host);
      run.StartTest();
      for (char letter : T("габа")) ::Answer(run, letter);
      faulty.Make();
      TickFor(run, T("б")[0]);
      for (int press = 0; press < failed_presses; ++press) {
        if (press > 0) run.ClickAnswerBox(3);
        try {
          run.NextQuestion();
          ADD_FAILURE() << "the finish did not fail";
        } catch (const files::FileError& error) {
          EXPECT_EQ(error.what(), std::string(fault.message));
        }
        EXPECT_EQ(Record(), std::string("A B\r\n") + fault.left_behind);
        EXPECT_EQ(out.result_window_shown, 0);
        EXPECT_TRUE(out.next_visible);
      }
      Lines log_after_failure = out.log;
      faulty.Remove();

      run.ClickAnswerBox(4);  // ticked blind: no question is on screen
      run.NextQuestion();
      EXPECT_EQ(Record(), "A B\r\n4\r\n80\r\n4\r\n");  // г а б а б: one wrong
      EXPECT_EQ(out.result_window_shown, 1);
      EXPECT_EQ(out.beeps, 1);
      EXPECT_EQ(run.Answers(), T("габаб"));
      EXPECT_EQ(run.QuestionCounter(), 5);
      EXPECT_EQ(out.log, log_after_failure);
      EXPECT_EQ(out.ticks, (std::array<bool, 5>{}));
      EXPECT_FALSE(out.next_visible);

      // From here on the presses of a finished test, which touch no record.
      ::Answer(run, T("д")[0]);
      EXPECT_EQ(run.QuestionCounter(), 6);
      EXPECT_EQ(out.result_window_shown, 1);
      EXPECT_EQ(Record(), "A B\r\n4\r\n80\r\n4\r\n");
    }
  }
}

// The disk files, but with a read error in the middle of the next question
// asked for, after its first line, when asked to: what a failing disk does,
// which a test cannot make a real file do.
struct TearingFiles : DiskFiles {
  using DiskFiles::DiskFiles;
  void Question(int k, files::QuestionReceiver& receiver) override {
    if (!fail_after_first_line) return DiskFiles::Question(k, receiver);
    fail_after_first_line = false;
    struct FirstLineOnly : files::QuestionReceiver {
      explicit FirstLineOnly(files::QuestionReceiver& to) : to(to) {}
      void QuestionLine(const std::string& line) override {
        to.QuestionLine(line);
        throw files::FileError(files::MessageFor(files::code::kIoDevice), files::code::kIoDevice);
      }
      void VariantLine(const std::string& line) override { to.VariantLine(line); }
      void LogLine(const std::string& line) override { to.LogLine(line); }
      files::QuestionReceiver& to;
    } first_line_only(receiver);
    DiskFiles::Question(k, first_line_only);
  }
  bool fail_after_first_line = false;
};

// Mended: the press after a failed read shows the question that could not be
// read, records no letter for it and scores no box ticked blind meanwhile;
// the test then goes on to its finish as if nothing had failed.
TEST_F(TestRunTest, AQuestionThatCouldNotBeReadIsReadAtTheNextPress) {
  struct Case {
    int failing_press;  // the press whose question could not be read
    const char* fault;  // removed, a folder, or a read error after the first line
    const char* shown_again;
  };
  const Case cases[] = {
      {1, "removed", "2. "},    {2, "removed", "3. "}, {2, "a folder", "3. "},
      {3, "read error", "4. "}, {4, "removed", "5. "}, {5, "removed", "6. "},
  };
  const std::string bank = SampleBank() + T("6. Шестой вопрос\r\nа) да\r\n\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.failing_press) + " " + c.fault);
    TempFolder folder;
    WriteBytes("Chapter1.txt", bank);
    files::StartRecord("A", "B");
    RecordingOutputs out;
    TearingFiles files(out);
    TestRun run(out, files);
    run.StartTest();
    const std::string answers = T("габав");
    for (int press = 1; press < c.failing_press; ++press) ::Answer(run, answers[press - 1]);

    std::string fault = c.fault;
    if (fault == "removed") std::filesystem::remove("Chapter1.txt");
    if (fault == "a folder") {
      std::filesystem::remove("Chapter1.txt");
      std::filesystem::create_directory("Chapter1.txt");
    }
    if (fault == "read error") files.fail_after_first_line = true;
    TickFor(run, answers[c.failing_press - 1]);
    EXPECT_THROW(run.NextQuestion(), files::FileError);
    EXPECT_EQ(out.question.size(), fault == "read error" ? 1u : 0u);
    EXPECT_TRUE(out.variants.empty());
    EXPECT_TRUE(out.next_visible);
    const std::string letters = answers.substr(0, c.failing_press);
    EXPECT_EQ(run.Answers(), letters);
    Lines log_after_failure = out.log;
    EXPECT_EQ(log_after_failure.back().substr(0, 3 + letters.size()) == "** " + letters, c.failing_press < 5);

    if (fault == "a folder") std::filesystem::remove("Chapter1.txt");
    WriteBytes("Chapter1.txt", bank);
    run.ClickAnswerBox(4);  // ticked blind: no question is on screen
    run.NextQuestion();
    ASSERT_FALSE(out.question.empty());
    EXPECT_EQ(out.question.front().substr(0, 3), c.shown_again);
    EXPECT_FALSE(out.variants.empty());
    EXPECT_EQ(run.Answers(), letters);
    EXPECT_EQ(run.QuestionCounter(), c.failing_press);
    Lines added(out.log.begin() + static_cast<std::ptrdiff_t>(log_after_failure.size()), out.log.end());
    EXPECT_EQ(added, Lines(out.question.size(), "sum1= 5"));
    EXPECT_FALSE(out.next_visible);
    EXPECT_EQ(out.ticks, (std::array<bool, 5>{}));

    for (std::size_t press = letters.size(); press < answers.size(); ++press) ::Answer(run, answers[press]);
    EXPECT_EQ(Record(), "A B\r\n5\r\n100\r\n5\r\n");
    EXPECT_EQ(out.beeps, 1);
    EXPECT_EQ(out.result_window_shown, 1);
  }
}

}  // namespace
