/*
 * Moves text between the quiz and its two files: reading goes through ReadEveryLine with a
 * callback that picks the lines, writing through a local TextFile with IOCheck after each open,
 * cut, write and close. The record must be started before results are appended, since appending
 * needs an existing file. For a retry, the caller keeps the ResultStart of the failed try and
 * passes it in again.
 */
#include "files/title_and_record.h"

#include "files/text_file.h"

namespace files {

void ReadTitle(Headline& headline, Host& host) {
  bool found = false;
  auto use_line = [&](const std::string& line) {
    if (!line.empty() && !found) {
      headline.SetText(line);
      found = true;
    }
  };
  ReadEveryLine(kTitleName, use_line, host);
}

std::string PupilLine(std::string_view surname, std::string_view first_name) {
  std::string line(surname);
  line += ' ';
  line += first_name;
  return line;
}

void StartRecord(std::string_view surname, std::string_view first_name, Host& host) {
  TextFile record(host);
  record.Bind(kRecordName);
  record.OpenForWriting();
  IOCheck();
  record.WriteLine(PupilLine(surname, first_name));
  IOCheck();
  record.Close();
  IOCheck();
}

void AppendResult(std::string_view correct_count, std::string_view percentage_text, std::string_view grade,
                  Host& host) {
  ResultStart start;
  AppendResult(correct_count, percentage_text, grade, start, host);
}

void AppendResult(std::string_view correct_count, std::string_view percentage_text, std::string_view grade,
                  ResultStart& start, Host& host) {
  TextFile record(host);
  record.Bind(kRecordName);
  record.OpenForAppending();
  IOCheck();
  const std::string_view lines[] = {correct_count, percentage_text, grade};
  std::uint64_t set_size = 0;
  for (std::string_view line : lines) set_size += line.size() + 2;  // each with CR LF
  std::uint64_t length = record.LengthAtOpen();
  // With a start of 40 and the lines "4", "80" and "5", set_size is 3 + 4 + 3 = 10: a length of 47
  // is cut back to 40, while 39 or 51 is left alone and appended to.
  if (start && *start <= length && length <= *start + set_size) {
    record.CutBackTo(*start);
    IOCheck();
  } else {
    // Set before the first write, so that a throw from a later IOCheck leaves the caller the place
    // to cut back to.
    start = length;
  }
  for (std::string_view line : lines) {
    record.WriteLine(line);
    IOCheck();
  }
  record.Close();
  IOCheck();
  start.reset();
}

void ReadRecord(ResultLabels& labels, Host& host) {
  int counter = 0;
  auto use_line = [&](const std::string& line) {
    ++counter;
    if (counter <= 4) labels.ShowLine(counter, line);
  };
  ReadEveryLine(kRecordName, use_line, host);
}

}  // namespace files
