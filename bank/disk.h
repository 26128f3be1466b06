// The operating system's files as `import` needs them to replace a file
// without ever leaving it half written: a new file that no one else can have
// prepared, synced, then renamed over the old one. One implementation per
// platform (disk_posix.cpp, disk_windows.cpp); tests hand `ImportBank` one
// that fails where they want.
//
// Paths are host paths: UTF-8 on Linux, converted to UTF-16 on Windows.
// Every call returns 0 or a failure code of files/failure_codes.h, or one of
// those below; a code means the same on both platforms (Windows' own).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bank {

namespace disk_code {
inline constexpr int kNotSameDevice = 17;  // a rename across two file systems
inline constexpr int kFileExists = 80;     // the name is taken, by a file, a folder or a link
}  // namespace disk_code

// What is at a path, without following a link at it.
struct Entry {
  bool exists = false;
  bool link = false;     // a symbolic link, dangling or not
  bool folder = false;   // a folder (not a link to one)
  bool writable = true;  // some write permission bit is set
  bool mine = true;      // owned by the user running the program
  unsigned permissions = 0644;
};

class Disk {
 public:
  using Handle = std::intptr_t;
  virtual ~Disk() = default;

  virtual int Inspect(const std::string& path, Entry& entry) = 0;
  virtual int ReadAll(const std::string& path, std::string& bytes) = 0;

  // Makes `path` a new, empty file open for writing, with `permissions`
  // where the system has them (0: the system's default for a new file). Fails with kFileExists whenever
  // anything has that name: a link there is never followed (O_EXCL | O_NOFOLLOW, CREATE_NEW).
  virtual int CreateNew(const std::string& path, unsigned permissions, Handle& created) = 0;
  virtual int Write(Handle file, std::string_view bytes) = 0;
  // Gets what was written onto the disk, then closes the file, whatever fails.
  virtual int SyncAndClose(Handle file) = 0;

  // Gives the file `from` the name `to` in one step, replacing what `to`
  // named; both in one folder.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // Gets the folder's list of names onto the disk, so that a rename in it
  // outlives a loss of power.
  virtual int SyncFolder(const std::string& folder) = 0;

  // A few random letters and digits, new at each call, for a temporary name.
  virtual std::string RandomSuffix();
};

// The disk of the platform the program runs on.
Disk& SystemDisk();

}  // namespace bank
