/*
 * Turns a teacher's text into the quiz's Windows-1251 file and puts it in place of the old one
 * without a moment when the target is half written. ImportBank reads and converts the input,
 * checks the converted bytes, resolves the target, saves the old contents as a backup and only
 * then replaces the target; a step that refuses returns early, leaving the target alone. Replace
 * does both writes, backup and target, by way of WriteTemporary and a rename, and ReplaceFile
 * offers the same path to other code. Messages gather in one ImportResult, whose exit code stays 2
 * until a later step sets it.
 */
#include "bank/import.h"

#include <filesystem>

#include "bank/character_names.h"
#include "bank/disk.h"
#include "bank/encoding.h"
#include "bank/whole_file.h"
#include "files/question_bank.h"
#include "files/text_file.h"
#include "files/title_and_record.h"
#include "text/cp1251.h"

namespace bank {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostListed = 20;
constexpr std::string_view kNothingWritten = "Ничего не записано.";
constexpr int kCreateAttempts = 16;

// The quiz's kind of name for a host path; a character without a
// Windows-1251 form becomes a NUL, which no file name holds.
std::string QuizName(const std::string& path) { return cp1251::FromUtf8(path, '\0'); }

std::string N(long number) { return std::to_string(number); }

std::string LineList(const std::vector<long>& lines) {
  constexpr std::size_t kMostLines = 10;
  std::string text = lines.size() == 1 ? "строка " : "строки ";
  // The list stops after ten numbers and the rest are only counted: 13 lines give the first ten
  // and then " и ещё 3".
  for (std::size_t i = 0; i < lines.size() && i < kMostLines; ++i) text += (i == 0 ? "" : ", ") + N(lines[i]);
  if (lines.size() > kMostLines) text += " и ещё " + N(static_cast<long>(lines.size() - kMostLines));
  return text;
}

std::string CleaningText(const Cleaning& cleaning) {
  std::string what;
  switch (cleaning.kind) {
    case Cleaning::Kind::kComposed:
      what =
          "буквы, набранные двумя символами (буква и надстрочный знак, например «е» и «¨»), собраны в "
          "одну букву (NFC), как их и видит ученик";
      break;
    case Cleaning::Kind::kHyphens:
      what =
          "неразрывные и другие особые дефисы и знак минус (U+2010, U+2011, U+2012, U+2212) заменены "
          "обычным дефисом «-», которого Windows-1251 не лишена";
      break;
    case Cleaning::Kind::kTrailingBlanks:
      what =
          "пробелы, табуляции и неразрывные пробелы в конце строк удалены: там они не видны и только "
          "мешают правилу двоеточия";
      break;
    case Cleaning::Kind::kLoneCr:
      what =
          "одиночные символы CR (возврат каретки без перевода строки) удалены, как их пропускает и тест; "
          "если там должна начинаться новая строка, разбейте строку в исходном файле";
      break;
  }
  // Each case above supplies a clause that reads on from "При преобразовании" and ends without a
  // full stop, since the line list and the stop are added here. A new kind needs a clause of the
  // same shape.
  return "При преобразовании " + what + " (" + LineList(cleaning.lines) + ").";
}

// Tells two failures apart: a character that was decoded but has no Windows-1251 form is shown
// with its name, while kUndecodable has no character to show, so the text depends on the source
// encoding instead.
std::string UnconvertibleText(const Unconvertible& at, Encoding from) {
  std::string where = "строка " + N(at.line) + ", столбец " + N(at.column) + ": ";
  if (at.character != kUndecodable) {
    return where + "символа «" + Utf8Of(at.character) + "» (" + CharacterName(at.character) +
           ") нет в Windows-1251. Замените его.";
  }
  // 0x98 is the one byte Windows-1251 leaves undefined, so an undecodable place in such a file can
  // be named exactly.
  if (from == Encoding::kWindows1251) return where + "байта 0x98 нет в Windows-1251. Удалите его.";
  bool utf16 = from == Encoding::kUtf16Le || from == Encoding::kUtf16Be;
  return where + "испорченный символ: байты не складываются в символ " + (utf16 ? "UTF-16" : "UTF-8") +
         ". Исправьте его в редакторе.";
}

std::string Quoted(const std::string& path) { return "«" + path + "»"; }

// Writes `bytes` to a fresh temporary file in `folder`, on the disk when
// this returns 0; `temporary` names it. On failure no temporary file is left.
int WriteTemporary(Disk& disk, const fs::path& folder, const std::string& bytes, unsigned permissions,
                   std::string& temporary) {
  Disk::Handle file{};
  // Starting from kFileExists lets the loop run the first time. Only a name already taken leads to
  // another try with a new random suffix, up to kCreateAttempts; success or any other code ends
  // the loop at once.
  int failure = disk_code::kFileExists;
  for (int attempt = 0; attempt < kCreateAttempts && failure == disk_code::kFileExists; ++attempt) {
    // The temporary file sits in the target's own folder because a rename replaces a file in one
    // step only within one file system.
    temporary = PathText(folder / PathOf(".quiz-bank-" + disk.RandomSuffix() + ".tmp"));
    failure = disk.CreateNew(temporary, permissions, file);
  }
  if (failure != 0) return failure;
  failure = disk.Write(file, bytes);
  // The handle is closed even after a failed write, so it does not leak and the file can then be
  // removed. The write's code is the one reported if both calls fail, as it came first.
  int closed = disk.SyncAndClose(file);
  if (failure == 0) failure = closed;
  if (failure != 0) disk.Remove(temporary);
  return failure;
}

// Puts `bytes` in place of `target` in one step: through a temporary file
// beside it, synced, renamed over it, and the folder synced. On failure
// `target` is as it was, the temporary file removed, and `failure` tells why.
bool Replace(Disk& disk, const std::string& target, const std::string& bytes, unsigned permissions,
             std::string& failure) {
  // For a bare name such as "Chapter1.txt" the parent path is empty. Joining it with the temporary
  // name still gives a file in the current folder, but the folder sync below needs a real name and
  // uses ".".
  fs::path folder = PathOf(target).parent_path();
  std::string temporary;
  if (int code = WriteTemporary(disk, folder, bytes, permissions, temporary); code != 0) {
    failure = code == disk_code::kFileExists ? "Не удалось создать временный файл рядом с " + Quoted(target) +
                                                   ": все выбранные имена уже заняты (" +
                                                   cp1251::ErrorBoxText(files::MessageFor(code)) + ")"
                                             : FailureText(code, target, true);
    return false;
  }
  // Until this call succeeds the target has not been touched, so removing the temporary file is
  // all the undoing a failure needs.
  if (int code = disk.Rename(temporary, target); code != 0) {
    disk.Remove(temporary);
    failure = code == disk_code::kNotSameDevice
                  ? "Временный файл не удалось переименовать в " + Quoted(target) +
                        ": система сочла, что они на разных дисках (" +
                        cp1251::ErrorBoxText(files::MessageFor(code)) + ")"
                  : FailureText(code, target, true);
    return false;
  }
  std::string folder_name = folder.empty() ? "." : PathText(folder);
  // The new file is already in place here, so a failed folder sync cannot be reported as "not
  // written". The function returns true with `failure` filled in, and a caller that wants to pass
  // the remark on must look at `failure` after success too.
  if (int code = disk.SyncFolder(folder_name); code != 0) {
    failure = "Файл " + Quoted(target) + " записан, но папку " + Quoted(folder_name) +
              " не удалось сохранить на диск: после сбоя питания в ней может остаться прежний файл (" +
              cp1251::ErrorBoxText(files::MessageFor(code)) + ")";
  }
  return true;
}

// The file to write in place of `out`: the file a link of the user's own
// leads to. False, with `failure`, for a target that cannot be written.
bool ResolveTarget(Disk& disk, const std::string& out, std::string& target, Entry& entry,
                   ImportResult& result) {
  target = out;
  if (int code = disk.Inspect(target, entry); code != 0) {
    result.failures.push_back(FailureText(code, target, true));
    return false;
  }
  // Renaming over a link would replace the link itself, not the file it leads to, so the link is
  // followed first and the real path becomes the target.
  if (entry.link) {
    if (!entry.mine) {
      result.failures.push_back(
          Quoted(out) +
          " — ссылка, которую создал другой пользователь: она может вести в чужой файл, "
          "и ничего не записано. Удалите ссылку или укажите сам файл.");
      return false;
    }
    std::error_code error;
    // canonical follows the whole chain of links and reports an error when the final file does not
    // exist, which is how a dangling link is caught.
    fs::path resolved = fs::canonical(PathOf(out), error);
    if (error) {
      result.failures.push_back(Quoted(out) + " — ссылка на файл, которого нет.");
      return false;
    }
    target = PathText(resolved);
    result.notes.push_back(
        Quoted(out) + " — ссылка на " + Quoted(target) +
        ": записан этот файл, ссылка осталась ссылкой, и тест читает через неё новый файл.");
    // The first entry described the link. The checks below, and later the caller's use of `exists`
    // and `permissions`, must concern the file behind it, so it is inspected again.
    if (int code = disk.Inspect(target, entry); code != 0) {
      result.failures.push_back(FailureText(code, target, true));
      return false;
    }
  }
  if (entry.folder) {
    result.failures.push_back(FailureText(files::code::kAccessDenied, target, true));
    return false;
  }
  if (entry.exists && !entry.writable) {
    // The quiz refuses to write such a file too.
    result.failures.push_back("Файл " + Quoted(target) + " только для чтения (" +
                              cp1251::ErrorBoxText(files::MessageFor(files::code::kAccessDenied)) + ")");
    return false;
  }
  return true;
}

// The affected lines are listed inside the text, so one finding covers all places of a kind.
void AddCleanings(const Conversion& conversion, Report& report) {
  for (const auto& cleaning : conversion.cleanings) {
    report.findings.push_back({Finding::Kind::kWarning, 0, CleaningText(cleaning)});
  }
}

}  // namespace

// There is no inspection of the target here: links are not followed, no backup is made and no
// permissions are carried over from an existing file. That work belongs to ImportBank.
bool ReplaceFile(const std::string& target, const std::string& bytes, std::string& failure) {
  return Replace(SystemDisk(), target, bytes, 0, failure);
}

// Only the last extension is split off: "a.b.csv" gives "a.b (прежний).csv", and "notes" without
// one gives "notes (прежний).txt". The name depends on the target alone, so each further import
// overwrites the previous backup.
std::string BackupPath(const std::string& target) {
  fs::path path = PathOf(target);
  std::string stem = PathText(path.stem());
  std::string extension = PathText(path.extension());
  return PathText(path.parent_path() /
                  PathOf(stem + " (прежний)" + (extension.empty() ? ".txt" : extension)));
}

ImportResult ImportBank(const ImportRequest& request) {
  Disk& disk = request.disk != nullptr ? *request.disk : SystemDisk();
  ImportResult result;
  std::string default_name = request.title ? "Имя.txt" : "Chapter1.txt";
  std::string_view quiz_default = request.title ? files::kTitleName : files::kBankName;
  // A path given in the request wins; otherwise the entry EntryFor finds for the quiz's name is
  // used, and the default name only when it finds none.
  std::string out = request.out.empty() ? EntryFor(quiz_default).value_or(default_name) : request.out;
  result.target = out;

  std::string bytes;
  try {
    bytes = ReadWholeFile(QuizName(request.in));
  } catch (const files::FileError& error) {
    result.failures.push_back(FailureText(error.Code(), request.in, false));
    return result;
  }
  // Bytes that are not text must be turned away before the conversion, which expects an encoding
  // it can decode.
  Encoding from = Detect(bytes).encoding;
  if (from == Encoding::kNotText) {
    result.failures.push_back(
        request.in +
        ": в файле есть нулевые байты: это не текст в UTF-8, UTF-16 с меткой порядка байтов, "
        "Windows-1251, KOI8-R или CP866. Сохраните его в редакторе в UTF-8 и повторите. Ничего не "
        "записано.");
    return result;
  }
  Conversion conversion = ToWindows1251(bytes, from);
  // One character that cannot be converted stops the whole import. Up to kMostListed places are
  // listed and the others counted: 25 of them give 20 messages and "и ещё 5".
  if (!conversion.unconvertible.empty()) {
    for (std::size_t i = 0; i < conversion.unconvertible.size() && i < kMostListed; ++i) {
      result.failures.push_back(request.in + ": " + UnconvertibleText(conversion.unconvertible[i], from));
    }
    if (conversion.unconvertible.size() > kMostListed) {
      result.failures.push_back(request.in + ": и ещё " +
                                N(static_cast<long>(conversion.unconvertible.size() - kMostListed)) + ".");
    }
    result.failures.emplace_back(kNothingWritten);
    return result;
  }
  // The check runs on the converted bytes, that is, on what would be written, and before the
  // target is looked at. The report is therefore in the result even when the target is refused
  // below.
  Report report =
      request.title ? CheckTitleBytes(conversion.bytes, out) : CheckBankBytes(conversion.bytes, out);
  AddCleanings(conversion, report);
  result.report = report;

  std::string target;
  Entry entry;
  // ResolveTarget has already added the particular reason; only the closing line is added here.
  if (!ResolveTarget(disk, out, target, entry, result)) {
    result.failures.emplace_back(kNothingWritten);
    return result;
  }
  result.target = target;
  // Errors block the write only when there is an existing file to lose. With no file at the target
  // the new one is written even with errors, and `force` lifts the block.
  if (entry.exists && !report.Sound() && !request.force) {
    result.exit_code = 1;
    result.failures.push_back("В новом файле есть ошибки (они ниже), а " + Quoted(target) +
                              " уже есть: он оставлен как был, ничего не записано. Исправьте ошибки в " +
                              Quoted(request.in) + " или запишите файл с ошибками ключом --force.");
    return result;
  }
  // The backup must be complete before the target is replaced, so a failure to read the old file
  // or to save its copy ends the import with the target intact. The copy takes the old file's
  // permissions and lies beside the resolved target, not beside a link to it.
  if (entry.exists) {
    std::string old;
    std::string backup = BackupPath(target);
    std::string failure;
    if (int code = disk.ReadAll(target, old); code != 0) {
      result.failures.push_back(FailureText(code, target, false));
      result.failures.emplace_back(kNothingWritten);
      return result;
    }
    // A failure to sync the folder here is met by the sync after the rename below.
    if (!Replace(disk, backup, old, entry.permissions, failure)) {
      result.failures.push_back("Прежний файл не удалось сохранить как " + Quoted(backup) + ": " + failure);
      result.failures.emplace_back(kNothingWritten);
      return result;
    }
    result.backup = backup;
  }
  std::string failure;
  // An existing file hands its permissions on to its replacement; 0 is passed when there is none
  // to take them from.
  if (!Replace(disk, target, conversion.bytes, entry.exists ? entry.permissions : 0, failure)) {
    result.failures.push_back(failure);
    // The backup made above is kept after this failure, so the message names it as well.
    result.failures.push_back(Quoted(target) + " оставлен как был" +
                              (result.backup ? "; копия его сохранена как " + Quoted(*result.backup) : "") +
                              ".");
    return result;
  }
  result.written = true;
  result.notes.push_back("Прочитан " + request.in + " (" + std::string(EncodingName(from)) + "), записан " +
                         target + " (Windows-1251, строки кончаются CR LF).");
  // A non-empty `failure` after success is the folder sync remark from Replace, so it goes to the
  // notes and not to the failures.
  if (!failure.empty()) result.notes.push_back(failure);
  if (result.backup) {
    result.notes.push_back("Прежний файл сохранён рядом: " + Quoted(*result.backup) +
                           " (открывается Блокнотом; следующий импорт заменит эту копию).");
  }
  if (entry.exists && !report.Sound())
    result.notes.emplace_back("Файл записан с ошибками, как просили (--force).");
  result.exit_code = report.ExitCode();
  return result;
}

}  // namespace bank
