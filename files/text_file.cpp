#include "files/text_file.h"

#include <cstring>

namespace files {
namespace {

thread_local int pending_failure = 0;

void SetPending(int code) { pending_failure = code; }

constexpr char kEndOfFileMark = 0x1A;

// How many of the `size` bytes at `start` come before the first LF or CR;
// the C library's search, rather than a test of every byte.
std::size_t BeforeLineEnd(const char* start, std::size_t size) {
  if (const void* lf = std::memchr(start, '\n', size)) size = static_cast<const char*>(lf) - start;
  const void* cr = std::memchr(start, '\r', size);
  return cr ? static_cast<const char*>(cr) - start : size;
}

}  // namespace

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

void TextFile::OpenForReading() { Open(State::kReading, Access::kRead, Creation::kOpenExisting, false); }
void TextFile::OpenForWriting() { Open(State::kWriting, Access::kWrite, Creation::kCreateOrEmpty, false); }
void TextFile::OpenForAppending() {
  Open(State::kWriting, Access::kReadWrite, Creation::kOpenExisting, true);
}

void TextFile::Open(State target, Access access, Creation creation, bool at_end) {
  if (state_ == State::kUnbound) return SetPending(code::kNotAssigned);
  Release();
  state_ = State::kClosed;
  Host::Handle opened = 0;
  // Every open lets others read, and nothing more.
  int failure = host_.Open(name_, access, Sharing::kReading, creation, opened);
  if (failure != 0) return SetPending(failure);
  std::uint64_t length = 0;
  if (at_end && (failure = host_.SeekToEnd(opened, length)) != 0) {
    host_.Close(opened, false);
    return SetPending(failure);
  }
  file_ = opened;
  length_at_open_ = length;
  state_ = target;
  buffer_pos_ = buffer_end_ = 0;
}

void TextFile::CutBackTo(std::uint64_t length) {
  if (state_ != State::kWriting) return SetPending(code::kNotOpen);
  if (int failure = host_.CutTo(*file_, length); failure != 0) SetPending(failure);
}

bool TextFile::FillBuffer() {
  std::size_t got = 0;
  int failure = host_.Read(*file_, buffer_, kBufferSize, got);
  buffer_pos_ = 0;
  buffer_end_ = got;
  if (failure != 0) SetPending(failure);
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
    std::size_t plain = BeforeLineEnd(start, left);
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
  int failure = host_.Write(*file_, std::string_view(buffer_, buffer_end_));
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
  int failure = host_.Close(*file_, state_ == State::kWriting);
  file_.reset();
  state_ = State::kClosed;
  if (failure != 0) SetPending(failure);
}

void TextFile::Release() {
  if (!file_) return;
  int pending = pending_failure;
  // Best effort: a failure here is not the caller's.
  if (state_ == State::kWriting && buffer_end_ > 0) PassOutput();
  host_.Close(*file_, state_ == State::kWriting);
  pending_failure = pending;
  file_.reset();
  buffer_pos_ = buffer_end_ = 0;
  if (state_ == State::kReading || state_ == State::kWriting) state_ = State::kClosed;
}

void ReadEveryLine(std::string_view name, const std::function<void(const std::string&)>& use_line,
                   Host& host) {
  TextFile file(host);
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
