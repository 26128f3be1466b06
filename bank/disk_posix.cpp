// The POSIX disk: open(2) with O_CREAT | O_EXCL | O_NOFOLLOW, fsync(2) of the
// file and of its folder, rename(2).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "bank/disk.h"
#include "files/posix_codes.h"

namespace bank {
namespace {

// The system's codes, and the two that only replacing a file meets.
int CodeFor(int error_number) {
  // O_NOFOLLOW makes open report a link at the path as ELOOP, so that code means a taken name,
  // just as EEXIST does.
  switch (error_number) {
    case EXDEV: return disk_code::kNotSameDevice;
    case EEXIST:
    case ELOOP: return disk_code::kFileExists;
    default: return files::CodeForErrno(error_number);
  }
}

// Reads errno, so call it before another system call can change it.
int Failure() { return CodeFor(errno); }

class PosixDisk : public Disk {
 public:
  int Inspect(const std::string& path, Entry& entry) override {
    struct stat info {};
    entry = Entry{};
    // lstat describes a link itself, so a dangling one counts as existing. A missing name is no
    // failure: 0 is returned with `exists` false.
    if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : Failure();
    entry.exists = true;
    entry.link = S_ISLNK(info.st_mode);
    entry.folder = S_ISDIR(info.st_mode);
    entry.writable = (info.st_mode & 0222) != 0;
    entry.mine = info.st_uid == geteuid();
    // Keeps the setuid, setgid and sticky bits along with the nine permission bits.
    entry.permissions = info.st_mode & 07777;
    return 0;
  }

  int ReadAll(const std::string& path, std::string& bytes) override {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure();
    bytes.clear();
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    // Taken before close, which may set errno itself.
    int failure = got < 0 ? Failure() : 0;
    close(fd);
    return failure;
  }

  int CreateNew(const std::string& path, unsigned permissions, Handle& created) override {
    // O_CREAT with O_EXCL tests the name and creates the file in one step. With `permissions` 0
    // the mode stays 0666 less the umask: 0644 under 022.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Failure();
    // The old file's bits, which the umask would have cut.
    if (permissions != 0) fchmod(fd, permissions);
    created = fd;
    return 0;
  }

  int Write(Handle file, std::string_view bytes) override {
    while (!bytes.empty()) {
      // write may take fewer bytes than offered, so the loop drops what was taken and offers the
      // rest.
      ssize_t put = write(static_cast<int>(file), bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return Failure();
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
  }

  int SyncAndClose(Handle file) override {
    int failure = fsync(static_cast<int>(file)) != 0 ? Failure() : 0;
    // The descriptor is closed even after a failed fsync, and the first failure is the one
    // returned.
    if (close(static_cast<int>(file)) != 0 && failure == 0) failure = Failure();
    return failure;
  }

  int Rename(const std::string& from, const std::string& to) override {
    return rename(from.c_str(), to.c_str()) != 0 ? Failure() : 0;
  }

  int Remove(const std::string& path) override { return unlink(path.c_str()) != 0 ? Failure() : 0; }

  int SyncFolder(const std::string& folder) override {
    // fsync needs a descriptor, so the folder itself is opened, for reading only.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure();
    int failure = fsync(fd) != 0 ? Failure() : 0;
    close(fd);
    return failure;
  }
};

}  // namespace

Disk& SystemDisk() {
  static PosixDisk disk;
  return disk;
}

}  // namespace bank
