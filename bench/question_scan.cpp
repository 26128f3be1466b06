// One question scan over banks of growing size: the scan reads the whole
// bank every time, so its cost should grow linearly with the bank.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "files/question_bank.h"

namespace {

struct Discard : files::QuestionReceiver {
  void QuestionLine(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
  void VariantLine(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
  void LogLine(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
};

// A fresh folder, made the current directory for the run and removed after it.
struct BenchFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("quiz-bench-" + std::to_string(getpid()));
  BenchFolder() {
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// A bank of `questions` questions in the layout the scans expect.
void MakeBank(int questions) {
  static BenchFolder folder;
  std::ofstream bank("Chapter1.txt", std::ios::binary | std::ios::trunc);
  for (int k = 1; k <= questions; ++k) {
    bank << k << ". Question text number " << k << (k == 1 ? ":" : "?") << "\r\n";
    for (const char* variant : {"\xE0) first", "\xE1) second", "\xE2) third", "\xE3) fourth"}) {
      bank << variant << "\r\n";
    }
    bank << "\r\n";
  }
}

void BM_NumberedQuestionScan(benchmark::State& state) {
  MakeBank(static_cast<int>(state.range(0)));
  Discard receiver;
  for (auto _ : state) files::ExtractNumberedQuestion(2, receiver);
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
