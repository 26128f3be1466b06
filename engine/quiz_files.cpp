#include "engine/quiz_files.h"

#include "files/journal_file.h"
#include "files/title_and_record.h"

namespace engine {

void FilesOnDisk::StartRecord(std::string_view surname, std::string_view first_name,
                              std::string_view class_name) {
  files::StartRecord(surname, first_name);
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

void FilesOnDisk::AppendJournalRow(const Score& score, std::string_view answers) {
  files::AppendJournalRow(JournalRow(clock_.Now(), pupil_, score, answers));
}

}  // namespace engine
