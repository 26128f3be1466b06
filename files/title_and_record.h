// The title file "Имя.txt" and the result record "Промежуток.txt".
//
// Each operation is one pass over its file from open to close; a failure is
// the FileError of the I/O check, nothing is returned.
//
// Record layout, each line ended by CR LF:
//   1 pupil line      surname, one blank, first name, exactly as typed
//   2 correct count   0..5
//   3 percentage      0, 20, 40, 60, 80 or 100
//   4 grade           2..5
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/host.h"
#include "text/cp1251.h"

namespace files {

inline constexpr std::string_view kTitleName = "Имя.txt"_cp1251;
inline constexpr std::string_view kRecordName = "Промежуток.txt"_cp1251;

// The welcome window's headline.
class Headline {
 public:
  virtual ~Headline() = default;
  virtual void SetText(const std::string& text) = 0;
};

// The four labels of the result window, numbered 1 to 4 by record line.
class ResultLabels {
 public:
  virtual ~ResultLabels() = default;
  // Makes label `number` visible, then gives it `text`.
  virtual void ShowLine(int number, const std::string& text) = 0;
};

// Sets the headline to the title file's first line of at least one byte; the
// rest of the file is still read to its end.
void ReadTitle(Headline& headline, Host& host = SystemHost());

// Line 1 of the record: the surname, one blank, the first name.
std::string PupilLine(std::string_view surname, std::string_view first_name);

// Creates or empties the record and writes the pupil line. The record is on
// the disk when it returns, and so is its entry in the folder.
void StartRecord(std::string_view surname, std::string_view first_name, Host& host = SystemHost());

// Appends the three result lines to the existing record; they are on the
// disk when it returns, before the result window shows them.
void AppendResult(std::string_view correct_count, std::string_view percentage_text, std::string_view grade,
                  Host& host = SystemHost());

// Where the result lines of one finish begin in the record: unknown until an
// append of them has opened the record, then the record's length at that
// open; unknown again once they are on the disk.
using ResultStart = std::optional<std::uint64_t>;

// AppendResult for a finish that may have to be tried again: the record then
// ends with exactly one set of its three lines, whichever step failed before.
//
// A failed open wrote nothing; a failed write may have left part of the set;
// a failed flush, all of it, not known to be on the disk. Which one it was,
// and how much reached the file, cannot be told afterwards, so a try after
// one that opened the record cuts it back to where that one began and writes
// the whole set again, then flushes it. Only what that try can have written
// is cut: a record found shorter than where it began, or longer than that
// and one set, was changed by someone else meanwhile, and the set goes at
// its end.
void AppendResult(std::string_view correct_count, std::string_view percentage_text, std::string_view grade,
                  ResultStart& start, Host& host = SystemHost());

// Shows the record's first four lines in the result labels; later lines are
// read and ignored.
void ReadRecord(ResultLabels& labels, Host& host = SystemHost());

}  // namespace files
