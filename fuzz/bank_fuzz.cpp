// Both bank rules over arbitrary bytes. The first byte picks the question
// number of the numbered rule; the rest is the bank.
#include "files/question_bank.h"
#include "fuzz_support.h"

namespace {

using Extract = testing_support::RecordingReceiver;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz_support::EnterPrivateFolder();
  int k = data[0];
  std::string_view bank(reinterpret_cast<const char*>(data + 1), size - 1);
  testing_support::WriteBytes("Chapter1.txt", bank);
  auto lines = testing_support::ReadLines("Chapter1.txt");

  Extract first;
  files::ExtractFirstQuestion(first);
  fuzz_support::Check(first.log.empty(), "the first-question rule writes no log");
  fuzz_support::Check(first.questions.size() <= lines.size() &&
                          std::equal(first.questions.begin(), first.questions.end(), lines.begin()),
                      "the first question's lines are the bank's first lines");
  fuzz_support::Check(first.questions.size() + first.variants.size() <= lines.size(),
                      "no line is routed twice");

  Extract numbered;
  files::ExtractNumberedQuestion(k, "sum1= 5", numbered);
  fuzz_support::Check(numbered.log.size() == numbered.questions.size(), "one log line per question line");
  for (const auto& line : numbered.log) {
    fuzz_support::Check(line == "sum1= 5", "every log line is sum1= 5");
  }
  fuzz_support::Check(numbered.questions.empty() || files::HasNumberPrefix(numbered.questions[0], k),
                      "the block begins with its number");
  return 0;
}
