// Shared by the fuzz targets: each input becomes a real file in a private
// folder that is the current directory, since the system's files are named
// without a folder. Files and lines come from the tests' support library.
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
