// quiz-bank check: what a pupil will see of a question bank or a title file,
// and every problem found in it.
//
// The file is read with the quiz's own reader (files::ReadEveryLine) and its
// lines routed by the quiz's own rules, question 1 by the first-question
// rule and questions 2 to 6 by the numbered-question rule, as the test run
// does at Start and at each Next press.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/encoding.h"

namespace bank {

// A problem (an error, for the teacher) makes the pupil see something other
// than what the teacher wrote, or keeps the test from being taken or scored
// as meant; a warning is harmless for the lesson.
struct Finding {
  enum class Kind { kProblem, kWarning };
  Kind kind = Kind::kProblem;
  long line = 0;     // 0: the file as a whole
  std::string text;  // UTF-8
};

struct NumberedLine {
  long number = 0;
  std::string text;  // as read: Windows-1251 bytes
};

// One question as the test window shows it.
struct ShownQuestion {
  int number = 0;
  std::vector<NumberedLine> question_lines;
  std::vector<NumberedLine> variant_lines;
  char correct_letter = 0;  // the quiz's correct answer (Windows-1251); 0 for question 6
  long correct_line = 0;    // the variant line that begins with that letter and ')'; 0 when none
};

struct Report {
  enum class Kind { kBank, kTitle };
  Kind kind = Kind::kBank;
  std::string file;  // the file as the teacher named it (UTF-8)
  Detection detection;
  long line_count = 0;
  std::vector<ShownQuestion> questions;  // bank: questions 1 to 5 that were found, and 6 if present
  std::optional<NumberedLine> headline;  // title file
  std::vector<Finding> findings;         // in the order of their lines, the whole file last

  bool Sound() const;  // no problem, warnings allowed
  int ExitCode() const { return Sound() ? 0 : 1; }
};

// `name` is the quiz's kind of file name (Windows-1251 bytes), found as the
// quiz finds it; `file` names it in the report. Raise files::FileError when
// the file cannot be read.
Report CheckBank(std::string_view name, const std::string& file);
Report CheckTitle(std::string_view name, const std::string& file);

// The same for a file's bytes already read, or about to be written.
Report CheckBankBytes(std::string_view bytes, const std::string& file);
Report CheckTitleBytes(std::string_view bytes, const std::string& file);

// The report in Russian, one UTF-8 string a line, with empty strings between
// its parts: what the command prints and what a window shows.
std::vector<std::string> ReportLines(const Report& report);
void Print(const Report& report, std::ostream& out);

// The command that converts `file` into the quiz's file beside it.
std::string ImportAdvice(Report::Kind kind, const std::string& file);

}  // namespace bank
