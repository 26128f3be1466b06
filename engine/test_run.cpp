#include "engine/test_run.h"

namespace engine {
namespace {

// Routes the bank's lines into the question area, the variants area and the log.
class AreaReceiver : public files::QuestionReceiver {
 public:
  explicit AreaReceiver(TestOutputs& outputs) : outputs_(outputs) {}
  void QuestionLine(const std::string& line) override { outputs_.AddQuestionLine(line); }
  void VariantLine(const std::string& line) override { outputs_.AddVariantLine(line); }
  void LogLine(const std::string& line) override { outputs_.AddLogLine(line); }

 private:
  TestOutputs& outputs_;
};

}  // namespace

TestRun::TestRun(TestOutputs& outputs, QuizFiles& files) : outputs_(outputs), files_(files) {}

void TestRun::StartTest() {
  phase_ = Phase::kNotStarted;
  press_unfinished_ = false;
  result_to_record_.reset();
  result_to_show_ = false;
  outputs_.SetNextVisible(false);
  ClearBoxes();
  outputs_.ClearQuestionArea();
  outputs_.ClearLog();
  outputs_.ClearVariantsArea();
  answers_.clear();
  question_counter_ = 0;
  AreaReceiver receiver(outputs_);
  files_.FirstQuestion(receiver);
  phase_ = Phase::kStarted;
  outputs_.SetNextVisible(true);
  outputs_.SetStartVisible(false);
}

void TestRun::ClickAnswerBox(int box) {
  bool tick = !ticks_[box];
  for (int other = 0; other < kAnswerBoxes; ++other) {
    if (other != box && tick) SetTick(other, false);
  }
  SetTick(box, tick);
  if (phase_ != Phase::kNotStarted) outputs_.SetNextVisible(true);
}

void TestRun::NextQuestion() {
  if (press_unfinished_) {
    ClearBoxes();
    outputs_.ClearVariantsArea();
    outputs_.ClearQuestionArea();
    return CompletePress();
  }
  answers_ += LetterForBoxes(ticks_);
  ClearBoxes();
  ++question_counter_;
  outputs_.ClearVariantsArea();
  outputs_.AddLogLine("** " + answers_);
  outputs_.ClearQuestionArea();
  press_unfinished_ = true;
  // Finishing before the scan keeps the pupil's answers even when the bank
  // has gone missing by the last press.
  if (question_counter_ == kTestLength && phase_ == Phase::kStarted) ScoreTheTest();
  CompletePress();
}

void TestRun::SetTick(int box, bool ticked) {
  ticks_[box] = ticked;
  outputs_.SetBoxTicked(box, ticked);
}

void TestRun::ClearBoxes() {
  for (int box = 0; box < kAnswerBoxes; ++box) SetTick(box, false);
}

// The finishing step up to the record: it runs once per test.
void TestRun::ScoreTheTest() {
  phase_ = Phase::kFinished;
  outputs_.Beep();
  Score score = ScoreAnswers(answers_);
  for (const auto& line : ScoringLogLines(answers_, score)) outputs_.AddLogLine(line);
  result_to_record_ = score;
  row_queued_ = false;
}

// What a press does from the record on; a failure leaves it to the next press.
void TestRun::CompletePress() {
  if (result_to_record_ || result_to_show_) RecordTheResult();
  AreaReceiver receiver(outputs_);
  files_.Question(question_counter_ + 1, receiver);
  press_unfinished_ = false;
  outputs_.SetNextVisible(false);
}

// The rest of the finishing step: the journal's row put to wait, the
// record's lines, the row passed on to the journal, then the result window.
// The row waits before the lines are written, so that a result in the
// record is never missing from the journal, even if the program is killed
// right after; each is written once per finish, and a step that failed is
// tried again by the next press.
void TestRun::RecordTheResult() {
  if (result_to_record_) {
    const Score score = *result_to_record_;
    if (!row_queued_) {
      files_.QueueJournalRow(score, answers_);
      row_queued_ = true;
    }
    files_.AppendResult(score);
    result_to_record_.reset();
    result_to_show_ = true;
  }
  files_.PassJournalRows();
  result_to_show_ = false;
  outputs_.ShowResultWindow();
}

}  // namespace engine
