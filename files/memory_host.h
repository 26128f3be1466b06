// A host whose files are strings in memory: no system call, no disk. The
// bank tool reads bytes it already holds through it, and tests and fuzz
// targets that must run thousands of inputs a second read and write their
// files there.
//
// It keeps the seam's rules that the text files rely on: a missing file
// fails an open with 2, creating empties, reads and writes move one position
// per open, and the sharing rule (readers share, a writer excludes every
// other open) fails with 32. Names are the Windows-1251 bytes as given, one
// flat folder, letter case told apart; closes flush nothing, there is no disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/host.h"

namespace files {

class MemoryHost : public Host {
 public:
  // The files by name, filled and read directly; none that is open may be
  // removed.
  std::map<std::string, std::string, std::less<>> files;

  int Open(std::string_view name, Access access, Sharing sharing, Creation creation, Handle& opened) override;
  int Read(Handle file, char* into, std::size_t size, std::size_t& got) override;
  int Write(Handle file, std::string_view bytes) override;
  int SeekToEnd(Handle file, std::uint64_t& end) override;
  int CutTo(Handle file, std::uint64_t length) override;
  int Close(Handle file, bool flush_to_disk) override;
  int Claim(std::string_view name, Handle& claimed) override;

  // How many files are open now.
  std::size_t OpenCount() const { return open_.size(); }

 private:
  // Points into `files`, whose entries stay where they are while they exist.
  struct OpenFile {
    Handle handle;
    const std::string* name;
    std::string* bytes;
    Access access;
    std::size_t position;
  };
  bool Excluded(std::string_view name, Access access) const;
  Handle Add(std::pair<const std::string, std::string>& file, Access access);
  OpenFile& Find(Handle file);

  // Few files are open at once, so a list is quickest, and keeps its room
  // from one input to the next.
  std::vector<OpenFile> open_;
  Handle next_handle_ = 1;
};

}  // namespace files
