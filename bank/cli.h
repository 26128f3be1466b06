// The quiz-bank command line:
//   quiz-bank check [--title] [FILE]
//   quiz-bank import [--title] IN [OUT]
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

// import with its files named: converts `in` into `out_path` (host paths in
// UTF-8) and checks what it wrote, saying so on `out`, or says on `err` why
// nothing was written. Returns the exit code.
int Import(bool title, const std::string& in, const std::string& out_path, std::ostream& out,
           std::ostream& err);

}  // namespace bank
