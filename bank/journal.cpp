#include "bank/journal.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "bank/csv_table.h"
#include "bank/encoding.h"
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
// Windows-1251 gives one character per byte, so widths are taken there; a
// control byte is shown as its symbol, one character too, so that what a
// pupil typed never reaches the terminal as a command.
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
    out << Printable(line) << "\n";
  }
}

void Problem(std::ostream& err, const std::string& path, std::size_t line, std::string_view what) {
  err << "quiz-bank: " << path << ": строка " << line << ": " << what << "\n";
}

std::size_t LineOf(std::string_view bytes, std::size_t at) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + at, '\n')) + 1;
}

// A field for the summary, which must be Windows-1251 throughout: the one
// byte that code page leaves undefined becomes '?'.
std::string Defined(std::string field) {
  std::replace(field.begin(), field.end(), '\x98', '?');
  return field;
}

// Adds the rows of a journal that are whole and in their place to `table`,
// each after `folder`; every other line is told on `err` with the journal,
// its line and what is wrong, and left out. False when something was.
bool TakeJournal(std::string bytes, const std::string& path, const std::string& folder,
                 std::vector<CsvRow>& table, std::ostream& err) {
  if (Detection found = Detect(bytes); found.encoding != Encoding::kWindows1251) {
    Problem(err, path, static_cast<std::size_t>(found.line),
            "журнал записан не в Windows-1251 (похоже на " + std::string(EncodingName(found.encoding)) +
                "); журнал не взят.");
    return false;
  }
  bool whole = true;
  if (std::size_t mark = bytes.find('\x1A'); mark != std::string::npos) {
    std::size_t line_start = bytes.rfind('\n', mark) + 1;  // npos + 1 is 0
    Problem(err, path, LineOf(bytes, mark),
            "байт 0x1A (Ctrl+Z): тест считает его концом файла; эта строка и следующие не взяты.");
    bytes.resize(line_start);
    whole = false;
  }
  if (!bytes.empty() && !bytes.ends_with('\n')) {
    Problem(err, path, LineOf(bytes, bytes.size() - 1), "строка оборвана (нет конца строки); не взята.");
    bytes.resize(bytes.rfind('\n') + 1);  // npos + 1 is 0
    whole = false;
  }
  CsvTable journal = ParseCsv(bytes);
  for (std::size_t i = 0; i < journal.rows.size(); ++i) {
    const CsvRow& row = journal.rows[i];
    if (i == 0) {
      if (row != CsvRow(files::JournalHeader())) {
        Problem(err, path, journal.row_lines[i], "первая строка — не заголовок журнала; не взята.");
        whole = false;
      }
      continue;
    }
    if (row.size() != files::kJournalColumnCount) {
      Problem(err, path, journal.row_lines[i],
              "полей " + std::to_string(row.size()) + ", а должно быть " +
                  std::to_string(files::kJournalColumnCount) + "; строка не взята.");
      whole = false;
      continue;
    }
    CsvRow taken{cp1251::FromUtf8(folder)};
    for (const auto& field : row) taken.push_back(Defined(field));
    table.push_back(std::move(taken));
  }
  if (journal.broken_line != 0) {
    Problem(err, path, journal.broken_line,
            "кавычка не на месте или не закрыта; эта строка и следующие не взяты.");
    whole = false;
  }
  return whole;
}

bool IsJournalName(const std::string& path) {
  std::string leaf = cp1251::FromUtf8(std::filesystem::path(path).filename().string());
  return cp1251::EqualIgnoringCase(leaf, files::kJournalName);
}

// The summary never goes over a journal: not under a journal's name, not
// over a file the command reads.
bool RefuseOutput(const std::string& output, const std::vector<std::string>& folders, std::ostream& err) {
  bool read_here = std::any_of(folders.begin(), folders.end(), [&output](const std::string& folder) {
    std::error_code ignored;
    return std::filesystem::equivalent(output, JournalPath(folder), ignored);
  });
  if (!IsJournalName(output) && !read_here) return false;
  err << "quiz-bank: " << output
      << ": это журнал класса; итоги не пишутся поверх журнала. Ничего не записано.\n";
  return true;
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
  if (RefuseOutput(output, folders, err)) return kNothingDone;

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
    if (!TakeJournal(std::move(bytes), path, WithoutTrailingSlashes(folder), table, err)) problems = true;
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
