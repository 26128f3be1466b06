#include "bank/journal.h"

#include <algorithm>
#include <ostream>

#include "bank/csv_table.h"
#include "bank/import.h"
#include "bank/whole_file.h"
#include "files/failure_codes.h"
#include "files/host.h"
#include "files/journal_file.h"
#include "files/text_file.h"
#include "text/cp1251.h"

namespace bank {

const std::string_view kJournalUsage =
    "Журнал класса:\n"
    "  quiz-bank journal [ПАПКА]\n"
    "      начинает журнал класса, пустой Журнал.csv в ПАПКЕ (по умолчанию в текущей):\n"
    "      тест добавляет в него строку за каждого ученика; журнал, который уже есть,\n"
    "      остаётся как был\n"
    "  quiz-bank results [-o ФАЙЛ] ПАПКА...\n"
    "      собирает журналы папок в одну таблицу: на экран и в ФАЙЛ (по умолчанию\n"
    "      Итоги.csv в текущей папке; Windows-1251, первый столбец — папка)\n"
    "Коды выхода results: 0 — все журналы прочитаны, 1 — какой-то папки нет, журнала\n"
    "в ней нет или он прочитан не весь, 2 — ничего не записано.\n";

namespace {

constexpr int kProblems = 1;
constexpr int kNothingDone = 2;
constexpr std::string_view kDefaultResults = "Итоги.csv";
constexpr std::string_view kFolderColumn = "Папка";

int Usage(std::ostream& err) {
  err << kJournalUsage;
  return kNothingDone;
}

// The quiz's kind of name for a host path; a character without a
// Windows-1251 form becomes a NUL, which no file name holds.
std::string QuizName(const std::string& path) { return cp1251::FromUtf8(path, '\0'); }

std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The host path of the journal in `folder`.
std::string JournalPath(const std::string& folder) {
  std::string name = cp1251::ToUtf8(files::kJournalName).value();
  std::string base = WithoutTrailingSlashes(folder);
  if (base == ".") return name;
  return base + (base == "/" ? "" : "/") + name;
}

void Complain(std::ostream& err, const std::string& file, const files::FileError& error) {
  err << "quiz-bank: " << file << ": " << cp1251::ErrorBoxText(error.what()) << "\n";
}

// Opens and closes through the quiz's own host, so that a journal is found
// as the quiz finds it, whatever the letter case of its name.
int CreateEmptyUnlessThere(const std::string& name, bool& was_there) {
  files::Host& host = files::SystemHost();
  files::Host::Handle file{};
  int failure =
      host.Open(name, files::Access::kRead, files::Sharing::kReading, files::Creation::kOpenExisting, file);
  was_there = failure == 0;
  if (was_there) return host.Close(file, false);
  if (failure != files::code::kFileNotFound) return failure;
  failure =
      host.Open(name, files::Access::kWrite, files::Sharing::kReading, files::Creation::kCreateOrEmpty, file);
  return failure != 0 ? failure : host.Close(file, true);
}

bool IsHeader(const CsvRow& row) { return row == files::JournalHeader(); }

// "дату, время, … и ответы": what a row holds, from the journal's columns.
std::string WhatARowHolds() {
  std::string list;
  for (std::size_t i = 0; i < files::kJournalColumnCount; ++i) {
    if (i > 0) list += i + 1 == files::kJournalColumnCount ? " и " : ", ";
    list += cp1251::ToUtf8(files::kJournalColumns[i].content).value();
  }
  return list;
}

// One table: a row per line, each column as wide as its widest field.
// Windows-1251 gives one character per byte, so widths are taken there.
void PrintTable(const std::vector<CsvRow>& table, std::ostream& out) {
  std::vector<std::size_t> widths;
  for (const auto& row : table) {
    if (widths.size() < row.size()) widths.resize(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (const auto& row : table) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
    }
    out << cp1251::ToUtf8(line).value_or(line) << "\n";
  }
}

}  // namespace

int StartJournal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() > 1 || (args.size() == 1 && args[0].starts_with("-"))) return Usage(err);
  std::string path = JournalPath(args.empty() ? "." : args[0]);
  bool was_there = false;
  if (int failure = CreateEmptyUnlessThere(QuizName(path), was_there); failure != 0) {
    Complain(err, path, files::FileError(files::MessageFor(failure), failure));
    return kNothingDone;
  }
  if (was_there) {
    out << "Журнал " << path << " уже есть; он оставлен как был.\n";
  } else {
    out << "Начат журнал " << path << ".\n"
        << "Каждый тест, законченный в этой папке, добавит в него строку: " << WhatARowHolds() << ".\n";
  }
  return 0;
}

int GatherResults(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string output(kDefaultResults);
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" || args[i] == "--output") {
      if (++i == args.size()) return Usage(err);
      output = args[i];
    } else if (args[i].starts_with("-")) {
      return Usage(err);
    } else {
      folders.push_back(args[i]);
    }
  }
  if (folders.empty()) return Usage(err);

  CsvRow header{cp1251::FromUtf8(kFolderColumn)};
  for (auto& heading : files::JournalHeader()) header.push_back(std::move(heading));
  std::vector<CsvRow> table{header};
  std::size_t journals_read = 0;
  bool problems = false;
  for (const auto& folder : folders) {
    std::string path = JournalPath(folder);
    std::string bytes;
    try {
      bytes = ReadWholeFile(QuizName(path));
    } catch (const files::FileError& error) {
      Complain(err, path, error);
      problems = true;
      continue;
    }
    ++journals_read;
    CsvTable journal = ParseCsv(bytes);
    for (std::size_t i = 0; i < journal.rows.size(); ++i) {
      if (i == 0 && IsHeader(journal.rows[i])) continue;
      CsvRow row{cp1251::FromUtf8(WithoutTrailingSlashes(folder))};
      row.insert(row.end(), journal.rows[i].begin(), journal.rows[i].end());
      table.push_back(std::move(row));
    }
    if (journal.broken_line != 0) {
      err << "quiz-bank: " << path << ": строка " << journal.broken_line
          << ": кавычка не на месте или не закрыта; эта строка и следующие не взяты.\n";
      problems = true;
    }
  }
  if (journals_read == 0) {
    err << "quiz-bank: ни одного журнала не прочитано. Ничего не записано.\n";
    return kNothingDone;
  }

  std::string csv;
  for (const auto& row : table) csv += files::CsvRow(row) + "\r\n";
  if (std::string failure; !ReplaceFile(output, csv, failure)) {
    err << "quiz-bank: " << failure << " Ничего не записано.\n";
    return kNothingDone;
  }
  PrintTable(table, out);
  out << "\nСтрок: " << table.size() - 1 << ", журналов: " << journals_read << " из " << folders.size()
      << ". Таблица записана в " << output << " (Windows-1251, строки кончаются CR LF).\n";
  return problems ? kProblems : 0;
}

}  // namespace bank
