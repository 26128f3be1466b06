#include "files/journal_file.h"

#include "files/failure_codes.h"
#include "files/text_file.h"

namespace files {
namespace {

[[noreturn]] void Raise(int failure) { throw FileError(MessageFor(failure), failure); }

// The whole journal; the handle is then at its end.
std::string ReadToTheEnd(Host& host, Host::Handle file) {
  std::string bytes;
  char chunk[4096];
  std::size_t got = 0;
  do {
    if (int failure = host.Read(file, chunk, sizeof chunk, got); failure != 0) {
      host.Close(file, false);
      Raise(failure);
    }
    bytes.append(chunk, got);
  } while (got > 0);
  return bytes;
}

// Where the new bytes go and what precedes the row there, so that the row
// starts a line of its own (see AppendJournalRow).
struct Placement {
  std::uint64_t at;
  std::string bytes;
};

Placement Place(std::string_view journal, const std::string& line) {
  if (journal.empty()) return {0, CsvRow(JournalHeader()) + "\r\n" + line};
  if (journal.ends_with('\n')) return {journal.size(), line};
  std::size_t tail = journal.rfind('\n') + 1;  // npos + 1 is 0
  if (line.starts_with(journal.substr(tail))) return {tail, line};
  return {journal.size(), "\r\n" + line};
}

std::string CsvField(std::string_view field) {
  std::string text(field);
  if (!text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos) text.insert(0, 1, '\'');
  if (text.find_first_of(";\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char byte : text) {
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
  Host::Handle file{};
  int failure = host.Open(kJournalName, Access::kReadWrite, Sharing::kReading, Creation::kOpenExisting, file);
  if (failure == code::kFileNotFound) return;
  if (failure != 0) Raise(failure);
  std::string journal = ReadToTheEnd(host, file);
  Placement place = Place(journal, CsvRow(fields) + "\r\n");
  if (place.at < journal.size()) failure = host.CutTo(file, place.at);
  if (failure == 0) failure = host.Write(file, place.bytes);
  if (failure != 0) {
    // Best effort: the write's own failure is the one to tell.
    host.CutTo(file, place.at);
    host.Close(file, false);
    Raise(failure);
  }
  if (failure = host.Close(file, true); failure != 0) Raise(failure);
}

}  // namespace files
