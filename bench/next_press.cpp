// One press of the Next button on the real test window (offscreen), over
// question banks of about 1 KB, 1 MB and 10 MB. Every press reads the whole
// bank, so its cost should grow linearly with the bank's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <fstream>
#include <stdexcept>
#include <string>

#include "files/question_bank.h"
#include "files/title_and_record.h"
#include "tests/files/temp_folder.h"
#include "tests/toolkit/recording_error_box.h"
#include "text/cp1251.h"
#include "toolkit/application.h"
#include "ui/look.h"
#include "ui/startup.h"
#include "ui/unit1.h"

namespace {

// A bank of numbered five-variant questions, at least `bytes` long.
void WriteBank(std::size_t bytes) {
  std::string bank;
  for (int k = 1; bank.size() < bytes; ++k) {
    std::string number = std::to_string(k);
    bank += number;
    bank += ". ";
    bank += "Сколько байт в блоке номер "_cp1251;
    bank += number;
    bank += k == 1 ? ":" : "?";
    bank += "\r\n";
    for (std::string_view variant :
         {"а) один"_cp1251, "б) два"_cp1251, "в) три"_cp1251, "г) четыре"_cp1251, "д) пять"_cp1251}) {
      bank.append(variant);
      bank += "\r\n";
    }
    bank += "\r\n";
  }
  std::ofstream(std::string(files::kBankName), std::ios::binary | std::ios::trunc) << bank;
}

// Start (not timed) shows question 1; the timed step is the press that reads
// question 2, as the pupil's first answer does.
void BM_NextPress(benchmark::State& state) {
  auto bytes = static_cast<std::size_t>(state.range(0));
  WriteBank(bytes);
  for (auto _ : state) {
    state.PauseTiming();
    Form1->BitBtn1Click();
    Form1->CheckBox3Click();
    state.ResumeTiming();
    Form1->BitBtn2Click();
  }
  if (Form1->Memo1->Lines().empty()) state.SkipWithError("question 2 was not shown");
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NextPress)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing_support::TempFolder folder;
  std::ofstream(cp1251::ToUtf8(files::kTitleName).value(), std::ios::binary)
      << std::string_view("Тест\r\n"_cp1251);

  int status = 1;
  {
    QApplication host(argc, argv);
    tk::Application application(ui::kApplicationIcon);
    // A modal error box would stop the run; the handlers below are called
    // directly, so only the creation handler's error could land here.
    testing_support::RecordingErrorBox box;
    application.SetErrorBox(&box);
    ui::CreateWindows(application);
    if (!box.shown.empty()) throw std::runtime_error("error box at start: " + box.shown.front().text);
    files::StartRecord("Bench", "Mark");
    benchmark::Initialize(&argc, argv);
    if (!benchmark::ReportUnrecognizedArguments(argc, argv)) {
      benchmark::RunSpecifiedBenchmarks();
      status = 0;
    }
    benchmark::Shutdown();
  }
  return status;
}
