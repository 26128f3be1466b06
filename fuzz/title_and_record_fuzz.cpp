// Reading the title and the record over arbitrary bytes. The one target on
// real files: the Cyrillic names go through the system's host.
#include "files/title_and_record.h"
#include "fuzz_support.h"

namespace {

using Headline = testing_support::RecordingHeadline;
using Labels = testing_support::RecordingLabels;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnterPrivateFolder();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The constants hold Windows-1251 bytes; WriteBytes gets the names as UTF-8, while ReadLines
  // below takes the constant itself.
  auto title_name = *cp1251::ToUtf8(files::kTitleName);
  auto record_name = *cp1251::ToUtf8(files::kRecordName);
  testing_support::WriteBytes(title_name, bytes);
  testing_support::WriteBytes(record_name, bytes);
  // Both files hold the same bytes, so the title's lines also serve as the expected lines of the
  // record.
  auto lines = testing_support::ReadLines(files::kTitleName);

  Headline headline;
  files::ReadTitle(headline);
  // Holds one entry at most, and none when every line is empty, so a second SetText would break
  // the property too.
  std::vector<std::string> expected_headline;
  for (const auto& line : lines) {
    if (!line.empty()) {
      expected_headline.push_back(line);
      break;
    }
  }
  fuzz_support::Check(headline.texts == expected_headline, "the headline is the first non-empty line");

  Labels labels;
  files::ReadRecord(labels);
  fuzz_support::Check(labels.shown.size() == std::min<std::size_t>(lines.size(), 4),
                      "one label per line, at most four");
  // The size check above keeps lines[i] in range; labels count from 1, so shown[0] must carry
  // number 1.
  for (std::size_t i = 0; i < labels.shown.size(); ++i) {
    fuzz_support::Check(
        labels.shown[i].first == static_cast<int>(i) + 1 && labels.shown[i].second == lines[i],
        "label n shows line n");
  }
  return 0;
}
