// The test run: the state machine of one test, driven by the Start button,
// clicks on the five answer boxes and the Next button. It touches no window
// and no file: what it shows goes through TestOutputs, what it reads and
// records through QuizFiles.
//
// A FileError raised by a bank or record operation leaves the running step
// at that point; what was done before stays done.
//
// Only a Start that ran to its end, question 1 shown, begins a test that the
// fifth Next press finishes. A Start that failed on the bank still empties
// the answers and the counter, and the presses after it go on as usual, but
// they never finish: a test of which the pupil saw no question must not put
// its result in the record, nor use up the finish of the real test.
#pragma once

#include <array>
#include <string>

#include "engine/quiz_files.h"
#include "engine/scoring.h"

namespace engine {

class TestOutputs {
 public:
  virtual ~TestOutputs() = default;
  virtual void ClearQuestionArea() = 0;
  virtual void AddQuestionLine(const std::string& line) = 0;
  virtual void ClearVariantsArea() = 0;
  virtual void AddVariantLine(const std::string& line) = 0;
  virtual void ClearLog() = 0;
  virtual void AddLogLine(const std::string& line) = 0;
  virtual void SetStartVisible(bool visible) = 0;
  virtual void SetNextVisible(bool visible) = 0;
  // The program's own change of box `box` (0..4 for а..д); never a click.
  virtual void SetBoxTicked(int box, bool ticked) = 0;
  virtual void Beep() = 0;
  virtual void ShowResultWindow() = 0;
};

class TestRun {
 public:
  // The outputs must start as the test window first shows them: only д
  // ticked, Start shown, Next hidden, all areas empty.
  TestRun(TestOutputs& outputs, QuizFiles& files);

  void StartTest();
  // The user clicked box `box` (0..4 for а..д). It shows Next only in a test
  // whose Start showed question 1: before that there is nothing to answer.
  void ClickAnswerBox(int box);
  // The fifth press since a Start that ran to its end finishes the test,
  // before it scans the bank.
  void NextQuestion();

  const std::string& Answers() const { return answers_; }
  int QuestionCounter() const { return question_counter_; }
  bool BoxTicked(int box) const { return ticks_[box]; }

 private:
  void SetTick(int box, bool ticked);
  void ClearBoxes();
  void Finish();

  TestOutputs& outputs_;
  QuizFiles& files_;
  std::string answers_;
  int question_counter_ = 0;
  std::array<bool, kTestLength> ticks_{false, false, false, false, true};

  enum class Phase {
    kNotStarted,  // no Start yet, or the latest one failed before question 1
    kStarted,     // question 1 shown: the fifth press finishes
    kFinished,    // the finishing step has run, or failed part-way
  };
  Phase phase_ = Phase::kNotStarted;
  // Start has been pressed, whatever came of it: only then has the pupil a
  // question on the way, and a box click shows Next.
  bool start_pressed_ = false;
};

}  // namespace engine
