// Banks for the quiz-bank tests: written as UTF-8 in the test, handed to the
// tool as the bytes a teacher's file holds.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bank/cli.h"
#include "tests/support/recording.h"
#include "text/cp1251.h"

namespace bank_testing {

using testing_support::Lines;

// The lines in Windows-1251, each ended by CR LF.
inline std::string Bank(const Lines& utf8_lines) {
  std::string bytes;
  for (const auto& line : utf8_lines) bytes += cp1251::FromUtf8(line) + "\r\n";
  return bytes;
}

// The sound five-question bank of the tests, as UTF-8 lines.
inline Lines SoundBank() {
  return {"1. Какое устройство выводит текст на бумагу? Выберите ответ:",
          "а) клавиатура",
          "б) сканер",
          "в) мышь",
          "г) принтер",
          "д) микрофон",
          "",
          "2. Сколько бит в одном байте?",
          "а) 8",
          "б) 16",
          "в) 2",
          "",
          "3. Какая единица самая большая?",
          "а) байт",
          "б) мегабайт",
          "в) бит",
          "",
          "4. Как называется программа для просмотра веб-страниц?",
          "а) браузер",
          "б) архиватор",
          "",
          "5. Как записать 5 в двоичной системе?",
          "а) 11",
          "б) 100",
          "в) 101",
          ""};
}

// The sound bank with line `number` (from 1) replaced, inserted before, or removed.
inline Lines Replaced(long number, const std::string& line, Lines lines = SoundBank()) {
  lines[number - 1] = line;
  return lines;
}
inline Lines Inserted(long before, const std::string& line) {
  Lines lines = SoundBank();
  lines.insert(lines.begin() + before - 1, line);
  return lines;
}
inline Lines Removed(long number, Lines lines = SoundBank()) {
  lines.erase(lines.begin() + number - 1);
  return lines;
}
inline Lines Appended(const Lines& more) {
  Lines lines = SoundBank();
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// `bytes` with every `mark` replaced by `byte`, for a byte that UTF-8 test text cannot hold.
inline std::string WithByte(std::string bytes, char mark, char byte) {
  std::replace(bytes.begin(), bytes.end(), mark, byte);
  return bytes;
}

struct BankCase {
  const char* name;
  std::string bytes;
  int exit_code;
  std::vector<std::string> report_lines;  // each the start of a line of the report
};
inline void PrintTo(const BankCase& bank_case, std::ostream* out) { *out << bank_case.name; }

inline std::string Utf8(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// A test name from a case's `name`.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

struct Run {
  int exit_code = 0;
  std::string out;
  std::string err;
  // True when some line of the output starts with `start`.
  bool HasLine(const std::string& start) const {
    std::istringstream lines(out + err);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.starts_with(start)) return true;
    }
    return false;
  }
};

inline Run RunTool(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  Run run;
  run.exit_code = bank::Main(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace bank_testing
