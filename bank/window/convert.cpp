/*
 * Joins the bank window to the checker and the importer. The file's name alone decides whether it
 * is treated as a title file or a bank, and LessonFileBeside derives from it the one target that
 * both the check and the conversion use. That shared target lets CheckForWindow foretell whether
 * ConvertForLesson would change anything.
 */
#include "bank/window/convert.h"

#include <sstream>

#include "bank/check.h"
#include "bank/encoding.h"
#include "bank/import.h"
#include "bank/whole_file.h"
#include "files/question_bank.h"
#include "files/title_and_record.h"
#include "text/cp1251.h"

namespace bank::window {
namespace {

std::string QuizName(const std::string& path) { return cp1251::FromUtf8(path, '\0'); }

// Gives 2 for "a/b.txt" and 0 without a folder. The offset holds only for the string it was taken
// from: a Cyrillic letter is two bytes in UTF-8 but one in Windows-1251.
std::string::size_type LeafStart(const std::string& path) {
  auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

bool IsTitleFile(const std::string& path) {
  std::string name = QuizName(path);
  return cp1251::EqualIgnoringCase(std::string_view(name).substr(LeafStart(name)), files::kTitleName);
}

std::string LessonFileBeside(const std::string& path) {
  std::string_view name = IsTitleFile(path) ? files::kTitleName : files::kBankName;
  std::string folder = path.substr(0, LeafStart(path));
  if (auto found = EntryFor(name, folder.empty() ? "." : folder)) return *found;
  // With no single match the quiz's own spelling is used, in the same folder.
  return folder + cp1251::ToUtf8(name).value_or("");
}

Checked CheckForWindow(const std::string& path) {
  Report report = IsTitleFile(path) ? CheckTitle(QuizName(path), path) : CheckBank(QuizName(path), path);
  std::ostringstream printed;
  Print(report, printed);
  Checked checked{SplitLines(printed.str()), false};
  // What is not text has nothing to convert, so the button stays off.
  if (report.detection.encoding != Encoding::kNotText) {
    std::string bytes = ReadWholeFile(QuizName(path));
    bool changes = ToWindows1251(bytes, report.detection.encoding).bytes != bytes;
    bool elsewhere = LessonFileBeside(path) != path;
    // Either is enough: a file whose bytes would stay the same still needs copying if it is not
    // the lesson's file itself.
    checked.convertible = changes || elsewhere;
  }
  return checked;
}

Converted ConvertForLesson(const std::string& path) {
  Converted converted;
  converted.target = LessonFileBeside(path);
  ImportResult result = ImportBank({.in = path, .out = converted.target, .title = IsTitleFile(path)});
  converted.written = result.written;
  converted.said = result.failures;
  converted.said.insert(converted.said.end(), result.notes.begin(), result.notes.end());
  if (result.report) {
    // An empty line parts the messages from the report, and is left out when there are none.
    if (!converted.said.empty()) converted.said.emplace_back();
    for (auto& line : ReportLines(*result.report)) converted.said.push_back(std::move(line));
  }
  return converted;
}

}  // namespace bank::window
