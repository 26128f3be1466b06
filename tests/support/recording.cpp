#include "tests/support/recording.h"

#include "files/text_file.h"

namespace testing_support {

Lines ReadLines(std::string_view name) {
  Lines lines;
  files::ReadEveryLine(name, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

}  // namespace testing_support
