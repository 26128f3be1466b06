// The line reader over arbitrary bytes: the lines, joined again with LF,
// give back the file up to its end-of-file mark less every CR. The file is
// in memory.
#include "fuzz_support.h"
#include "tests/support/memory_host.h"

namespace {

// The property's own side, kept out of the coverage (see fuzz_support.h).
[[clang::no_sanitize("coverage")]] std::string ExpectedText(std::string_view bytes) {
  // A 0x1A where a line would begin ends the file.
  std::size_t end = 0;
  if (bytes.empty() || bytes[0] != '\x1A') {
    std::size_t mark_line_end = bytes.find("\n\x1A");
    end = mark_line_end == std::string_view::npos ? bytes.size() : mark_line_end + 1;
  }
  std::string text(end, '\0');
  std::size_t kept = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (bytes[i] != '\r') text[kept++] = bytes[i];  // every CR is dropped or part of a line end
  }
  text.resize(kept);
  // No empty line follows a final line end; a final lone CR, though, leaves
  // an empty last line behind.
  if (end > 0 && bytes[end - 1] == '\n') text.pop_back();
  return text;
}

[[clang::no_sanitize("coverage")]] std::string Joined(const testing_support::Lines& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testing_support::MemoryHost host;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  host.files["lines.txt"] = bytes;
  auto lines = testing_support::ReadLines("lines.txt", host);
  fuzz_support::Check(Joined(lines) == ExpectedText(bytes), "lines rejoined give back the file");
  return 0;
}
