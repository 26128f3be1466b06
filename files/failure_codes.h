// Failure codes of the text files and the message each one is shown with.
//
// The codes are those of the Windows system error codes, so a Windows host
// passes on what the system says unchanged and every other host maps its own
// failures onto them; 100 to 106 are the codes of the text file itself.
#pragma once

#include <string>
#include <string_view>

namespace files {

namespace code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kSharingViolation = 32;
inline constexpr int kDiskFull = 112;
inline constexpr int kInvalidName = 123;
inline constexpr int kFilenameTooLong = 206;
inline constexpr int kIoDevice = 1117;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kDiskWriteFailed = 101;
inline constexpr int kNotAssigned = 102;
inline constexpr int kNotOpen = 103;
inline constexpr int kNotOpenForInput = 104;
inline constexpr int kNotOpenForOutput = 105;
inline constexpr int kInvalidNumericInput = 106;
}  // namespace code

// The message table. The wording is fixed and English; it names neither the
// file nor the operation. 100, 101 and 106 are never left pending by a text
// file, yet keep their rows. Note that 112, a full disk, has no row: its
// message is "I/O error 112", while "Disk full" belongs to 101.
struct MessageRow {
  int code;
  std::string_view message;
};
inline constexpr MessageRow kMessageTable[] = {
    {code::kFileNotFound, "File not found"},
    {code::kPathNotFound, "Invalid filename"},
    {code::kTooManyOpenFiles, "Too many open files"},
    {code::kAccessDenied, "File access denied"},
    {code::kReadBeyondEnd, "Read beyond end of file"},
    {code::kDiskWriteFailed, "Disk full"},
    {code::kInvalidNumericInput, "Invalid numeric input"},
};

// The message of `code` in the table; "I/O error %d" for every code without a row.
inline std::string MessageFor(int code) {
  for (const auto& row : kMessageTable) {
    if (row.code == code) return std::string(row.message);
  }
  return "I/O error " + std::to_string(code);
}

}  // namespace files
