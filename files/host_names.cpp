/*
 * Turns a Windows-1251 name into a path for the file system, and errno values into failure codes.
 * HostPath looks for the exact name first and reads the folder only when that is absent. Both
 * failure functions end in the same table, but the one for opening checks the folder first.
 */
#include "files/host_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "files/text_file.h"
#include "text/cp1251.h"

namespace files {
namespace {

// errno to failure code, one table for every operation.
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
    {ETXTBSY, code::kSharingViolation},
    {EWOULDBLOCK, code::kSharingViolation},
    {ENOSPC, code::kDiskFull},
    {EDQUOT, code::kDiskFull},
    {EFBIG, code::kDiskFull},
    {EILSEQ, code::kInvalidName},
    {ENAMETOOLONG, code::kFilenameTooLong},
};

int CodeFor(int error_number) {
  for (const auto& row : kCodeTable) {
    if (row.error_number == error_number) return row.failure_code;
  }
  return code::kIoDevice;
}

// The result is never empty: "a/b" gives "a", "/b" gives "/" and "b" gives ".".
std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// lstat does not follow links, so a link whose target is missing still exists here.
bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The one entry of `folder` equal to `leaf` without regard to case, if
// exactly one matches.
std::optional<std::string> CaseInsensitiveEntry(const std::string& folder, const std::string& leaf_1251) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(dir.get())) {
    // '\0' marks a character the code page lacks; HostPath has refused names with a NUL, so such
    // an entry cannot match.
    std::string entry_1251 = cp1251::FromUtf8(entry->d_name, '\0');
    if (!cp1251::EqualIgnoringCase(entry_1251, leaf_1251)) continue;
    if (found) return std::nullopt;  // ambiguous: no entry is "the" one
    found = entry->d_name;
  }
  return found;
}

}  // namespace

std::optional<std::string> HostPath(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  auto path = cp1251::ToUtf8(name);
  if (!path) return std::nullopt;
  if (path->empty() || Exists(*path)) return path;
  auto slash = path->rfind('/');
  std::string prefix = slash == std::string::npos ? "" : path->substr(0, slash + 1);
  // Only the last part is matched without case, in Windows-1251 bytes: "Dir/A.txt" with the entry
  // "a.TXT" in Dir gives "Dir/a.TXT".
  std::string leaf(name.substr(name.rfind('/') + 1));  // npos + 1 is 0
  if (auto entry = CaseInsensitiveEntry(FolderOf(*path), leaf)) return prefix + *entry;
  return path;
}

int OpenFailureCode(int error_number, const std::string& path) {
  if (error_number == ENOENT) {
    struct stat info {};
    std::string folder = FolderOf(path);
    // ENOENT does not tell whether the file or its folder is missing, so the folder is looked up
    // itself.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return code::kPathNotFound;
  }
  return CodeFor(error_number);
}

int TransferFailureCode(int error_number) { return CodeFor(error_number); }

}  // namespace files
