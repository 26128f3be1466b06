// The finish, the three result lines appended to the record, with the record
// got to the disk at close, as the quiz does, and without: what surviving a
// power cut right after the result window shows costs. The record lies in
// the system's temp folder: set TMPDIR to a folder on the disk in question
// (a temp folder in memory flushes for free).
#include <benchmark/benchmark.h>

#include "files/title_and_record.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_folder.h"

namespace {

void BM_Finish(benchmark::State& state) {
  testing_support::TempFolder folder;
  testing_support::RecordingHost host;
  host.flush_to_disk = state.range(0) != 0;
  files::StartRecord("Ivanov", "Petr", host);
  for (auto _ : state) files::AppendResult("4", "80", "4", host);
}
BENCHMARK(BM_Finish)->ArgName("flush")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
