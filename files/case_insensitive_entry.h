// How the quiz finds a file named in Windows-1251 on a file system that
// tells letter case apart: the one entry of the folder whose name matches
// regardless of case. The POSIX host opens by it, and the bank tool finds
// the files as the quiz does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace files {

// The name (UTF-8) of the entry of `folder` (a host path, UTF-8) whose name
// equals `name` (Windows-1251) regardless of the case of Latin and Cyrillic
// letters, when exactly one does: of two that differ only in case, neither
// is the one. An entry whose name Windows-1251 cannot hold matches nothing;
// a folder that cannot be read has no entry.
std::optional<std::string> CaseInsensitiveEntry(const std::string& folder, std::string_view name);

}  // namespace files
