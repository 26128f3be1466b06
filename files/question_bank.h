// The question bank "Chapter1.txt": two rules that route its lines to the
// question area, the variants area and the diagnostic log.
//
// Both scans read the whole file, from the first line to its end, and route
// each line the moment it is read, so the receiver may act between lines.
// Every file operation is followed by the I/O check: a missing or unreadable
// bank raises FileError, and lines routed before it stay routed.
#pragma once

#include <string>
#include <string_view>

#include "files/host.h"
#include "text/cp1251.h"

namespace files {

inline constexpr std::string_view kBankName = "Chapter1.txt"_cp1251;

// Where the scans put the lines they route.
class QuestionReceiver {
 public:
  virtual ~QuestionReceiver() = default;
  virtual void QuestionLine(const std::string& line) = 0;
  virtual void VariantLine(const std::string& line) = 0;
  virtual void LogLine(const std::string& line) = 0;
};

// Where one line goes.
enum class Route { kNowhere, kQuestion, kVariant };

// The first-question rule: question 1 from the head of the bank. The question
// lines run to the first line ending in ':', the variant lines from there to
// the first empty line; the rule writes no log lines.
class FirstQuestionRule {
 public:
  Route Next(std::string_view line);

 private:
  bool collecting_ = true;
  bool in_text_ = true;
  long line_number_ = 0;
  long last_colon_line_ = 0;  // 0: no colon line yet
};

// The numbered-question rule: question k is the block from the first line
// with the number prefix "k." up to the first empty line after it. Each line
// goes by the second character of the latest non-empty line: ')' makes it a
// variant line, anything else a question line followed by a log line.
class NumberedQuestionRule {
 public:
  explicit NumberedQuestionRule(int k) : k_(k) {}
  Route Next(std::string_view line);

 private:
  int k_;
  bool begun_ = false;
  bool open_ = true;
  bool has_routing_char_ = false;
  char routing_char_ = 0;
};

// True when `line` starts, after blanks only, with the decimal k (1 to 99, no
// leading zero) and a point.
bool HasNumberPrefix(std::string_view line, int k);

// A scan routes each line of the bank the moment it is read: the rule says
// where it goes, and the receiver gets it there. The extracts below feed a
// scan every line of the bank file; a scan may as well be fed lines already
// read.
class FirstQuestionScan {
 public:
  explicit FirstQuestionScan(QuestionReceiver& receiver) : receiver_(receiver) {}
  void Line(const std::string& line);

 private:
  FirstQuestionRule rule_;
  QuestionReceiver& receiver_;
};

// `log_line` follows every question line of the block in the receiver's log;
// the test run says what it holds.
class NumberedQuestionScan {
 public:
  NumberedQuestionScan(int k, const std::string& log_line, QuestionReceiver& receiver)
      : rule_(k), log_line_(log_line), receiver_(receiver) {}
  void Line(const std::string& line);

 private:
  NumberedQuestionRule rule_;
  const std::string& log_line_;
  QuestionReceiver& receiver_;
};

void ExtractFirstQuestion(QuestionReceiver& receiver, Host& host = SystemHost());
void ExtractNumberedQuestion(int k, const std::string& log_line, QuestionReceiver& receiver,
                             Host& host = SystemHost());

}  // namespace files
