// Text files: line-oriented files read and written through a 128-byte buffer,
// with a pending failure that the I/O check turns into a FileError.
//
// No operation reports a failure to its caller: it leaves a code pending and
// returns. Run IOCheck() right after every operation except Bind.
//
// Lines: LF ends a line, CR LF too; a CR not followed by LF is dropped; the
// byte 0x1A where a line would begin ends the file. WriteLine ends each line
// with CR LF. Nothing else is translated: a line is the file's bytes.
//
// Sharing: an open for reading lets others read only; an open for writing or
// appending lets nobody else open the file. An excluded open fails with 32,
// also between two copies of the program.
//
// Durability: closing a file that was opened for writing or appending gets
// its bytes to the disk before it returns, so that a result already shown
// survives the computer being switched off right after.
//
// Unlike a file abandoned after an error, a TextFile always releases its
// operating-system file when it is rebound or destroyed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/failure_codes.h"
#include "files/host.h"

namespace files {

// The error raised by the I/O check: the message of the message table and
// the failure code. Only the message is ever shown.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// The pending failure of this thread; 0 when none is pending.
int PendingFailure();

// Raises the FileError of the pending failure and resets it to 0; returns at
// once when nothing is pending.
void IOCheck();

class TextFile {
 public:
  static constexpr std::size_t kBufferSize = 128;

  // Every file of the program goes through the system's host; tests may
  // hand in another.
  explicit TextFile(Host& host = SystemHost()) : host_(host) {}
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  // Stores the name (Windows-1251 bytes) and makes the file closed. Touches
  // nothing on disk and cannot fail.
  void Bind(std::string_view name);

  void OpenForReading();    // the file must exist
  void OpenForWriting();    // created, or emptied to 0 bytes
  void OpenForAppending();  // the file must exist; writing starts after its last byte

  // True when no unread byte is left or the next one is the end-of-file mark.
  bool AtEnd();
  // Replaces `line` with the next line and moves past its line end.
  void ReadLine(std::string& line);
  // Writes the bytes of `line`, then CR LF.
  void WriteLine(std::string_view line);
  // Passes buffered output to the file, gets a written file to the disk and
  // releases it.
  void Close();

  enum class State { kUnbound, kClosed, kReading, kWriting };
  State CurrentState() const { return state_; }

 private:
  void Open(State target, Access access, Creation creation, bool at_end);
  bool FillBuffer();
  bool PeekByte(unsigned char& byte);
  bool PassOutput();
  void Release();

  Host& host_;
  std::string name_;
  State state_ = State::kUnbound;
  std::optional<Host::Handle> file_;  // held exactly while reading or writing
  char buffer_[kBufferSize]{};
  std::size_t buffer_pos_ = 0;  // reading: next unread byte
  std::size_t buffer_end_ = 0;  // reading: bytes held; writing: bytes waiting
};

// The one reading loop of the system: bind `name`, open it for reading, hand
// each line to `use_line` as soon as it is read, up to the end of the file,
// and close it; the I/O check after every step.
void ReadEveryLine(std::string_view name, const std::function<void(const std::string&)>& use_line,
                   Host& host = SystemHost());

}  // namespace files
