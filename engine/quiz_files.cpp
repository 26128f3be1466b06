#include "engine/quiz_files.h"

#include "files/journal_file.h"
#include "files/title_and_record.h"

namespace engine {

void FilesOnDisk::StartRecord(std::string_view surname, std::string_view first_name,
                              std::string_view class_name) {
  // The waiting rows go first, so that the row of a finish the program was
  // killed after is in the journal before its record is emptied; a failure
  // leaves them waiting for the finish.
  files::TryPassWaitingRows(host_);
  files::StartRecord(surname, first_name, host_);
  pupil_ = {files::PupilLine(surname, first_name), std::string(class_name)};
}

void FilesOnDisk::FirstQuestion(files::QuestionReceiver& receiver) { files::ExtractFirstQuestion(receiver); }

void FilesOnDisk::Question(int k, files::QuestionReceiver& receiver) {
  files::ExtractNumberedQuestion(k, BankLogLine(), receiver);
}

void FilesOnDisk::AppendResult(const Score& score) {
  auto lines = RecordLines(score);
  files::AppendResult(lines[0], lines[1], lines[2], result_start_, host_);
}

void FilesOnDisk::QueueJournalRow(const Score& score, std::string_view answers) {
  files::QueueJournalRow(JournalRow(clock_.Now(), pupil_, score, answers), host_);
}

void FilesOnDisk::PassJournalRows() { files::PassWaitingRows(host_); }

}  // namespace engine
