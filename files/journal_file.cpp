#include "files/journal_file.h"

#include "files/failure_codes.h"
#include "files/text_file.h"

namespace files {
namespace {

[[noreturn]] void Raise(int failure) { throw FileError(MessageFor(failure), failure); }

// Opens `name`, which must exist, for reading and writing, and reads it
// whole; the handle is then at its end. On failure nothing stays open.
int OpenWhole(std::string_view name, Host& host, Host::Handle& file, std::string& bytes) {
  int failure = host.Open(name, Access::kReadWrite, Sharing::kReading, Creation::kOpenExisting, file);
  if (failure != 0) return failure;
  bytes.clear();
  char chunk[4096];
  std::size_t got = 0;
  do {
    if (failure = host.Read(file, chunk, sizeof chunk, got); failure != 0) {
      host.Close(file, false);
      return failure;
    }
    bytes.append(chunk, got);
  } while (got > 0);
  return 0;
}

// Where the new bytes go and what precedes them there.
struct Placement {
  std::uint64_t at;
  std::string bytes;
};

// `lines` after the journal `journal` so that they start a line of their own
// (see AppendJournalRow).
Placement PlaceInJournal(std::string_view journal, const std::string& lines) {
  if (journal.empty()) return {0, CsvRow(JournalHeader()) + "\r\n" + lines};
  if (journal.ends_with('\n')) return {journal.size(), lines};
  std::size_t tail = journal.rfind('\n') + 1;  // npos + 1 is 0
  if (lines.starts_with(journal.substr(tail))) return {tail, lines};
  return {journal.size(), "\r\n" + lines};
}

// Writes `place` into the open file of `length` bytes and closes it, the
// bytes on the disk. A failed write is cut back; the handle is let go
// whatever happens.
int WriteAndClose(Host& host, Host::Handle file, std::uint64_t length, const Placement& place) {
  int failure = place.at < length ? host.CutTo(file, place.at) : 0;
  if (failure == 0) failure = host.Write(file, place.bytes);
  if (failure != 0) {
    // Best effort: the write's own failure is the one to tell.
    host.CutTo(file, place.at);
    host.Close(file, false);
    return failure;
  }
  return host.Close(file, true);
}

// The whole lines of `bytes`, each with its line end; a last line without
// one is left out.
std::vector<std::string> WholeLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n')) {
    lines.emplace_back(bytes.substr(0, end + 1));
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// How many of `rows`, from the first, the journal already has at the end
// of its whole lines: what a pass cut short during or after its write left
// there. A torn tail after them is PlaceInJournal's to mend.
std::size_t AlreadyWritten(std::string_view journal, const std::vector<std::string>& rows) {
  journal = journal.substr(0, journal.rfind('\n') + 1);  // npos + 1 is 0
  for (std::size_t count = rows.size(); count > 0; --count) {
    std::string block;
    for (std::size_t i = 0; i < count; ++i) block += rows[i];
    if (journal.ends_with(block)) return count;
  }
  return 0;
}

// Appends `rows`, whole lines, to the journal, leaving out those at its end
// already when `skip_written`.
int AppendToJournal(const std::vector<std::string>& rows, bool skip_written, Host& host) {
  Host::Handle file{};
  std::string journal;
  if (int failure = OpenWhole(kJournalName, host, file, journal); failure != 0) return failure;
  std::string block;
  for (std::size_t i = skip_written ? AlreadyWritten(journal, rows) : 0; i < rows.size(); ++i)
    block += rows[i];
  if (block.empty()) return host.Close(file, false);
  return WriteAndClose(host, file, journal.size(), PlaceInJournal(journal, block));
}

bool JournalExists(Host& host) {
  Host::Handle file{};
  int failure = host.Open(kJournalName, Access::kRead, Sharing::kReading, Creation::kOpenExisting, file);
  if (failure == 0) host.Close(file, false);
  return failure != code::kFileNotFound;
}

int OpenOrCreate(std::string_view name, Host& host, Host::Handle& file, std::string& bytes) {
  int failure = OpenWhole(name, host, file, bytes);
  if (failure != code::kFileNotFound) return failure;
  bytes.clear();
  return host.Open(name, Access::kReadWrite, Sharing::kReading, Creation::kCreateOrEmpty, file);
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
  int failure = AppendToJournal({CsvRow(fields) + "\r\n"}, false, host);
  if (failure != 0 && failure != code::kFileNotFound) Raise(failure);
}

void QueueJournalRow(const std::vector<std::string>& fields, Host& host) {
  if (!JournalExists(host)) return;
  Host::Handle file{};
  std::string waiting;
  if (int failure = OpenOrCreate(kWaitingRowsName, host, file, waiting); failure != 0) Raise(failure);
  // Only this program writes the file: a tail without a line end is what a
  // write cut short by a crash left, and goes.
  std::size_t whole = waiting.rfind('\n') + 1;  // npos + 1 is 0
  if (int failure = WriteAndClose(host, file, waiting.size(), {whole, CsvRow(fields) + "\r\n"});
      failure != 0) {
    Raise(failure);
  }
}

int TryPassWaitingRows(Host& host) {
  Host::Handle file{};
  std::string waiting;
  int failure = OpenWhole(kWaitingRowsName, host, file, waiting);
  if (failure == code::kFileNotFound) return 0;
  if (failure != 0) return failure;
  std::vector<std::string> rows = WholeLines(waiting);
  failure = rows.empty() ? 0 : AppendToJournal(rows, true, host);
  if (failure != 0) {
    host.Close(file, false);
    return failure == code::kFileNotFound ? 0 : failure;  // no journal now: the rows wait for one
  }
  if (failure = host.CutTo(file, 0); failure != 0) {
    host.Close(file, false);
    return failure;
  }
  return host.Close(file, true);
}

void PassWaitingRows(Host& host) {
  int failure = TryPassWaitingRows(host);
  if (failure != 0 && failure != code::kSharingViolation) Raise(failure);
}

}  // namespace files
