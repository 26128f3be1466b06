// The class journal "Журнал.csv": a table of finished tests that the teacher
// starts by putting the file, empty, into the lesson folder. Without the
// file there is no journal and nothing is written.
//
// A CSV text as a Russian spreadsheet opens it: Windows-1251, each row ended
// by CR LF, fields separated by ';'. A field holding ';' or '"' is put in
// quotes, its quotes doubled.
//
// The journal is opened, shared and got to the disk like the result record,
// and a failure is the FileError of the I/O check.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "files/host.h"
#include "text/cp1251.h"

namespace files {

inline constexpr std::string_view kJournalName = "Журнал.csv"_cp1251;

inline constexpr char kCsvSeparator = ';';

// The first row of a journal, written when the file is empty.
inline constexpr std::array<std::string_view, 8> kJournalHeader = {
    "Дата"_cp1251,   "Время"_cp1251,   "Ученик"_cp1251, "Класс"_cp1251,
    "Верных"_cp1251, "Процент"_cp1251, "Оценка"_cp1251, "Ответы"_cp1251};

// One row of `fields` as the journal writes it, without its line end.
std::string CsvRow(const std::vector<std::string>& fields);

// Appends `fields` as one row to the journal in the current folder, after
// the header row when the file is empty; does nothing when there is no
// journal. The row is on the disk when it returns.
void AppendJournalRow(const std::vector<std::string>& fields, Host& host = SystemHost());

}  // namespace files
