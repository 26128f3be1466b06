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

// Creates or empties the record and writes the pupil line. The record is on
// the disk when it returns, and so is its entry in the folder.
void StartRecord(std::string_view surname, std::string_view first_name, Host& host = SystemHost());

// Appends the three result lines to the existing record; they are on the
// disk when it returns, before the result window shows them.
void AppendResult(std::string_view correct_count, std::string_view percentage_text, std::string_view grade,
                  Host& host = SystemHost());

// Shows the record's first four lines in the result labels; later lines are
// read and ignored.
void ReadRecord(ResultLabels& labels, Host& host = SystemHost());

}  // namespace files
