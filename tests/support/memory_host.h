// A host whose files are strings in memory, for fuzz targets that must run
// tens of thousands of inputs a second: no system call, no disk.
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

namespace testing_support {

class MemoryHost : public files::Host {
 public:
  // The files by name; a test fills and reads them directly, and removes
  // none that is open.
  std::map<std::string, std::string, std::less<>> files;

  int Open(std::string_view name, files::Access access, files::Sharing sharing, files::Creation creation,
           Handle& opened) override;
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
    files::Access access;
    std::size_t position;
  };
  bool Excluded(std::string_view name, files::Access access) const;
  Handle Add(std::pair<const std::string, std::string>& file, files::Access access);
  OpenFile& Find(Handle file);

  // Few files are open at once, so a list is quickest, and keeps its room
  // from one input to the next.
  std::vector<OpenFile> open_;
  Handle next_handle_ = 1;
};

}  // namespace testing_support
