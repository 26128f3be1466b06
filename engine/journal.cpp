/*
 * Turns a finish time, a pupil, a score and the answers into one journal row. The result texts
 * come from RecordLines, so the row and the record hold identical strings. JournalRow reads no
 * clock itself; the caller passes the moment in.
 */
#include "engine/journal.h"

#include <cstdio>
#include <ctime>

#include "files/journal_file.h"

namespace engine {
namespace {

class LocalClock : public Clock {
 public:
  Moment Now() override {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
  }
};

std::string DateText(const Moment& at) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", at.day, at.month, at.year);
  return text;
}

std::string TimeText(const Moment& at) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", at.hour, at.minute);
  return text;
}

}  // namespace

Clock& SystemClock() {
  static LocalClock clock;
  return clock;
}

std::vector<std::string> JournalRow(const Moment& at, const Pupil& pupil, const Score& score,
                                    std::string_view answers) {
  using files::JournalColumn;
  using files::PlaceOf;
  auto result = RecordLines(score);
  files::JournalFields row;
  row[PlaceOf(JournalColumn::kDate)] = DateText(at);
  row[PlaceOf(JournalColumn::kTime)] = TimeText(at);
  row[PlaceOf(JournalColumn::kPupil)] = pupil.line;
  row[PlaceOf(JournalColumn::kClass)] = pupil.class_name;
  // These indices rely on the order RecordLines returns: correct count, percentage, grade.
  // Reordering it would silently swap the columns.
  row[PlaceOf(JournalColumn::kCorrect)] = result[0];
  row[PlaceOf(JournalColumn::kPercentage)] = result[1];
  row[PlaceOf(JournalColumn::kGrade)] = result[2];
  row[PlaceOf(JournalColumn::kAnswers)] = answers;
  return {row.begin(), row.end()};
}

}  // namespace engine
