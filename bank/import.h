// quiz-bank import, and the window's Convert button: a teacher's text in any
// encoding becomes the quiz's Windows-1251 file, cleaned of what editors slip
// in, and a good file is never lost on the way.
//
// The rules:
// - nothing is written when the text does not convert (exit 2), nor when the
//   new file has errors and the target already exists (exit 1), unless forced;
// - the target is replaced in one step: the bytes go into a fresh temporary
//   file beside it (created anew, never through a link), which reaches the
//   disk before it takes the target's name, and the folder after; on any
//   failure the temporary file is removed;
// - the file replaced is kept beside it as one backup, "<name> (прежний).txt";
// - a target that is a symbolic link of the user's own keeps its link: the
//   file it leads to is replaced, since that is the file the quiz reads
//   through it. A link of another user is refused, as it may lead anywhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bank/check.h"

namespace bank {

class Disk;

struct ImportRequest {
  std::string in{};    // the teacher's file, as named (UTF-8); found as the quiz finds a file
  std::string out{};   // the file to write (a host path, UTF-8); empty: the quiz's file in the current folder
  bool title = false;  // a title file (Имя.txt) rather than a question bank
  bool force = false;  // write a new file with errors over an existing one
  Disk* disk = nullptr;  // the system's when null
};

struct ImportResult {
  int exit_code = 2;  // 0 written and sound, 1 errors (written or not), 2 nothing converted or written
  bool written = false;
  std::string target;                 // the file written, or that would have been (UTF-8)
  std::optional<std::string> backup;  // where the replaced file is kept
  // Why nothing was written, in Russian (UTF-8); empty when written.
  std::vector<std::string> failures;
  // What was done, before the report.
  std::vector<std::string> notes;
  // The report of the converted text, the cleaning warnings among its
  // findings; none when the text did not convert.
  std::optional<Report> report;
};

ImportResult ImportBank(const ImportRequest& request);

// Puts `bytes` in place of the file `target` (a host path) the way import
// does: a fresh temporary file, synced, renamed over it, the folder synced.
// False, with `failure` (Russian, UTF-8), when `target` is as it was.
bool ReplaceFile(const std::string& target, const std::string& bytes, std::string& failure);

// The backup's name for a target: "Chapter1.txt" keeps "Chapter1 (прежний).txt".
std::string BackupPath(const std::string& target);

}  // namespace bank
