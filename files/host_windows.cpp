// The host of Windows: the system's own file calls, with its own sharing
// modes and its own error codes, passed on as GetLastError gives them.
//
// Names are Windows-1251 whatever the system's ANSI code page is: they are
// turned into UTF-16 with code page 1251 itself and opened with the wide
// calls, so "Промежуток.txt" is that name on a Windows of any language.
//
// Links: an open for writing and a claim open the name's own entry
// (FILE_FLAG_OPEN_REPARSE_POINT) and refuse it with 5 when it is a reparse
// point, a symbolic link or a junction, before a byte is written. Creating
// is therefore OPEN_ALWAYS and an emptying of its own: CREATE_ALWAYS would
// replace the link itself before it could be looked at.
//
// Claims: the file opened with no sharing at all, hidden and deleted when
// its handle closes, which Windows does when the process ends, however it
// ends. A file server honours the sharing mode for every computer that opens
// the file through it.
#include <windows.h>

#include <string>

#include "files/failure_codes.h"
#include "files/host.h"

namespace files {
namespace {

// A handle is the system's number for an open file, not memory, so nothing is
// lost by its passing through an integer.
HANDLE AsHandle(Host::Handle file) {
  return reinterpret_cast<HANDLE>(file);  // NOLINT(performance-no-int-to-ptr)
}

int LastError() { return static_cast<int>(GetLastError()); }

// False for a name Windows-1251 cannot decode or the system cannot hold.
bool WideName(std::string_view name, std::wstring& wide) {
  wide.clear();
  if (name.empty()) return true;
  // A NUL would end the name early and open another file than the one named.
  if (name.find('\0') != std::string_view::npos) return false;
  int size = static_cast<int>(name.size());
  int length = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  return MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, name.data(), size, wide.data(), length) == length;
}

DWORD DesiredAccess(Access access) {
  switch (access) {
    case Access::kRead: return GENERIC_READ;
    case Access::kWrite: return GENERIC_WRITE;
    case Access::kReadWrite: return GENERIC_READ | GENERIC_WRITE;
  }
  return 0;
}

DWORD ShareMode(Sharing sharing) {
  switch (sharing) {
    case Sharing::kReading: return FILE_SHARE_READ;
  }
  return 0;
}

DWORD Disposition(Creation creation) {
  return creation == Creation::kCreateOrEmpty ? OPEN_ALWAYS : OPEN_EXISTING;
}

bool IsReparsePoint(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(file, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// What an open for writing still has to do to `file` before it is held.
int SettleWritingOpen(HANDLE file, Creation creation) {
  if (IsReparsePoint(file)) return ERROR_ACCESS_DENIED;
  if (creation == Creation::kCreateOrEmpty && !SetEndOfFile(file)) return LastError();
  return 0;
}

class WindowsHost : public Host {
 public:
  int Open(std::string_view name, Access access, Sharing sharing, Creation creation,
           Handle& opened) override {
    std::wstring wide;
    if (!WideName(name, wide)) return code::kInvalidName;
    const bool writing = access != Access::kRead;
    DWORD flags = FILE_ATTRIBUTE_NORMAL | (writing ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE file = CreateFileW(wide.c_str(), DesiredAccess(access), ShareMode(sharing), nullptr,
                              Disposition(creation), flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    if (int failure = writing ? SettleWritingOpen(file, creation) : 0; failure != 0) {
      CloseHandle(file);
      return failure;
    }
    opened = reinterpret_cast<Handle>(file);
    return 0;
  }

  int Read(Handle file, char* into, std::size_t size, std::size_t& got) override {
    DWORD read = 0;
    BOOL done = ReadFile(AsHandle(file), into, static_cast<DWORD>(size), &read, nullptr);
    got = done ? read : 0;
    return done ? 0 : LastError();
  }

  int Write(Handle file, std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD put = 0;
      if (!WriteFile(AsHandle(file), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr)) {
        return LastError();
      }
      if (put == 0) return code::kDiskFull;
      bytes.remove_prefix(put);
    }
    return 0;
  }

  int Claim(std::string_view name, Handle& claimed) override {
    std::wstring wide;
    if (!WideName(name, wide)) return code::kInvalidName;
    // The claim file goes when its handle closes, so a link is refused
    // before it is opened; one that appears in between is opened itself,
    // not what it points to, and goes with the handle.
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return ERROR_ACCESS_DENIED;
    }
    HANDLE file = CreateFileW(
        wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    if (IsReparsePoint(file)) {
      CloseHandle(file);
      return ERROR_ACCESS_DENIED;
    }
    claimed = reinterpret_cast<Handle>(file);
    return 0;
  }

  int SeekToEnd(Handle file, std::uint64_t& end) override {
    LARGE_INTEGER at{};
    if (!SetFilePointerEx(AsHandle(file), LARGE_INTEGER{}, &at, FILE_END)) return LastError();
    end = static_cast<std::uint64_t>(at.QuadPart);
    return 0;
  }

  int CutTo(Handle file, std::uint64_t length) override {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFilePointerEx(AsHandle(file), at, nullptr, FILE_BEGIN) || !SetEndOfFile(AsHandle(file))) {
      return LastError();
    }
    return 0;
  }

  // NTFS journals a new file's entry in its folder, and FlushFileBuffers
  // commits the journal with the data: there is no folder to sync here.
  int Close(Handle file, bool flush_to_disk) override {
    int failure = 0;
    if (flush_to_disk && !FlushFileBuffers(AsHandle(file))) failure = LastError();
    if (!CloseHandle(AsHandle(file)) && failure == 0) failure = LastError();
    return failure;
  }
};

}  // namespace

Host& SystemHost() {
  static WindowsHost host;
  return host;
}

}  // namespace files
