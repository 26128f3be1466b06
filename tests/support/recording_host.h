// The system's host with each close recorded, for tests and benchmarks of
// getting written files to the disk: on demand a flushing close fails, or no
// close flushes at all; and, for the failures a real disk gives only now and
// then, an open, a read or a write that fails on demand.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/host.h"

namespace testing_support {

class RecordingHost : public files::Host {
 public:
  // Whether each close asked for a flush to disk, in order.
  std::vector<bool> flushes;
  // Not 0: a close that flushes releases the file, then fails with this code.
  int flush_failure = 0;
  // False: closes release the file without flushing it, whatever they ask.
  bool flush_to_disk = true;
  // Not 0: every open, read or write fails with this code; a write passes
  // its first `written_before_failure` bytes to the file first.
  int open_failure = 0;
  int read_failure = 0;
  int write_failure = 0;
  std::size_t written_before_failure = 0;

  int Open(std::string_view name, files::Access access, files::Sharing sharing, files::Creation creation,
           Handle& opened) override {
    if (open_failure != 0) return open_failure;
    return system_.Open(name, access, sharing, creation, opened);
  }
  int Read(Handle file, char* into, std::size_t size, std::size_t& got) override {
    got = 0;
    if (read_failure != 0) return read_failure;
    return system_.Read(file, into, size, got);
  }
  int Write(Handle file, std::string_view bytes) override {
    if (write_failure == 0) return system_.Write(file, bytes);
    system_.Write(file, bytes.substr(0, std::min(written_before_failure, bytes.size())));
    return write_failure;
  }
  int SeekToEnd(Handle file, std::uint64_t& end) override { return system_.SeekToEnd(file, end); }
  int CutTo(Handle file, std::uint64_t length) override { return system_.CutTo(file, length); }
  int Claim(std::string_view name, Handle& claimed) override { return system_.Claim(name, claimed); }
  int Close(Handle file, bool flush) override {
    flushes.push_back(flush);
    int failure = system_.Close(file, flush && flush_to_disk);
    return flush && flush_failure != 0 ? flush_failure : failure;
  }

 private:
  files::Host& system_ = files::SystemHost();
};

}  // namespace testing_support
