#include "files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/host_names.h"

namespace files {
namespace {

thread_local int pending_failure = 0;

void SetPending(int code) { pending_failure = code; }

constexpr char kEndOfFileMark = 0x1A;

// Windows' read-only attribute refuses writing even to an administrator; a
// file without any write bit stands for it here, so root is refused too.
bool IsReadOnlyFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Open-file-description locks conflict between any two opens, in one process
// or in two, which is what the sharing rule needs.
bool TakeSharingLock(int fd, bool for_writing) {
  struct flock lock {};
  lock.l_type = for_writing ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  return errno != EAGAIN && errno != EACCES;  // a file system without locks shares freely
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
  int code = pending_failure;
  pending_failure = 0;
  throw FileError(MessageFor(code), code);
}

TextFile::~TextFile() { Release(); }

void TextFile::Bind(std::string_view name) {
  Release();
  name_ = name;
  state_ = State::kClosed;
}

void TextFile::OpenForReading() { Open(State::kReading, O_RDONLY); }
void TextFile::OpenForWriting() { Open(State::kWriting, O_WRONLY | O_CREAT); }
void TextFile::OpenForAppending() { Open(State::kWriting, O_RDWR | O_APPEND); }

void TextFile::Open(State target, int flags) {
  if (state_ == State::kUnbound) return SetPending(code::kNotAssigned);
  Release();
  state_ = State::kClosed;
  auto path = HostPath(name_);
  if (!path) return SetPending(code::kInvalidName);
  bool for_writing = target == State::kWriting;
  if (for_writing && IsReadOnlyFile(*path)) return SetPending(code::kAccessDenied);

  int fd = open(path->c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return SetPending(OpenFailureCode(errno, *path));
  struct stat info {};
  fstat(fd, &info);
  // Only ordinary files take part in sharing: a device such as /dev/full is
  // shared by every program on the machine.
  bool shared = S_ISREG(info.st_mode);
  int failure = 0;
  if (S_ISDIR(info.st_mode)) {
    failure = code::kAccessDenied;  // Linux opens a folder for reading without complaint
  } else if (shared && !TakeSharingLock(fd, for_writing)) {
    failure = code::kSharingViolation;
  } else if ((flags & O_CREAT) && shared && ftruncate(fd, 0) != 0) {
    failure = TransferFailureCode(errno);  // emptied only once the lock is held
  }
  if (failure != 0) {
    close(fd);
    return SetPending(failure);
  }
  fd_ = fd;
  state_ = target;
  buffer_pos_ = buffer_end_ = 0;
}

bool TextFile::FillBuffer() {
  ssize_t got;
  do {
    got = read(fd_, buffer_, kBufferSize);
  } while (got < 0 && errno == EINTR);
  buffer_pos_ = 0;
  buffer_end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  if (got < 0) SetPending(TransferFailureCode(errno));
  return got > 0;
}

bool TextFile::PeekByte(unsigned char& byte) {
  if (buffer_pos_ == buffer_end_ && !FillBuffer()) return false;
  byte = static_cast<unsigned char>(buffer_[buffer_pos_]);
  return true;
}

bool TextFile::AtEnd() {
  if (state_ != State::kReading) {
    SetPending(code::kNotOpenForInput);
    return true;
  }
  unsigned char next = 0;
  if (!PeekByte(next)) return true;
  return next == kEndOfFileMark;
}

void TextFile::ReadLine(std::string& line) {
  line.clear();
  if (state_ != State::kReading) return SetPending(code::kNotOpenForInput);
  unsigned char byte = 0;
  while (PeekByte(byte)) {
    const char* start = buffer_ + buffer_pos_;
    std::size_t left = buffer_end_ - buffer_pos_;
    std::size_t plain = 0;
    while (plain < left && start[plain] != '\n' && start[plain] != '\r') ++plain;
    line.append(start, plain);
    buffer_pos_ += plain;
    if (plain == left) continue;
    char end = buffer_[buffer_pos_++];
    if (end == '\n') return;
    // A CR belongs to the line end only right before an LF; alone it is dropped.
    if (PeekByte(byte) && byte == '\n') {
      ++buffer_pos_;
      return;
    }
  }
}

bool TextFile::PassOutput() {
  std::size_t done = 0;
  int failure = 0;
  while (done < buffer_end_) {
    ssize_t put = write(fd_, buffer_ + done, buffer_end_ - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      failure = put < 0 ? TransferFailureCode(errno) : code::kDiskFull;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  // The buffer is emptied whether or not its bytes reached the file.
  buffer_end_ = 0;
  if (failure != 0) SetPending(failure);
  return failure == 0;
}

void TextFile::WriteLine(std::string_view line) {
  if (state_ == State::kReading) return SetPending(code::kNotOpenForOutput);
  if (state_ != State::kWriting) return SetPending(code::kNotOpen);
  for (char byte : line) {
    // A failed pass loses the rest of the line, but not its line end.
    if (buffer_end_ == kBufferSize && !PassOutput()) break;
    buffer_[buffer_end_++] = byte;
  }
  for (char byte : {'\r', '\n'}) {
    if (buffer_end_ == kBufferSize) PassOutput();
    buffer_[buffer_end_++] = byte;
  }
}

void TextFile::Close() {
  if (state_ != State::kReading && state_ != State::kWriting) return SetPending(code::kNotOpen);
  // A failed pass keeps the file open and writing; only its release closes it.
  if (state_ == State::kWriting && !PassOutput()) return;
  int result = close(fd_);
  fd_ = -1;
  state_ = State::kClosed;
  if (result != 0) SetPending(TransferFailureCode(errno));
}

void TextFile::Release() {
  if (fd_ < 0) return;
  if (state_ == State::kWriting && buffer_end_ > 0) {
    int pending = pending_failure;
    PassOutput();  // best effort: a failure here is not the caller's
    pending_failure = pending;
  }
  close(fd_);
  fd_ = -1;
  buffer_pos_ = buffer_end_ = 0;
  if (state_ == State::kReading || state_ == State::kWriting) state_ = State::kClosed;
}

void ReadEveryLine(std::string_view name, const std::function<void(const std::string&)>& use_line) {
  TextFile file;
  file.Bind(name);
  file.OpenForReading();
  IOCheck();
  std::string line;
  while (true) {
    bool at_end = file.AtEnd();
    IOCheck();
    if (at_end) break;
    file.ReadLine(line);
    IOCheck();
    use_line(line);
  }
  file.Close();
  IOCheck();
}

}  // namespace files
