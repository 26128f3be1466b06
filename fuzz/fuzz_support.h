// Shared by the fuzz targets: each input becomes a real file in a private
// folder that is the current directory, since the system's files are named
// without a folder.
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

#include "files/text_file.h"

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

inline void WriteFile(std::string_view host_name, std::string_view bytes) {
  std::ofstream out(std::string(host_name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// The lines as the reading loop delivers them.
inline std::vector<std::string> ReadLines(std::string_view name) {
  std::vector<std::string> lines;
  files::ReadEveryLine(name, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

// Aborts with a message, so that the fuzzer keeps the input.
inline void Check(bool holds, const char* property) {
  if (holds) return;
  fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace fuzz_support
