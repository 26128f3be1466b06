#include "engine/quiz_files.h"

namespace engine {

void FilesOnDisk::FirstQuestion(files::QuestionReceiver& receiver) { files::ExtractFirstQuestion(receiver); }

void FilesOnDisk::Question(int k, files::QuestionReceiver& receiver) {
  files::ExtractNumberedQuestion(k, BankLogLine(), receiver);
}

void FilesOnDisk::AppendResult(const Score& score) {
  auto lines = RecordLines(score);
  files::AppendResult(lines[0], lines[1], lines[2], result_start_, host_);
}

}  // namespace engine
