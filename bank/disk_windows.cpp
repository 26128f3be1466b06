// The Windows disk: CreateFileW with CREATE_NEW, FlushFileBuffers, and
// MoveFileExW with MOVEFILE_WRITE_THROUGH, which gets the rename itself onto
// the disk before it returns (Windows has no way to sync a folder). The
// failure codes are Windows' own.
#include <windows.h>

#include <algorithm>

#include "bank/disk.h"

namespace bank {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  int size = static_cast<int>(utf8.size());
  int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), needed);
  return wide;
}

int Failure() { return static_cast<int>(GetLastError()); }

// The handle the system gave, kept as an integer by the seam.
HANDLE AsHandle(Disk::Handle file) {
  return reinterpret_cast<HANDLE>(file);  // NOLINT(performance-no-int-to-ptr)
}

class WindowsDisk : public Disk {
 public:
  int Inspect(const std::string& path, Entry& entry) override {
    entry = Entry{};
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      DWORD error = GetLastError();
      return error == ERROR_FILE_NOT_FOUND ? 0 : static_cast<int>(error);
    }
    entry.exists = true;
    entry.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entry.folder = !entry.link && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    return 0;
  }

  int ReadAll(const std::string& path, std::string& bytes) override {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failure();
    bytes.clear();
    char buffer[4096];
    DWORD got = 0;
    int failure = 0;
    while (true) {
      if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
        failure = Failure();
        break;
      }
      if (got == 0) break;
      bytes.append(buffer, got);
    }
    CloseHandle(file);
    return failure;
  }

  int CreateNew(const std::string& path, unsigned, Handle& created) override {
    // CREATE_NEW fails on any name that exists; with FILE_FLAG_OPEN_REPARSE_POINT
    // a link there is the name itself, never the file it leads to.
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failure();
    created = reinterpret_cast<Handle>(file);
    return 0;
  }

  int Write(Handle file, std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD put = 0;
      DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 20));
      if (!WriteFile(AsHandle(file), bytes.data(), size, &put, nullptr)) return Failure();
      bytes.remove_prefix(put);
    }
    return 0;
  }

  int SyncAndClose(Handle file) override {
    int failure = FlushFileBuffers(AsHandle(file)) ? 0 : Failure();
    if (!CloseHandle(AsHandle(file)) && failure == 0) failure = Failure();
    return failure;
  }

  int Rename(const std::string& from, const std::string& to) override {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : Failure();
  }

  int Remove(const std::string& path) override { return DeleteFileW(Wide(path).c_str()) ? 0 : Failure(); }

  int SyncFolder(const std::string&) override { return 0; }
};

}  // namespace

Disk& SystemDisk() {
  static WindowsDisk disk;
  return disk;
}

}  // namespace bank
