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

void StartRecord(std::string_view surname, std::string_view first_name, Host& host) {
  TextFile record(host);
  record.Bind(kRecordName);
  record.OpenForWriting();
  IOCheck();
  std::string pupil_line(surname);
  pupil_line += ' ';
  pupil_line += first_name;
  record.WriteLine(pupil_line);
  IOCheck();
  record.Close();
  IOCheck();
}

void AppendResult(std::string_view correct_count, std::string_view percentage_text, std::string_view grade,
                  Host& host) {
  TextFile record(host);
  record.Bind(kRecordName);
  record.OpenForAppending();
  IOCheck();
  for (std::string_view line : {correct_count, percentage_text, grade}) {
    record.WriteLine(line);
    IOCheck();
  }
  record.Close();
  IOCheck();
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
