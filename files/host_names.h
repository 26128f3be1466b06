// How the system's Windows-1251 file names find files on a host whose names
// are UTF-8 and whose file system tells letter case apart, and how the host's
// failures map onto the Windows system error codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace files {

// The UTF-8 path for a Windows-1251 name: the entry whose name is exactly
// that text when there is one, otherwise the one entry of the folder that
// matches it without regard to letter case, otherwise the name itself (a
// file that opening for writing will create). Nothing when the host cannot
// hold the name (a NUL byte, or the undefined byte 0x98).
std::optional<std::string> HostPath(std::string_view name);

// The failure code of an errno from opening `path`: 2 for a missing file
// becomes 3 when the folder it should be in is missing.
int OpenFailureCode(int error_number, const std::string& path);

// The failure code of an errno from reading, writing or closing.
int TransferFailureCode(int error_number);

}  // namespace files
