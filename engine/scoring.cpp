#include "engine/scoring.h"

#include <charconv>
#include <cmath>

namespace engine {

char LetterForBoxes(const std::array<bool, kTestLength>& ticked) {
  for (int box = 0; box < kTestLength; ++box) {
    if (ticked[box]) return kBoxLetters[box];
  }
  return kNoAnswer;
}

namespace {

// The general form with at most 15 significant digits: a whole number is its
// digits alone, whatever the locale's decimal separator.
std::string PercentageText(double percentage) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, percentage, std::chars_format::general, 15);
  return std::string(text, result.ptr);
}

std::string Grade(double percentage) {
  if (percentage < 60) return "2";
  if (percentage < 75) return "3";
  if (percentage < 90) return "4";
  return "5";
}

}  // namespace

std::string BankLogLine() { return "sum1= " + std::to_string(kTestLength); }

Score ScoreAnswers(std::string_view answers) {
  Score score;
  for (int i = 1; i <= kTestLength; ++i) {
    score.log_lines.push_back("i " + std::to_string(i) + "  " + answers[i - 1]);
    if (answers[i - 1] != kCorrectAnswers[i - 1]) ++score.error_count;
  }
  score.log_lines.push_back(std::string("Ошибок "_cp1251) + std::to_string(score.error_count));
  // Rounds half to even, the default rounding mode.
  double wrong_share = std::nearbyint(score.error_count * 100.0 / kTestLength);
  score.percentage = 100 - wrong_share;
  score.percentage_text = PercentageText(score.percentage);
  score.log_lines.push_back(std::string("Ваш результат: "_cp1251) + score.percentage_text + " %.");
  score.grade = Grade(score.percentage);
  score.log_lines.push_back(std::string("Ваша оценка: "_cp1251) + score.grade);
  score.correct_count = std::to_string(kTestLength - score.error_count);
  return score;
}

}  // namespace engine
