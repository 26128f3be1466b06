#include "engine/journal.h"

#include <cstdio>
#include <ctime>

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
  auto result = RecordLines(score);
  return {DateText(at), TimeText(at), pupil.line, pupil.class_name,
          result[0],    result[1],    result[2],  std::string(answers)};
}

}  // namespace engine
