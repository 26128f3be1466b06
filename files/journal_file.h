// The class journal "Журнал.csv": a table of finished tests that the teacher
// starts by putting the file, empty, into the lesson folder. Without the
// file there is no journal and nothing is written.
//
// A CSV text as a Russian spreadsheet opens it: Windows-1251, each row ended
// by CR LF, fields separated by ';'. A field holding ';' or '"' is put in
// quotes, its quotes doubled. A field that a spreadsheet would take for a
// formula (a pupil may type "=HYPERLINK(...)" as a surname) is given a
// leading "'" first, which makes it text.
//
// The journal is opened, shared and got to the disk like the result record,
// and a failure is the FileError of the I/O check.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "files/host.h"
#include "text/cp1251.h"

namespace files {

inline constexpr std::string_view kJournalName = "Журнал.csv"_cp1251;

inline constexpr char kCsvSeparator = ';';

// The first bytes that make a spreadsheet read a field as a formula.
inline constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// The journal's columns in their order: the one place that says which
// field of a row is which. The header row, the row of a finished test and
// what the teacher's tool tells about the journal are all made from it.
enum class JournalColumn { kDate, kTime, kPupil, kClass, kCorrect, kPercentage, kGrade, kAnswers };

struct JournalColumnRow {
  JournalColumn column;
  std::string_view heading;  // its field in the header row
  std::string_view content;  // what it holds, as the teacher is told (accusative)
};

inline constexpr JournalColumnRow kJournalColumns[] = {
    {JournalColumn::kDate, "Дата"_cp1251, "дату"_cp1251},
    {JournalColumn::kTime, "Время"_cp1251, "время"_cp1251},
    {JournalColumn::kPupil, "Ученик"_cp1251, "ученика"_cp1251},
    {JournalColumn::kClass, "Класс"_cp1251, "класс"_cp1251},
    {JournalColumn::kCorrect, "Верных"_cp1251, "число верных ответов"_cp1251},
    {JournalColumn::kPercentage, "Процент"_cp1251, "процент"_cp1251},
    {JournalColumn::kGrade, "Оценка"_cp1251, "оценку"_cp1251},
    {JournalColumn::kAnswers, "Ответы"_cp1251, "ответы"_cp1251},
};

inline constexpr std::size_t kJournalColumnCount = std::size(kJournalColumns);

// Where `column`'s field stands in a row.
constexpr std::size_t PlaceOf(JournalColumn column) { return static_cast<std::size_t>(column); }

constexpr bool ColumnsInTheirPlaces() {
  for (std::size_t i = 0; i < kJournalColumnCount; ++i) {
    if (PlaceOf(kJournalColumns[i].column) != i) return false;
  }
  return true;
}
static_assert(ColumnsInTheirPlaces(), "kJournalColumns lists the columns in JournalColumn's order");

// A row's fields, each at its column's place.
using JournalFields = std::array<std::string, kJournalColumnCount>;

// The first row of a journal, written when the file is empty.
std::vector<std::string> JournalHeader();

// One row of `fields` as the journal writes it, without its line end.
std::string CsvRow(const std::vector<std::string>& fields);

// Appends `fields` as one row to the journal in the current folder, after
// the header row when the file is empty; does nothing when there is no
// journal. The row is on the disk when it returns.
//
// A row is whole or absent. It goes to the file in one write, and a failed
// write cuts the file back to its length before. A journal that does not end
// with a line end (a write cut short by a crash, or a teacher's edit saved
// without one) is mended first: a tail that is the beginning of this very row
// is what an earlier try of it left, and is cut back; any other tail is
// somebody's text, kept, and the row starts on a new line after it.
void AppendJournalRow(const std::vector<std::string>& fields, Host& host = SystemHost());

// Rows waiting for the journal: a finished test's row is put here before
// its result goes into the record, and passed on to the journal from here,
// so that no result the record holds misses the journal, even when the
// program is killed in between, and no row is lost while the journal cannot
// be written (a spreadsheet holding it open on Windows): the rows wait here,
// in the lesson folder, and the next pass takes them.
inline constexpr std::string_view kWaitingRowsName = ".quiz-journal";

// Puts `fields` as one row at the end of the waiting rows, which it creates
// when there are none; does nothing when there is no journal. The row is
// whole or absent, and on the disk when it returns.
void QueueJournalRow(const std::vector<std::string>& fields, Host& host = SystemHost());

// Appends the waiting rows to the journal in one write (as AppendJournalRow
// does), then empties the waiting rows. Exactly once: rows the journal
// already ends with (a pass cut short after its write) are not written
// again. Without a journal the rows keep waiting. Returns the failure code,
// 0 when nothing waits any more; the rows wait on any failure.
int TryPassWaitingRows(Host& host = SystemHost());

// TryPassWaitingRows, a failure raised as a FileError; all but a journal
// held by another program (32), where the rows quietly wait for a later pass.
void PassWaitingRows(Host& host = SystemHost());

}  // namespace files
