#include "files/journal_file.h"

#include "files/failure_codes.h"
#include "files/text_file.h"

namespace files {
namespace {

enum class Journal { kMissing, kEmpty, kWithRows };

// Only a file that is not there means no journal. Any other failure of this
// look is left to the append, which meets it again and raises it.
Journal LookAtJournal(Host& host) {
  Host::Handle file{};
  int failure = host.Open(kJournalName, Access::kRead, Sharing::kReading, Creation::kOpenExisting, file);
  if (failure == code::kFileNotFound) return Journal::kMissing;
  if (failure != 0) return Journal::kWithRows;
  char byte = 0;
  std::size_t got = 0;
  host.Read(file, &byte, 1, got);
  host.Close(file, false);
  return got == 0 ? Journal::kEmpty : Journal::kWithRows;
}

std::string CsvField(std::string_view field) {
  if (field.find_first_of(";\"") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (char byte : field) {
    if (byte == '"') quoted += '"';
    quoted += byte;
  }
  return quoted + '"';
}

}  // namespace

std::vector<std::string> JournalHeader() {
  std::vector<std::string> header;
  for (const auto& column : kJournalColumns) header.emplace_back(column.heading);
  return header;
}

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += kCsvSeparator;
    row += CsvField(fields[i]);
  }
  return row;
}

void AppendJournalRow(const std::vector<std::string>& fields, Host& host) {
  Journal journal = LookAtJournal(host);
  if (journal == Journal::kMissing) return;
  TextFile file(host);
  file.Bind(kJournalName);
  file.OpenForAppending();
  IOCheck();
  if (journal == Journal::kEmpty) {
    file.WriteLine(CsvRow(JournalHeader()));
    IOCheck();
  }
  file.WriteLine(CsvRow(fields));
  IOCheck();
  file.Close();
  IOCheck();
}

}  // namespace files
