/*
 * Turns ticked boxes into an answer letter, and a string of such letters into a Score and its
 * texts. ScoreAnswers computes the Score; the log and record lines then format it, sharing
 * PercentageText so that both show the same figure. Nothing here keeps state between calls.
 */
#include "engine/scoring.h"

#include <charconv>
#include <cmath>

namespace engine {

char LetterForBoxes(const BoxTicks& ticked) {
  for (int box = 0; box < kAnswerBoxes; ++box) {
    if (ticked[box]) return kBoxLetters[box];
  }
  return kNoAnswer;
}

namespace {

// Each bound belongs to the higher grade: exactly 60 gives 3, 75 gives 4 and 90 gives 5.
int Grade(double percentage) {
  if (percentage < 60) return 2;
  if (percentage < 75) return 3;
  if (percentage < 90) return 4;
  return 5;
}

}  // namespace

Score ScoreAnswers(std::string_view answers) {
  Score score;
  for (int i = 0; i < kTestLength; ++i) {
    // An unanswered question holds 9, which matches no correct letter, so it counts as an error.
    if (answers[i] != kCorrectAnswers[i]) ++score.error_count;
  }
  score.correct_count = kTestLength - score.error_count;
  // Rounds half to even, the default rounding mode.
  double wrong_share = std::nearbyint(score.error_count * 100.0 / kTestLength);
  // With 2 errors of 5 the wrong share is 40, leaving 60 percent and grade 3.
  score.percentage = 100 - wrong_share;
  score.grade = Grade(score.percentage);
  return score;
}

// The general form with at most 15 significant digits: a whole number is its
// digits alone, whatever the locale's decimal separator.
std::string PercentageText(double percentage) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, percentage, std::chars_format::general, 15);
  // to_chars writes no terminating null, so the end comes from result.ptr.
  return std::string(text, result.ptr);
}

std::vector<std::string> ScoringLogLines(std::string_view answers, const Score& score) {
  std::vector<std::string> lines;
  for (int i = 1; i <= kTestLength; ++i) lines.push_back("i " + std::to_string(i) + "  " + answers[i - 1]);
  lines.push_back(std::string("Ошибок "_cp1251) + std::to_string(score.error_count));
  lines.push_back(std::string("Ваш результат: "_cp1251) + PercentageText(score.percentage) + " %.");
  lines.push_back(std::string("Ваша оценка: "_cp1251) + std::to_string(score.grade));
  return lines;
}

std::array<std::string, 3> RecordLines(const Score& score) {
  return {std::to_string(score.correct_count), PercentageText(score.percentage), std::to_string(score.grade)};
}

std::string BankLogLine() { return "sum1= " + std::to_string(kTestLength); }

}  // namespace engine
