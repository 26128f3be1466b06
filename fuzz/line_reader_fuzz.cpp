// The line reader over arbitrary bytes: the lines, joined again with LF,
// give back the file up to its end-of-file mark less every CR. The file is
// in memory.
#include "files/memory_host.h"
#include "files/text_file.h"
#include "fuzz_support.h"

namespace {

// The property's own side, kept out of the coverage (see fuzz_support.h).
// It fills strings that live from one input to the next, so that a run
// allocates only while inputs grow.
[[clang::no_sanitize("coverage")]] void ExpectedText(std::string_view bytes, std::string& text) {
  // A 0x1A where a line would begin ends the file. Plain loops over the
  // bytes: the string classes' own calls are compiled with coverage, and
  // would cost a callback per byte.
  std::size_t end = bytes.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1A' && (i == 0 || bytes[i - 1] == '\n')) {
      end = i;
      break;
    }
  }
  text.resize(end);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (bytes[i] != '\r') text[kept++] = bytes[i];  // every CR is dropped or part of a line end
  }
  text.resize(kept);
  // No empty line follows a final line end; a final lone CR, though, leaves
  // an empty last line behind.
  if (end > 0 && bytes[end - 1] == '\n') text.pop_back();
}

[[clang::no_sanitize("coverage")]] void Join(std::string& joined, bool& first, const std::string& line) {
  if (!first) joined += '\n';
  first = false;
  joined += line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static files::MemoryHost host;
  static std::string& file = host.files["lines.txt"];
  static std::string joined, expected;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  file = bytes;
  joined.clear();
  bool first = true;
  files::ReadEveryLine(
      "lines.txt", [&](const std::string& line) { Join(joined, first, line); }, host);
  ExpectedText(bytes, expected);
  fuzz_support::Check(joined == expected, "lines rejoined give back the file");
  return 0;
}
