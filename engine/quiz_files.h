// The quiz's files as the test run uses them: the question bank, read one
// question at a time, the result record, appended to at the finish, and the
// class journal, when the lesson folder has one.
//
// Each operation is one pass over its file; a failure is the files layer's
// FileError, and what was routed or written before it stays done.
#pragma once

#include <string_view>

#include "engine/journal.h"
#include "engine/scoring.h"
#include "files/host.h"
#include "files/question_bank.h"
#include "files/title_and_record.h"

namespace engine {

class QuizFiles {
 public:
  virtual ~QuizFiles() = default;
  // Routes question 1 of the bank into `receiver`.
  virtual void FirstQuestion(files::QuestionReceiver& receiver) = 0;
  // Routes question k of the bank into `receiver`, each question line
  // followed by the bank log line.
  virtual void Question(int k, files::QuestionReceiver& receiver) = 0;
  // Appends the record lines of `score` to the result record. Called again
  // after it failed, it tries the same finish again: the record then ends
  // with exactly one set of the lines, whatever the failed call left.
  virtual void AppendResult(const Score& score) = 0;
  // Puts the finished test's row among the rows waiting for the class
  // journal, if there is one; once per finish, before its record lines.
  virtual void QueueJournalRow(const Score& score, std::string_view answers) = 0;
  // Passes the waiting rows on to the journal. A journal held by another
  // program is no failure: the rows wait for the next pass.
  virtual void PassJournalRows() = 0;
};

// The quiz's files in the current folder.
class FilesOnDisk : public QuizFiles {
 public:
  explicit FilesOnDisk(files::Host& host = files::SystemHost(), Clock& clock = SystemClock())
      : host_(host), clock_(clock) {}

  // Registration: passes on rows still waiting for the journal, as far as it
  // can without stopping the pupil, then starts the record for the pupil and
  // keeps the pupil line and the class for the journal's rows.
  void StartRecord(std::string_view surname, std::string_view first_name, std::string_view class_name);

  void FirstQuestion(files::QuestionReceiver& receiver) override;
  void Question(int k, files::QuestionReceiver& receiver) override;
  void AppendResult(const Score& score) override;
  void QueueJournalRow(const Score& score, std::string_view answers) override;
  void PassJournalRows() override;

 private:
  files::Host& host_;
  Clock& clock_;
  // Set from a failed append that opened the record until an append succeeds.
  files::ResultStart result_start_;
  Pupil pupil_;
};

}  // namespace engine
