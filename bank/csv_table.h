// Reading a class journal back: the CSV the quiz writes, Windows-1251 rows
// ended by CR LF (an LF or a CR alone ends one too), fields separated by
// ';', a quoted field with its quotes doubled. Parsed by libcsv; a field
// keeps its blanks, and empty lines are no rows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bank {

using CsvRow = std::vector<std::string>;

struct CsvTable {
  std::vector<CsvRow> rows;            // every row read whole, in order
  std::vector<std::size_t> row_lines;  // the line, from 1, where each row begins
  // 0 when the whole text was read. Else the line, counted from 1, where a
  // quote stands out of place, or where the row begins whose quote is never
  // closed: that row and the rest are not in `rows`.
  std::size_t broken_line = 0;
};

CsvTable ParseCsv(std::string_view bytes);

}  // namespace bank
