/*
 * Checks the scoring functions against fixed tables, with no files or window involved. Box ticks
 * become one letter, a string of such letters becomes a score, and the score becomes the record's
 * three lines and the log's eight. T turns the UTF-8 literals into the one-byte letters the engine
 * works with.
 */
#include "engine/scoring.h"

#include <gtest/gtest.h>

#include "tests/support/recording.h"

namespace {

using engine::LetterForBoxes;
using engine::RecordLines;
using engine::ScoreAnswers;
using engine::ScoringLogLines;

using testing_support::T;

TEST(LetterForBoxes, FirstTickedBoxInOrderOrNine) {
  struct Case {
    engine::BoxTicks ticked;
    const char* letter;
  };
  // Several ticks resolve to the earliest box: б, г and д together give б.
  const Case cases[] = {
      {{false, false, false, false, false}, "9"}, {{true, false, false, false, false}, "а"},
      {{false, true, false, false, false}, "б"},  {{false, false, true, false, false}, "в"},
      {{false, false, false, true, false}, "г"},  {{false, false, false, false, true}, "д"},
      {{false, true, false, true, true}, "б"},    {{true, true, true, true, true}, "а"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(1, LetterForBoxes(c.ticked)), T(c.letter)) << c.letter;
}

TEST(ScoreAnswers, TheSixOutcomes) {
  struct Case {
    const char* answers;
    int errors;
    const char* correct;
    const char* percentage;
    const char* grade;
  };
  // The full-mark row габав acts as the key, compared place by place: ддбав misses the first two,
  // so 3 of 5 right give 60 and grade 3. Two, one or no right answers all give grade 2.
  const Case cases[] = {
      {"габав", 0, "5", "100", "5"}, {"гавав", 1, "4", "80", "4"}, {"9абав", 1, "4", "80", "4"},
      {"ддбав", 2, "3", "60", "3"},  {"дддав", 3, "2", "40", "2"}, {"ддддв", 4, "1", "20", "2"},
      {"99999", 5, "0", "0", "2"},   {"абвгд", 5, "0", "0", "2"},
  };
  for (const auto& c : cases) {
    auto score = ScoreAnswers(T(c.answers));
    EXPECT_EQ(score.error_count, c.errors) << c.answers;
    EXPECT_EQ(score.correct_count, std::stoi(c.correct)) << c.answers;
    EXPECT_EQ(score.percentage, std::stod(c.percentage)) << c.answers;
    EXPECT_EQ(score.grade, std::stoi(c.grade)) << c.answers;
    EXPECT_EQ(RecordLines(score), (std::array<std::string, 3>{c.correct, c.percentage, c.grade}))
        << c.answers;
    auto log_lines = ScoringLogLines(T(c.answers), score);
    // Stops the test on a wrong size, since the checks below index up to 7.
    ASSERT_EQ(log_lines.size(), 8u);
    EXPECT_EQ(log_lines[5], T("Ошибок ") + std::to_string(c.errors));
    EXPECT_EQ(log_lines[6], T("Ваш результат: ") + c.percentage + " %.");
    EXPECT_EQ(log_lines[7], T("Ваша оценка: ") + c.grade);
  }
}

TEST(ScoreAnswers, PositionLinesShowEachLetter) {
  auto log_lines = ScoringLogLines(T("гавав"), ScoreAnswers(T("гавав")));
  const char* expected[] = {"i 1  г", "i 2  а", "i 3  в", "i 4  а", "i 5  в"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(log_lines[i], T(expected[i]));
}

TEST(ScoreAnswers, OnlyTheFirstFiveLettersCount) {
  // Were the trailing 99 scored too, the error count would not stay 0.
  auto score = ScoreAnswers(T("габав99"));
  EXPECT_EQ(score.error_count, 0);
  EXPECT_EQ(score.grade, 5);
  EXPECT_EQ(ScoringLogLines(T("габав99"), score).size(), 8u);
}

}  // namespace
