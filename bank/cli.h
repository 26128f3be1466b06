// The quiz-bank command line:
//   quiz-bank check [--title] [FILE]
//   quiz-bank import [--title] IN [OUT]
//   quiz-bank journal [FOLDER], quiz-bank results [-o FILE] FOLDER...
//       (bank/journal.h)
// Exit codes: 0 sound (warnings allowed), 1 problems found, 2 nothing
// checked or written (a file that cannot be read or written, a text that
// does not convert, a wrong command line).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace bank {

// `args` are the words after the program's name; reports go to `out`,
// failures to `err`.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bank
