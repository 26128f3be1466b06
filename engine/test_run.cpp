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
  start_pressed_ = true;
  outputs_.SetNextVisible(true);
  ClearBoxes();
  outputs_.ClearQuestionArea();
  outputs_.ClearLog();
  outputs_.ClearVariantsArea();
  answers_.clear();
  question_counter_ = 0;
  AreaReceiver receiver(outputs_);
  files_.FirstQuestion(receiver);
  phase_ = Phase::kStarted;
  outputs_.SetStartVisible(false);
}

void TestRun::ClickAnswerBox(int box) {
  bool tick = !ticks_[box];
  for (int other = 0; other < kTestLength; ++other) {
    if (other != box && tick) SetTick(other, false);
  }
  SetTick(box, tick);
  if (start_pressed_) outputs_.SetNextVisible(true);
}

void TestRun::NextQuestion() {
  answers_ += LetterForBoxes(ticks_);
  ClearBoxes();
  ++question_counter_;
  outputs_.ClearVariantsArea();
  outputs_.AddLogLine("** " + answers_);
  outputs_.ClearQuestionArea();
  // Finishing before the scan keeps the pupil's answers even when the bank
  // has gone missing by the last press.
  if (question_counter_ == kTestLength && phase_ == Phase::kStarted) Finish();
  AreaReceiver receiver(outputs_);
  files_.Question(question_counter_ + 1, receiver);
  outputs_.SetNextVisible(false);
}

void TestRun::SetTick(int box, bool ticked) {
  ticks_[box] = ticked;
  outputs_.SetBoxTicked(box, ticked);
}

void TestRun::ClearBoxes() {
  for (int box = 0; box < kTestLength; ++box) SetTick(box, false);
}

void TestRun::Finish() {
  // A record that cannot be appended to loses this result: a later press
  // does not try again.
  phase_ = Phase::kFinished;
  outputs_.Beep();
  Score score = ScoreAnswers(answers_);
  for (const auto& line : ScoringLogLines(answers_, score)) outputs_.AddLogLine(line);
  files_.AppendResult(score);
  // The class journal comes after the record, so that its failure never
  // costs the record its lines.
  files_.AppendJournalRow(score, answers_);
  outputs_.ShowResultWindow();
}

}  // namespace engine
