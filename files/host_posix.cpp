// The host of a POSIX system whose file names are UTF-8 and whose file system
// tells letter case apart and has no sharing modes.
//
// Names: the entry whose UTF-8 name is exactly the Windows-1251 name's text
// when there is one, otherwise the one entry of its folder that matches it
// without regard to letter case, otherwise the name itself (a file that
// creating will make). A name the host cannot hold (a NUL byte, or the byte
// 0x98 that Windows-1251 leaves undefined) fails with 123.
//
// Sharing: open-file-description locks, which conflict between any two opens,
// in one process or in two. Every open lets others read: one that only reads
// takes a read lock, which other readers share, and one that writes a write
// lock, which excludes everybody. Only ordinary files are locked: a device
// such as /dev/full is shared by every program.
//
// FIFOs and sockets: refused with 5, as a folder is, at once; an open does
// not wait for a FIFO's writer.
//
// Links: an open for writing and a claim refuse a name that is a symbolic
// link with 5 (O_NOFOLLOW's ELOOP), and write nothing through it.
//
// Claims: a write lock of the same kind on the claimed file, which the kernel
// drops when the process ends, however it ends. The file stays in its folder
// afterwards: removing it while held would let the next claim create and lock
// a new file of the same name beside a copy still holding the old one. Over
// NFS the lock reaches the server's lock manager; a mount without locking
// ("nolock") locks only on its own computer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "files/case_insensitive_entry.h"
#include "files/failure_codes.h"
#include "files/host.h"
#include "files/posix_codes.h"
#include "text/cp1251.h"

namespace files {
namespace {

// errno to failure code, one table for every call.
struct CodeRow {
  int error_number;
  int failure_code;
};
constexpr CodeRow kCodeTable[] = {
    {ENOENT, code::kFileNotFound},
    {ENOTDIR, code::kPathNotFound},
    {EMFILE, code::kTooManyOpenFiles},
    {ENFILE, code::kTooManyOpenFiles},
    {EACCES, code::kAccessDenied},
    {EPERM, code::kAccessDenied},
    {EISDIR, code::kAccessDenied},
    {EROFS, code::kAccessDenied},
    {ELOOP, code::kAccessDenied},  // O_NOFOLLOW met a link
    {ETXTBSY, code::kSharingViolation},
    {EWOULDBLOCK, code::kSharingViolation},
    {ENOSPC, code::kDiskFull},
    {EDQUOT, code::kDiskFull},
    {EFBIG, code::kDiskFull},
    {EILSEQ, code::kInvalidName},
    {ENAMETOOLONG, code::kFilenameTooLong},
};

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

std::optional<std::string> HostPath(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  auto path = cp1251::ToUtf8(name);
  if (!path) return std::nullopt;
  if (path->empty() || Exists(*path)) return path;
  auto slash = path->rfind('/');
  std::string prefix = slash == std::string::npos ? "" : path->substr(0, slash + 1);
  std::string leaf(name.substr(name.rfind('/') + 1));  // npos + 1 is 0
  if (auto entry = CaseInsensitiveEntry(FolderOf(*path), leaf)) return prefix + *entry;
  return path;
}

// A missing file is 2, but 3 when the folder it should be in is missing.
int OpenFailureCode(int error_number, const std::string& path) {
  if (error_number == ENOENT) {
    struct stat info {};
    std::string folder = FolderOf(path);
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return code::kPathNotFound;
  }
  return CodeForErrno(error_number);
}

// Windows' read-only attribute refuses writing even to an administrator; a
// file without any write bit stands for it here, so root is refused too.
bool IsReadOnlyFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool TakeSharingLock(int fd, Access access) {
  struct flock lock {};
  lock.l_type = access == Access::kRead ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  return errno != EAGAIN && errno != EACCES;  // a file system without locks shares freely
}

// A new file's name lives in its folder: unless the folder is synced too, the
// file's data may reach the disk while its name does not.
int SyncFolderOf(const std::string& path) {
  int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return CodeForErrno(errno);
  int failure = fsync(folder) == 0 || errno == EINVAL ? 0 : CodeForErrno(errno);
  close(folder);
  return failure;
}

int OpenFlags(Access access, Creation creation) {
  // Not blocking: opening a FIFO would otherwise wait for a writer, and the
  // window with it; a FIFO is then refused (SettleOpen).
  int flags = O_CLOEXEC | O_NONBLOCK;
  if (access == Access::kRead) flags |= O_RDONLY;
  if (access == Access::kWrite) flags |= O_WRONLY;
  if (access == Access::kReadWrite) flags |= O_RDWR;
  if (access != Access::kRead) flags |= O_NOFOLLOW;
  // Not O_TRUNC: the file is emptied only once the lock shows nobody else holds it.
  if (creation == Creation::kCreateOrEmpty) flags |= O_CREAT;
  return flags;
}

// What an open that succeeded still has to do to `fd` before it is held.
int SettleOpen(int fd, Access access, Creation creation) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return CodeForErrno(errno);
  if (S_ISDIR(info.st_mode)) return code::kAccessDenied;  // Linux opens a folder for reading
  // A FIFO or a socket under a file's name holds no file: refused as a
  // folder is, rather than waited on.
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return code::kAccessDenied;
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return CodeForErrno(errno);
  if (!S_ISREG(info.st_mode)) return 0;
  if (!TakeSharingLock(fd, access)) return code::kSharingViolation;
  if (creation != Creation::kCreateOrEmpty) return 0;
  return ftruncate(fd, 0) == 0 ? 0 : CodeForErrno(errno);
}

class PosixHost : public Host {
 public:
  // Sharing::kReading is the one sharing there is.
  int Open(std::string_view name, Access access, Sharing /*sharing*/, Creation creation,
           Handle& opened) override {
    auto path = HostPath(name);
    if (!path) return code::kInvalidName;
    if (access != Access::kRead && IsReadOnlyFile(*path)) return code::kAccessDenied;
    bool existed = Exists(*path);
    int fd = open(path->c_str(), OpenFlags(access, creation), 0666);
    if (fd < 0) return OpenFailureCode(errno, *path);
    int failure = SettleOpen(fd, access, creation);
    if (failure == 0 && creation == Creation::kCreateOrEmpty) failure = SyncNewEntry(*path, existed);
    if (failure != 0) {
      close(fd);
      return failure;
    }
    opened = fd;
    return 0;
  }

  int Read(Handle file, char* into, std::size_t size, std::size_t& got) override {
    ssize_t result = 0;
    do {
      result = read(Fd(file), into, size);
    } while (result < 0 && errno == EINTR);
    got = result > 0 ? static_cast<std::size_t>(result) : 0;
    return result < 0 ? CodeForErrno(errno) : 0;
  }

  int Write(Handle file, std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t put = write(Fd(file), bytes.data() + done, bytes.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return CodeForErrno(errno);
      if (put == 0) return code::kDiskFull;
      done += static_cast<std::size_t>(put);
    }
    return 0;
  }

  int Claim(std::string_view name, Handle& claimed) override {
    auto path = HostPath(name);
    if (!path) return code::kInvalidName;
    int fd = open(path->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return OpenFailureCode(errno, *path);
    if (!TakeSharingLock(fd, Access::kReadWrite)) {
      close(fd);
      return code::kSharingViolation;
    }
    claimed = fd;
    return 0;
  }

  int SeekToEnd(Handle file, std::uint64_t& end) override {
    off_t at = lseek(Fd(file), 0, SEEK_END);
    if (at < 0) return CodeForErrno(errno);
    end = static_cast<std::uint64_t>(at);
    return 0;
  }

  int CutTo(Handle file, std::uint64_t length) override {
    auto at = static_cast<off_t>(length);
    if (ftruncate(Fd(file), at) != 0 || lseek(Fd(file), at, SEEK_SET) < 0) return CodeForErrno(errno);
    return 0;
  }

  int Close(Handle file, bool flush_to_disk) override {
    int failure = 0;
    // A device or a pipe has no disk to flush to, and says so with EINVAL.
    if (flush_to_disk && fdatasync(Fd(file)) != 0 && errno != EINVAL) failure = CodeForErrno(errno);
    if (close(Fd(file)) != 0 && failure == 0) failure = CodeForErrno(errno);
    return failure;
  }

 private:
  static int Fd(Handle file) { return static_cast<int>(file); }

  // The folder of a file this host created is synced until that has once
  // succeeded: an open whose sync failed leaves the new file behind, and the
  // next open for creating finds it there, existing.
  int SyncNewEntry(const std::string& path, bool existed) {
    std::error_code ignored;
    std::string key = std::filesystem::absolute(path, ignored).lexically_normal();
    if (existed && !folder_sync_owed_.contains(key)) return 0;
    int failure = SyncFolderOf(path);
    if (failure == 0) {
      folder_sync_owed_.erase(key);
    } else {
      folder_sync_owed_.insert(key);
    }
    return failure;
  }

  std::set<std::string> folder_sync_owed_;
};

}  // namespace

int CodeForErrno(int error_number) {
  for (const auto& row : kCodeTable) {
    if (row.error_number == error_number) return row.failure_code;
  }
  return code::kIoDevice;
}

Host& SystemHost() {
  static PosixHost host;
  return host;
}

}  // namespace files
