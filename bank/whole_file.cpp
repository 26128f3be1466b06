#include "bank/whole_file.h"

#include <filesystem>
#include <system_error>

#include "files/failure_codes.h"
#include "files/host.h"
#include "files/text_file.h"
#include "text/cp1251.h"

namespace bank {
namespace {

namespace fs = std::filesystem;

// Host paths are UTF-8 strings on every system; Windows' own narrow strings
// would be in the ANSI code page.
fs::path HostPath(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string Utf8Path(const fs::path& path) {
  std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

[[noreturn]] void Fail(int failure_code) {
  throw files::FileError(files::MessageFor(failure_code), failure_code);
}

void Check(int failure_code) {
  if (failure_code != 0) Fail(failure_code);
}

// Puts `bytes` into a new file `name`, on the disk when this returns.
void WriteNewFile(const std::string& name_1251, std::string_view bytes) {
  files::Host& host = files::SystemHost();
  files::Host::Handle file{};
  Check(host.Open(name_1251, files::Access::kWrite, files::Sharing::kReading, files::Creation::kCreateOrEmpty,
                  file));
  int written = host.Write(file, bytes);
  int closed = host.Close(file, true);
  Check(written != 0 ? written : closed);
}

}  // namespace

std::string ReadWholeFile(std::string_view name) {
  files::Host& host = files::SystemHost();
  files::Host::Handle file{};
  Check(
      host.Open(name, files::Access::kRead, files::Sharing::kReading, files::Creation::kOpenExisting, file));
  std::string bytes;
  char buffer[4096];
  std::size_t got = 0;
  int failure = 0;
  while ((failure = host.Read(file, buffer, sizeof buffer, got)) == 0 && got > 0) bytes.append(buffer, got);
  host.Close(file, false);
  Check(failure);
  return bytes;
}

void ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  std::error_code error;
  fs::path target = HostPath(path);
  fs::file_status old = fs::status(target, error);
  bool exists = fs::exists(old);
  constexpr auto kWriteBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (exists && (fs::is_directory(old) || (old.permissions() & kWriteBits) == fs::perms::none)) {
    Fail(files::code::kAccessDenied);
  }
  fs::path temporary = target.parent_path() / ".quiz-bank-import.tmp";
  WriteNewFile(cp1251::FromUtf8(Utf8Path(temporary), '\0'), bytes);
  if (exists) fs::permissions(temporary, old.permissions(), error);
  fs::rename(temporary, target, error);
  if (error) {
    fs::remove(temporary, error);
    Fail(files::code::kAccessDenied);
  }
}

std::optional<std::string> EntryFor(std::string_view name, const std::string& folder) {
  std::optional<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(HostPath(folder), error)) {
    std::string entry_name = Utf8Path(entry.path().filename());
    if (!cp1251::EqualIgnoringCase(cp1251::FromUtf8(entry_name, '\0'), name)) continue;
    if (found) return std::nullopt;  // two that differ only in case: neither is the one
    found = folder == "." ? entry_name : Utf8Path(entry.path());
  }
  return found;
}

std::string ShownMessage(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
  return message;
}

}  // namespace bank
