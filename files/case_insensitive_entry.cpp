#include "files/case_insensitive_entry.h"

#include <filesystem>
#include <system_error>

#include "text/cp1251.h"

namespace files {

std::optional<std::string> CaseInsensitiveEntry(const std::string& folder, std::string_view name) {
  namespace fs = std::filesystem;
  // Through char8_t, so that the names are UTF-8 also where the system's
  // narrow strings are not (Windows).
  std::error_code error;
  fs::directory_iterator entries(fs::path(std::u8string(folder.begin(), folder.end())), error);
  std::optional<std::string> found;
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    std::u8string leaf = entries->path().filename().u8string();
    std::string entry(leaf.begin(), leaf.end());
    // '\0' stands for what the code page cannot hold, which no name has.
    if (!cp1251::EqualIgnoringCase(cp1251::FromUtf8(entry, '\0'), name)) continue;
    if (found) return std::nullopt;
    found = entry;
  }
  return found;
}

}  // namespace files
