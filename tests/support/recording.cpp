/*
 * Collects a file's lines, in order, through the files layer's own reading loop.
 */
#include "tests/support/recording.h"

#include "files/text_file.h"

namespace testing_support {

Lines ReadLines(std::string_view name, files::Host& host) {
  Lines lines;
  // The callback holds `lines` by reference, so it must not outlive this call.
  files::ReadEveryLine(
      name, [&](const std::string& line) { lines.push_back(line); }, host);
  return lines;
}

}  // namespace testing_support
