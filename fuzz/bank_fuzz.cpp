// Both bank rules over arbitrary bytes. The first byte picks the question
// number of the numbered rule; the rest is the bank, a file in memory.
#include "files/question_bank.h"
#include "fuzz_support.h"
#include "tests/support/memory_host.h"

namespace {

using Extract = testing_support::RecordingReceiver;
using testing_support::Lines;

// The properties' own side, kept out of the coverage (see fuzz_support.h).
[[clang::no_sanitize("coverage")]] void CheckFirstQuestion(const Extract& first, const Lines& lines) {
  fuzz_support::Check(first.log.empty(), "the first-question rule writes no log");
  fuzz_support::Check(first.questions.size() <= lines.size() &&
                          std::equal(first.questions.begin(), first.questions.end(), lines.begin()),
                      "the first question's lines are the bank's first lines");
  fuzz_support::Check(first.questions.size() + first.variants.size() <= lines.size(),
                      "no line is routed twice");
}

[[clang::no_sanitize("coverage")]] void CheckNumberedQuestion(const Extract& numbered, int k) {
  fuzz_support::Check(numbered.log.size() == numbered.questions.size(), "one log line per question line");
  for (const auto& line : numbered.log) {
    fuzz_support::Check(line == "sum1= 5", "every log line is sum1= 5");
  }
  fuzz_support::Check(numbered.questions.empty() || files::HasNumberPrefix(numbered.questions[0], k),
                      "the block begins with its number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static testing_support::MemoryHost host;
  int k = data[0];
  host.files[std::string(files::kBankName)].assign(reinterpret_cast<const char*>(data + 1), size - 1);
  auto lines = testing_support::ReadLines(files::kBankName, host);

  Extract first;
  files::ExtractFirstQuestion(first, host);
  CheckFirstQuestion(first, lines);

  Extract numbered;
  files::ExtractNumberedQuestion(k, "sum1= 5", numbered, host);
  CheckNumberedQuestion(numbered, k);
  return 0;
}
