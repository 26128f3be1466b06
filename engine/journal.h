// The class journal's row for a finished test: when and who, then the result
// as the record holds it, then the answers.
//
// The fields, each in its column of files::kJournalColumns: date дд.мм.гггг,
// time чч:мм, the pupil line of the record, the class as typed at
// registration, the correct count, the percentage text, the grade, the five
// answer letters (9 for none).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scoring.h"

namespace engine {

// A local date and time to the minute.
struct Moment {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
};

// Where the journal takes the time of a finish from; tests hand in a fixed one.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Moment Now() = 0;
};

// The computer's local time.
Clock& SystemClock();

// The pupil as registered: the record's line 1 and the class, which only the
// journal keeps.
struct Pupil {
  std::string line;
  std::string class_name;
};

std::vector<std::string> JournalRow(const Moment& at, const Pupil& pupil, const Score& score,
                                    std::string_view answers);

}  // namespace engine
