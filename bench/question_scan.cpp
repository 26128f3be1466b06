// One question scan over banks of growing size: the scan reads the whole
// bank every time, so its cost should grow linearly with the bank.
#include <benchmark/benchmark.h>

#include <string>

#include "files/question_bank.h"
#include "tests/support/temp_folder.h"

namespace {

struct Discard : files::QuestionReceiver {
  void QuestionLine(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
  void VariantLine(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
  void LogLine(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
};

// A bank of `questions` questions in the layout the scans expect.
void MakeBank(int questions) {
  static testing_support::TempFolder folder;  // current directory for the whole run
  std::string bank;
  for (int k = 1; k <= questions; ++k) {
    std::string number = std::to_string(k);
    bank += number;
    bank += ". Question text number ";
    bank += number;
    bank += k == 1 ? ":\r\n" : "?\r\n";
    for (const char* variant : {"\xE0) first", "\xE1) second", "\xE2) third", "\xE3) fourth"}) {
      bank += std::string(variant) + "\r\n";
    }
    bank += "\r\n";
  }
  testing_support::WriteBytes("Chapter1.txt", bank);
}

void BM_NumberedQuestionScan(benchmark::State& state) {
  MakeBank(static_cast<int>(state.range(0)));
  Discard receiver;
  for (auto _ : state) files::ExtractNumberedQuestion(2, "sum1= 5", receiver);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NumberedQuestionScan)
    ->Arg(5)
    ->Arg(500)
    ->Arg(50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void BM_FirstQuestionScan(benchmark::State& state) {
  MakeBank(static_cast<int>(state.range(0)));
  Discard receiver;
  for (auto _ : state) files::ExtractFirstQuestion(receiver);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FirstQuestionScan)
    ->Arg(5)
    ->Arg(500)
    ->Arg(50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
