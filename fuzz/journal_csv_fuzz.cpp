// Reading a class journal back over arbitrary bytes: whatever the text, the
// reader stops at a line of it, and the rows it took, written again as the
// quiz writes rows, read back the same.
#include <algorithm>

#include "bank/csv_table.h"
#include "files/journal_file.h"
#include "fuzz_support.h"

namespace {

// A row the quiz's writer can give back unchanged: it quotes no line ends,
// a row of one empty field is an empty line, which is no row, and a field
// that starts like a formula is written as text, with a "'" before it.
bool Rewritable(const bank::CsvRow& row) {
  if (row.size() == 1 && row[0].empty()) return false;
  return std::none_of(row.begin(), row.end(), [](const std::string& field) {
    return field.find_first_of("\r\n") != std::string::npos ||
           (!field.empty() && files::kFormulaStarts.find(field.front()) != std::string_view::npos);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bank::CsvTable table = bank::ParseCsv(bytes);
  // Line ends: LF, CR LF, or a CR alone.
  std::size_t lines = 1;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n'))) ++lines;
  }
  fuzz_support::Check(table.broken_line <= lines, "the broken line is a line of the text");
  for (const auto& row : table.rows) fuzz_support::Check(!row.empty(), "every row has a field");

  if (!std::all_of(table.rows.begin(), table.rows.end(), Rewritable)) return 0;
  std::string written;
  for (const auto& row : table.rows) written += files::CsvRow(row) + "\r\n";
  bank::CsvTable again = bank::ParseCsv(written);
  fuzz_support::Check(again.broken_line == 0 && again.rows == table.rows,
                      "rows written again read back the same");
  return 0;
}
