// The operating system's files as the text files need them: open, read,
// write, move to the end, cut back, close; and a claim on a file that only
// one program at a time can hold. Exactly one host is built into the
// program, the one of the platform it is built for; tests may hand a text
// file another one.
//
// Every call returns 0 or a failure code of files/failure_codes.h. A host
// whose system numbers its errors otherwise maps them onto those codes.
//
// Links: an open for writing and a claim fail with 5 when the name is a link
// (a symbolic link, a Windows reparse point), and nothing is written through
// it. The quiz writes in lesson folders that others may write to, where a
// planted link would have it write wherever the link points. Reading
// follows links: a teacher may link a bank from elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace files {

enum class Access { kRead, kWrite, kReadWrite };

// What other opens of the same file, by this program or another one, may do
// while this open holds it. An open fails with code 32 unless its access is
// allowed by the sharing of every open already holding the file, and their
// access by its own sharing. The text files let others read and nothing
// more, so that is the one sharing a host has to offer.
enum class Sharing { kReading };

enum class Creation {
  kOpenExisting,   // a missing file fails with code 2
  kCreateOrEmpty,  // a missing file is created, an existing one emptied to 0 bytes
};

class Host {
 public:
  // An open file; it means something only to the host that opened it.
  using Handle = std::intptr_t;

  virtual ~Host() = default;

  // Opens the file named by `name`, Windows-1251 bytes, relative to the
  // current folder. The position is at the first byte. On failure nothing
  // stays open, and a file that exists is left as it was.
  virtual int Open(std::string_view name, Access access, Sharing sharing, Creation creation,
                   Handle& opened) = 0;

  // Reads up to `size` bytes; `got` is 0 at the end of the file.
  virtual int Read(Handle file, char* into, std::size_t size, std::size_t& got) = 0;

  // Writes all of `bytes`, or fails; a failure may leave part of them written.
  virtual int Write(Handle file, std::string_view bytes) = 0;

  // Moves to the end of the file; `end` is its length in bytes.
  virtual int SeekToEnd(Handle file, std::uint64_t& end) = 0;

  // Makes the file end after its first `length` bytes, which it has, and
  // moves there.
  virtual int CutTo(Handle file, std::uint64_t length) = 0;

  // Releases the file, whatever fails. With `flush_to_disk`, what was written
  // reaches the disk first, so that it outlives a loss of power right after:
  // a failure to get it there is the failure of the close.
  virtual int Close(Handle file, bool flush_to_disk) = 0;

  // Creates the file `name` if it is missing and holds it alone until Close
  // (without a flush) or the end of the process, however the process ends:
  // meanwhile every other claim of it fails with 32, by this program or
  // another, on this computer or on another one sharing the folder where its
  // file system honours locks or sharing modes. Where the file system cannot
  // lock at all, every claim succeeds. The file's bytes are not touched;
  // whether the file is still there once released is the host's to say.
  virtual int Claim(std::string_view name, Handle& claimed) = 0;
};

// The host of the platform the program runs on.
Host& SystemHost();

}  // namespace files
