// The test run: the state machine of one test, driven by the Start button,
// clicks on the five answer boxes and the Next button. It touches no window
// and no file: what it shows goes through TestOutputs, what it reads and
// records through QuizFiles.
//
// A FileError raised by a bank or record operation leaves the running step
// at that point; what was done before stays done.
//
// Next is offered only in a test whose Start ran to its end, question 1
// shown: Start hides it first and shows it last, and a box click shows it
// only then. So there is no answer before Start, and no finish of a test
// whose Start failed, which the pupil starts again with the Start button
// that such a Start leaves shown.
//
// A Next press that a file error stopped is finished by the next press
// rather than followed by a new one, and records no letter: a question that
// could not be read is read again, so none is skipped and no blind tick is
// scored for it; a finish whose record lines could not be written keeps its
// score and writes them, then shows the result window. The boxes ticked
// meanwhile are cleared unread, as at every press. The class journal's row
// is put to wait before the record's lines and passed on to the journal
// after them; when that fails, the next press passes it again, and the
// journal holds each test once.
#pragma once

#include <array>
#include <optional>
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
  // before it scans the bank. A press after one that failed finishes that one.
  void NextQuestion();

  const std::string& Answers() const { return answers_; }
  int QuestionCounter() const { return question_counter_; }
  bool BoxTicked(int box) const { return ticks_[box]; }

 private:
  void SetTick(int box, bool ticked);
  void ClearBoxes();
  void ScoreTheTest();
  void CompletePress();
  void RecordTheResult();

  TestOutputs& outputs_;
  QuizFiles& files_;
  std::string answers_;
  int question_counter_ = 0;
  BoxTicks ticks_{false, false, false, false, true};

  enum class Phase {
    kNotStarted,  // no Start yet, or the latest one failed before question 1
    kStarted,     // question 1 shown: the fifth press finishes
    kFinished,    // the finishing step has begun: its score is taken
  };
  Phase phase_ = Phase::kNotStarted;
  // From the moment a press has recorded its letter until it has run to its
  // end: the next press finishes it.
  bool press_unfinished_ = false;
  // The score of a finish whose record lines are not written yet.
  std::optional<Score> result_to_record_;
  // The record's lines are written but the result window is not shown yet
  // (passing the journal's row failed).
  bool result_to_show_ = false;
  // The finish's journal row is waiting; it is put there once per finish.
  bool row_queued_ = false;
};

}  // namespace engine
