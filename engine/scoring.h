// The answer sheet and its scoring against the built-in correct answers.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"

namespace engine {

inline constexpr int kTestLength = 5;
inline constexpr std::string_view kCorrectAnswers = "габав"_cp1251;
// The answer letters of the five boxes, in order; 9 stands for no answer.
inline constexpr std::string_view kBoxLetters = "абвгд"_cp1251;
inline constexpr char kNoAnswer = '9';

// The letter of the first ticked box in the order а..д, or 9 for none.
char LetterForBoxes(const std::array<bool, kTestLength>& ticked);

struct Score {
  int error_count = 0;
  double percentage = 0;
  std::string percentage_text;         // "100", "80", ... "0"
  std::string grade;                   // "2".."5"
  std::string correct_count;           // "0".."5"
  std::vector<std::string> log_lines;  // in the order they are written
};

// The log line that follows every question line of a numbered scan: "sum1= 5".
std::string BankLogLine();

// Scores the first five letters of `answers`, which holds at least five.
Score ScoreAnswers(std::string_view answers);

}  // namespace engine
