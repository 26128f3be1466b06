// The answer sheet and its scoring against the built-in correct answers, and
// the texts the scoring writes: its log lines and the record's result lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"

namespace engine {

// The questions of a test, and their correct answers in order.
inline constexpr int kTestLength = 5;
inline constexpr std::string_view kCorrectAnswers = "габав"_cp1251;
static_assert(kCorrectAnswers.size() == kTestLength, "a correct answer for each question");

// The answer boxes а..д, a count of their own: that the questions are as
// many is chance, and a test of six questions still has five boxes.
inline constexpr int kAnswerBoxes = 5;
// The answer letters of the boxes, in order; 9 stands for no answer.
inline constexpr std::string_view kBoxLetters = "абвгд"_cp1251;
static_assert(kBoxLetters.size() == kAnswerBoxes, "a letter for each box");
inline constexpr char kNoAnswer = '9';

// Which answer boxes are ticked, а..д.
using BoxTicks = std::array<bool, kAnswerBoxes>;

// The letter of the first ticked box in the order а..д, or 9 for none.
char LetterForBoxes(const BoxTicks& ticked);

struct Score {
  int error_count = 0;    // 0..5
  int correct_count = 0;  // 0..5
  double percentage = 0;  // 100, 80, ... 0
  int grade = 2;          // 2..5
};

// Scores the first five letters of `answers`, which holds at least five.
Score ScoreAnswers(std::string_view answers);

// The percentage as the log and the record write it: "100", "80", ... "0".
std::string PercentageText(double percentage);

// The scoring's eight log lines in the order they are written: a position
// line for each of the first five letters of `answers`, then the error,
// result and grade lines of `score`.
std::vector<std::string> ScoringLogLines(std::string_view answers, const Score& score);

// Lines 2 to 4 of the result record: correct count, percentage, grade.
std::array<std::string, 3> RecordLines(const Score& score);

// The log line that follows every question line of a numbered scan: "sum1= 5".
std::string BankLogLine();

}  // namespace engine
