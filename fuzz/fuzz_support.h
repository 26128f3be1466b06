// Shared by the fuzz targets: a private folder as the current directory for
// a target whose inputs become real files, since the system's files are
// named without a folder, and the property check. Files and lines come from
// the tests' support library.
//
// The fuzzer steers by the coverage of the file layer. The properties' own
// code is marked [[clang::no_sanitize("coverage")]] and the support library
// is built without coverage: their branches would only cost every run time
// and give the fuzzer leads that find nothing in the program.
#pragma once

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/recording.h"
#include "tests/support/temp_folder.h"

namespace fuzz_support {

inline void EnterPrivateFolder() {
  static std::string folder;
  if (!folder.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "quiz-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
  folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

// Aborts with a message, so that the fuzzer keeps the input.
inline void Check(bool holds, const char* property) {
  if (holds) return;
  fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace fuzz_support
