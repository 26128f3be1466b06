/*
 * Reads files whole through the quiz's file layer, finds a file whatever its letter case, and
 * words failures in Russian. Names given to the quiz's layer are Windows-1251, while host paths
 * are UTF-8; PathOf and PathText carry the latter into and out of the filesystem library. A
 * failure is a number throughout: ReadWholeFile throws it inside a FileError, and FailureText
 * turns the same number, with the path, into a sentence, looking at the disk again to tell apart
 * causes that share a code.
 */
#include "bank/whole_file.h"

#include <filesystem>
#include <system_error>

#include "files/case_insensitive_entry.h"
#include "files/failure_codes.h"
#include "files/host.h"
#include "files/text_file.h"
#include "text/cp1251.h"

namespace bank {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(int failure_code) {
  throw files::FileError(files::MessageFor(failure_code), failure_code);
}

// Turns the host's result codes, where 0 is success, into exceptions.
void Check(int failure_code) {
  if (failure_code != 0) Fail(failure_code);
}

}  // namespace

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string PathText(const fs::path& path) {
  std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string ReadWholeFile(std::string_view name) {
  // A device or a FIFO named by the teacher ("/dev/zero") would be read
  // without end, or waited on.
  std::error_code ignored;
  // A name with no UTF-8 form skips this look and is left to Open below.
  if (auto path = cp1251::ToUtf8(name)) {
    fs::file_status status = fs::status(PathOf(*path), ignored);
    // A missing file or a folder passes here, so that Open reports it with its own code.
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
      Fail(files::code::kAccessDenied);
    }
  }
  files::Host& host = files::SystemHost();
  files::Host::Handle file{};
  Check(
      host.Open(name, files::Access::kRead, files::Sharing::kReading, files::Creation::kOpenExisting, file));
  std::string bytes;
  char buffer[4096];
  std::size_t got = 0;
  int failure = 0;
  while ((failure = host.Read(file, buffer, sizeof buffer, got)) == 0 && got > 0) {
    bytes.append(buffer, got);
    // Tested after each piece, so at most one buffer beyond the limit is ever held. A file of
    // exactly 16 MB still passes; one byte more fails.
    if (bytes.size() > kMostBytesRead) {
      failure = kFileTooLarge;
      break;
    }
  }
  // Closed before Check, which may throw: nothing else would release the handle.
  host.Close(file, false);
  Check(failure);
  return bytes;
}

std::optional<std::string> EntryFor(std::string_view name, const std::string& folder) {
  auto entry = files::CaseInsensitiveEntry(folder, name);
  // In the current folder the bare entry name is returned, without "./" in front.
  if (!entry || folder == ".") return entry;
  return PathText(PathOf(folder) / PathOf(*entry));
}

std::string FailureText(int failure_code, const std::string& path, bool writing) {
  namespace code = files::code;
  std::error_code error;
  fs::path file = PathOf(path);
  std::string folder = PathText(file.parent_path());
  // A bare file name has an empty parent, which means the current folder and is not missing.
  bool folder_missing = !folder.empty() && !fs::is_directory(file.parent_path(), error);
  std::string name = "«" + path + "»";
  std::string text;
  // A missing folder explains all three codes better than the file's name would, so it is tested
  // before the switch.
  if (folder_missing && (failure_code == code::kFileNotFound || failure_code == code::kPathNotFound ||
                         failure_code == code::kInvalidName)) {
    text = "Папки «" + folder + "» нет";
  } else {
    switch (failure_code) {
      case code::kFileNotFound: text = "Файла " + name + " нет"; break;
      case code::kPathNotFound:
      case code::kInvalidName: text = "Имя " + name + " не годится для файла"; break;
      case code::kTooManyOpenFiles: text = "Открыто слишком много файлов"; break;
      case kFileTooLarge:
        text = "Файл " + name + " больше " + std::to_string(kMostBytesRead >> 20) +
               " МБ: ни банк вопросов, ни журнал таким не бывают; он не прочитан";
        break;
      case code::kAccessDenied:
        // One code covers several causes, among them the device or FIFO that ReadWholeFile turns
        // away, so the disk is asked: first for a folder, then for something not an ordinary file.
        // Only what is left is put down to missing rights.
        text = fs::is_directory(file, error) ? name + " — это папка, а не файл"
               : fs::exists(file, error) && !fs::is_regular_file(file, error)
                   ? name + " — не обычный файл, а устройство или канал; читаются только обычные файлы"
               : writing ? "Нет прав записать " + name + " или его папку"
                         : "Нет прав прочитать " + name;
        break;
      case code::kSharingViolation: text = "Файл " + name + " занят другой программой"; break;
      case code::kDiskFull: text = "На диске не хватило места для " + name; break;
      case code::kFilenameTooLong: text = "Имя " + name + " слишком длинное"; break;
      default:
        text = writing ? "Не удалось записать " + name + ": диск сообщил об ошибке"
                       : "Не удалось прочитать " + name + ": диск сообщил об ошибке";
    }
  }
  return text + " (" + cp1251::ErrorBoxText(files::MessageFor(failure_code)) + ")";
}

}  // namespace bank
