#include "bank/csv_table.h"

#include <csv.h>

#include <utility>

#include "files/journal_file.h"

namespace bank {
namespace {

struct Collector {
  CsvTable table;
  CsvRow row;
  std::size_t line = 1;      // the line being parsed
  std::size_t row_line = 1;  // the line where the next row begins
};

void OnField(void* field, std::size_t length, void* data) {
  auto& collector = *static_cast<Collector*>(data);
  collector.row.emplace_back(field == nullptr ? "" : std::string(static_cast<const char*>(field), length));
}

// The text is handed over line by line, so a row ends with the line that is
// being parsed.
void OnRowEnd(int /*terminator*/, void* data) {
  auto& collector = *static_cast<Collector*>(data);
  collector.table.rows.push_back(std::move(collector.row));
  collector.table.row_lines.push_back(collector.row_line);
  collector.row.clear();
  collector.row_line = collector.line + 1;
}

// Blanks around a field are the pupil's, not padding.
int NoBlanks(unsigned char /*byte*/) { return 0; }

// The length of the first line of `bytes` with its line end: LF, CR LF or a
// CR alone, as libcsv ends a row.
std::size_t FirstLineLength(std::string_view bytes) {
  std::size_t end = bytes.find_first_of("\r\n");
  if (end == std::string_view::npos) return bytes.size();
  if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
  return end + 1;
}

// Parses `bytes` with `parser`, one line at a time; false on a quote out of
// place, with the collector's line on it.
bool ParseLines(csv_parser& parser, std::string_view bytes, Collector& collector) {
  while (!bytes.empty()) {
    std::string_view line = bytes.substr(0, FirstLineLength(bytes));
    bool blank = line == "\n" || line == "\r\n" || line == "\r";
    if (blank && collector.row_line == collector.line) ++collector.row_line;
    if (csv_parse(&parser, line.data(), line.size(), OnField, OnRowEnd, &collector) != line.size())
      return false;
    bytes.remove_prefix(line.size());
    ++collector.line;
  }
  return true;
}

}  // namespace

CsvTable ParseCsv(std::string_view bytes) {
  csv_parser parser{};
  Collector collector;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_delim(&parser, files::kCsvSeparator);
  csv_set_space_func(&parser, NoBlanks);
  if (!ParseLines(parser, bytes, collector)) {
    collector.table.broken_line = collector.line;
  } else if (csv_fini(&parser, OnField, OnRowEnd, &collector) != 0) {
    collector.table.broken_line = collector.row_line;
  }
  csv_free(&parser);
  return collector.table;
}

}  // namespace bank
