// A file taken or put whole. Failures are the quiz's own: a files::FileError
// with the message of the quiz's message table for the failure code.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bank {

// The most ReadWholeFile takes: a bank of five questions or a class's
// journal of a school year is far smaller.
inline constexpr std::size_t kMostBytesRead = std::size_t{16} << 20;
// The failure of a file larger than that (Windows' ERROR_FILE_TOO_LARGE).
inline constexpr int kFileTooLarge = 223;

// Every byte of the file named `name` (Windows-1251, as the quiz names its
// files), untranslated; found as the quiz finds it. Only an ordinary file:
// a device or a FIFO fails with 5 at once, and a file larger than
// kMostBytesRead with kFileTooLarge.
std::string ReadWholeFile(std::string_view name);

// The host path of the entry of `folder` (a host path, UTF-8; the current
// folder by default) that the quiz would open for `name` (Windows-1251): the
// one whose name matches regardless of letter case, when there is exactly one.
std::optional<std::string> EntryFor(std::string_view name, const std::string& folder = ".");

// A host path (UTF-8) as a path and back, also where the system's narrow
// strings are not UTF-8 (Windows).
std::filesystem::path PathOf(const std::string& utf8);
std::string PathText(const std::filesystem::path& path);

// A failure with file `path` (a host path, UTF-8) told in Russian, with the
// quiz's own English message of `failure_code` after it in brackets, as in
// "Папки «Урок 8» нет (Invalid filename.)". `writing`: the failure came
// from writing the file rather than reading it.
std::string FailureText(int failure_code, const std::string& path, bool writing);

}  // namespace bank
