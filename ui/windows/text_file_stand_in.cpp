// TEMPORARY, for the Windows program only: the text files over the C
// runtime's Windows file calls, just what the quiz uses (reading every line,
// writing and appending the record), until the Windows file host takes the
// place of the POSIX one in files/. Delete this file, and its line in
// ui/CMakeLists.txt, when that host is merged.
//
// Names are Windows-1251 and reach the system through code page 1251 as
// UTF-16; sharing is the system's own (reading lets others read, writing
// lets nobody in); a failure's code is the system's error code.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "files/text_file.h"

namespace files {
namespace {

thread_local int pending_failure = 0;

std::wstring SystemName(std::string_view name) {
  std::wstring wide(name.size(), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
      1251, 0, name.data(), static_cast<int>(name.size()), wide.data(), static_cast<int>(wide.size()))));
  return wide;
}

// The system's error code of the last failed call of the C runtime.
int LastFailure() { return _doserrno != 0 ? static_cast<int>(_doserrno) : code::kIoDevice; }

int OpenFile(std::string_view name, int flags, int sharing) {
  _doserrno = 0;
  return _wsopen(SystemName(name).c_str(), flags | _O_BINARY | _O_NOINHERIT, sharing, _S_IREAD | _S_IWRITE);
}

}  // namespace

std::string MessageFor(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

int PendingFailure() { return pending_failure; }

void IOCheck() {
  if (pending_failure == 0) return;
  int failure = pending_failure;
  pending_failure = 0;
  throw FileError(MessageFor(failure), failure);
}

TextFile::~TextFile() { Release(); }

void TextFile::Bind(std::string_view name) {
  Release();
  name_ = name;
  state_ = State::kClosed;
}

void TextFile::OpenForWriting() { Open(State::kWriting, _O_WRONLY | _O_CREAT | _O_TRUNC); }
void TextFile::OpenForAppending() { Open(State::kWriting, _O_WRONLY | _O_APPEND); }

void TextFile::Open(State target, int flags) {
  if (state_ == State::kUnbound) {
    pending_failure = code::kNotAssigned;
    return;
  }
  Release();
  state_ = State::kClosed;
  int fd = OpenFile(name_, flags, _SH_DENYRW);
  if (fd < 0) {
    pending_failure = LastFailure();
    return;
  }
  fd_ = fd;
  state_ = target;
}

void TextFile::WriteLine(std::string_view line) {
  if (state_ != State::kWriting) {
    pending_failure = state_ == State::kReading ? code::kNotOpenForOutput : code::kNotOpen;
    return;
  }
  std::string bytes(line);
  bytes += "\r\n";
  if (_write(fd_, bytes.data(), static_cast<unsigned>(bytes.size())) != static_cast<int>(bytes.size())) {
    pending_failure = errno == ENOSPC ? code::kDiskFull : LastFailure();
  }
}

void TextFile::Close() {
  if (state_ != State::kReading && state_ != State::kWriting) {
    pending_failure = code::kNotOpen;
    return;
  }
  int result = _close(fd_);
  fd_ = -1;
  state_ = State::kClosed;
  if (result != 0) pending_failure = LastFailure();
}

void TextFile::Release() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  if (state_ == State::kReading || state_ == State::kWriting) state_ = State::kClosed;
}

void ReadEveryLine(std::string_view name, const std::function<void(const std::string&)>& use_line) {
  int fd = OpenFile(name, _O_RDONLY, _SH_DENYWR);
  if (fd < 0) pending_failure = LastFailure();
  IOCheck();
  std::string bytes;
  char chunk[TextFile::kBufferSize];
  int got = 0;
  while ((got = _read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(got));
  if (got < 0) {
    pending_failure = LastFailure();
    _close(fd);
    IOCheck();
  }
  _close(fd);
  // LF or CR LF ends a line, a CR alone is dropped, and the end-of-file mark
  // where a line would begin ends the file.
  std::string line;
  std::size_t pos = 0;
  while (pos < bytes.size() && bytes[pos] != 0x1A) {
    line.clear();
    for (; pos < bytes.size() && bytes[pos] != '\n'; ++pos) {
      if (bytes[pos] != '\r') line += bytes[pos];
    }
    if (pos < bytes.size()) ++pos;
    use_line(line);
  }
}

}  // namespace files
