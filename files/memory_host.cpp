/*
 * Serves the file calls from the strings in `files`, with one entry in `open_` for each open. Open
 * and Claim test for a clash, then Add an entry pointing into the map; the calls after that look
 * it up by handle and move its own position, until Close drops it.
 */
#include "files/memory_host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "files/failure_codes.h"

namespace files {

bool MemoryHost::Excluded(std::string_view name, Access access) const {
  return std::any_of(open_.begin(), open_.end(), [&](const OpenFile& other) {
    return *other.name == name && (access != Access::kRead || other.access != Access::kRead);
  });
}

// Handles count up and are not reused, so a closed one makes Find throw instead of reaching a
// later open.
Host::Handle MemoryHost::Add(std::pair<const std::string, std::string>& file, Access access) {
  open_.push_back(OpenFile{next_handle_, &file.first, &file.second, access, 0});
  return next_handle_++;
}

MemoryHost::OpenFile& MemoryHost::Find(Handle file) {
  auto found =
      std::find_if(open_.begin(), open_.end(), [&](const OpenFile& open) { return open.handle == file; });
  if (found == open_.end()) throw std::logic_error("not a file of this host");
  return *found;
}

int MemoryHost::Open(std::string_view name, Access access, Sharing /*sharing*/, Creation creation,
                     Handle& opened) {
  auto found = files.find(name);
  if (found == files.end() && creation == Creation::kOpenExisting) return code::kFileNotFound;
  // Refused before anything is created or emptied, so a clash leaves the content as it was.
  if (Excluded(name, access)) return code::kSharingViolation;
  if (found == files.end()) found = files.emplace(std::string(name), std::string()).first;
  if (creation == Creation::kCreateOrEmpty) found->second.clear();
  opened = Add(*found, access);
  return 0;
}

int MemoryHost::Read(Handle file, char* into, std::size_t size, std::size_t& got) {
  OpenFile& open = Find(file);
  const std::string& bytes = *open.bytes;
  got = open.position < bytes.size() ? std::min(size, bytes.size() - open.position) : 0;
  if (got > 0) std::memcpy(into, bytes.data() + open.position, got);
  open.position += got;
  return 0;
}

int MemoryHost::Write(Handle file, std::string_view bytes) {
  OpenFile& open = Find(file);
  std::string& content = *open.bytes;
  if (content.size() < open.position) content.resize(open.position);
  // Overwrites what lies under the new bytes and grows the string for the rest: "XYZ" at position
  // 4 of "abcdef" replaces "ef" and gives "abcdXYZ", position 7.
  content.replace(open.position, std::min(bytes.size(), content.size() - open.position), bytes);
  open.position += bytes.size();
  return 0;
}

int MemoryHost::SeekToEnd(Handle file, std::uint64_t& end) {
  OpenFile& open = Find(file);
  open.position = open.bytes->size();
  end = open.position;
  return 0;
}

int MemoryHost::CutTo(Handle file, std::uint64_t length) {
  OpenFile& open = Find(file);
  // Cuts but never lengthens; the position moves to the new end, so the next Write appends there.
  open.bytes->resize(std::min<std::size_t>(open.bytes->size(), length));
  open.position = open.bytes->size();
  return 0;
}

int MemoryHost::Close(Handle file, bool /*flush_to_disk*/) {
  // Find returns a reference into the vector itself, so its address gives the index to erase.
  open_.erase(open_.begin() + (&Find(file) - open_.data()));
  return 0;
}

int MemoryHost::Claim(std::string_view name, Handle& claimed) {
  if (Excluded(name, Access::kReadWrite)) return code::kSharingViolation;
  // An existing file keeps its bytes, a missing one starts empty; held as read-write, it shuts out
  // other opens until closed.
  claimed = Add(*files.try_emplace(std::string(name)).first, Access::kReadWrite);
  return 0;
}

}  // namespace files
