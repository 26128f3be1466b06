// The line reader over arbitrary bytes: the lines, joined again with LF,
// give back the file up to its end-of-file mark less every CR.
#include "fuzz_support.h"

namespace {

std::string ExpectedText(std::string_view bytes) {
  // A 0x1A where a line would begin ends the file.
  std::size_t end = bytes.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1A' && (i == 0 || bytes[i - 1] == '\n')) {
      end = i;
      break;
    }
  }
  std::string text;
  for (char byte : bytes.substr(0, end)) {
    if (byte != '\r') text.push_back(byte);  // every CR is dropped or part of a line end
  }
  // No empty line follows a final line end; a final lone CR, though, leaves
  // an empty last line behind.
  if (end > 0 && bytes[end - 1] == '\n') text.pop_back();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnterPrivateFolder();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  testing_support::WriteBytes("lines.txt", bytes);
  auto lines = testing_support::ReadLines("lines.txt");
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  fuzz_support::Check(joined == ExpectedText(bytes), "lines rejoined give back the file");
  return 0;
}
