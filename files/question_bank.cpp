/*
 * Reads the bank through ReadEveryLine and passes each line to a scan, whose rule picks the route
 * and whose receiver takes the line. The rules carry state from line to line, so each extract
 * builds a new scan and feeds it in file order.
 */
#include "files/question_bank.h"

#include "files/text_file.h"

namespace files {
namespace {

bool IsColonLine(std::string_view line) { return !line.empty() && line.back() == ':'; }

}  // namespace

// The order of the tests decides the edges: the first colon line still counts as question text, a
// later one goes nowhere, and the closing empty line is routed before collecting stops. "Q",
// "Pick:", "a", "" give question, question, variant, variant.
Route FirstQuestionRule::Next(std::string_view line) {
  ++line_number_;
  Route route = Route::kNowhere;
  if (collecting_ && in_text_) route = Route::kQuestion;
  if (IsColonLine(line)) {
    in_text_ = false;
    last_colon_line_ = line_number_;
  }
  if (collecting_ && !in_text_ && line_number_ > last_colon_line_) route = Route::kVariant;
  if (line.empty()) collecting_ = false;
  return route;
}

bool HasNumberPrefix(std::string_view line, int k) {
  // The upper bound also keeps two digits and the point within `expected`.
  if (k < 1 || k > 99) return false;
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  // "k." in place, without a string of its own: the rule asks it of every
  // line until the question begins.
  char expected[3];
  std::size_t length = 0;
  if (k >= 10) expected[length++] = static_cast<char>('0' + k / 10);
  expected[length++] = static_cast<char>('0' + k % 10);
  expected[length++] = '.';
  // The point ends the number, so k = 1 does not match "12. ...".
  return line.substr(start).starts_with(std::string_view(expected, length));
}

Route NumberedQuestionRule::Next(std::string_view line) {
  // An empty line keeps the route of the line before it, while a one-character line clears the
  // routing character and so counts as question text.
  if (!line.empty()) {
    has_routing_char_ = line.size() >= 2;
    routing_char_ = has_routing_char_ ? line[1] : '\0';
  }
  // Once begun, the question stays begun.
  if (!begun_ && HasNumberPrefix(line, k_)) begun_ = true;
  Route route = Route::kNowhere;
  if (begun_ && open_) {
    route = has_routing_char_ && routing_char_ == ')' ? Route::kVariant : Route::kQuestion;
  }
  // Tested after routing, so the closing empty line is still delivered. Empty lines before the
  // question do not close it, and once closed it stays so, even if "k." comes again.
  if (begun_ && line.empty()) open_ = false;
  return route;
}

void FirstQuestionScan::Line(const std::string& line) {
  switch (rule_.Next(line)) {
    case Route::kQuestion: receiver_.QuestionLine(line); break;
    case Route::kVariant: receiver_.VariantLine(line); break;
    case Route::kNowhere: break;
  }
}

void NumberedQuestionScan::Line(const std::string& line) {
  switch (rule_.Next(line)) {
    case Route::kQuestion:
      receiver_.QuestionLine(line);
      receiver_.LogLine(log_line_);
      break;
    case Route::kVariant: receiver_.VariantLine(line); break;
    case Route::kNowhere: break;
  }
}

void ExtractFirstQuestion(QuestionReceiver& receiver, Host& host) {
  FirstQuestionScan scan(receiver);
  ReadEveryLine(
      kBankName, [&](const std::string& line) { scan.Line(line); }, host);
}

void ExtractNumberedQuestion(int k, const std::string& log_line, QuestionReceiver& receiver, Host& host) {
  NumberedQuestionScan scan(k, log_line, receiver);
  ReadEveryLine(
      kBankName, [&](const std::string& line) { scan.Line(line); }, host);
}

}  // namespace files
