/*
 * Turns the words of a command line into a check or an import, and the outcome into an exit code.
 * Main sorts options from file names and settles the title flag, then hands over to Check, which
 * prints a report, or to Import, which reads, converts and replaces a file and ends in the same
 * Check on what it wrote. A files::FileError raised while reading, checking or replacing is caught
 * on the way, so it becomes a message on `err` and exit code 2 instead of leaving Main.
 */
#include "bank/cli.h"

#include <cstdio>
#include <ostream>

#include "bank/check.h"
#include "bank/encoding.h"
#include "bank/whole_file.h"
#include "files/question_bank.h"
#include "files/text_file.h"
#include "files/title_and_record.h"
#include "text/cp1251.h"

#ifndef QUIZ_VERSION
#define QUIZ_VERSION "unknown"
#endif

namespace bank {
namespace {

constexpr int kNothingDone = 2;
constexpr std::size_t kMostListed = 20;

constexpr std::string_view kUsage =
    "Использование:\n"
    "  quiz-bank check [--title] [ФАЙЛ]\n"
    "      показывает вопросы банка так, как их увидит ученик, и все найденные ошибки;\n"
    "      ФАЙЛ по умолчанию — Chapter1.txt в текущей папке\n"
    "  quiz-bank import [--title] ВХОД [ВЫХОД]\n"
    "      переводит текст в UTF-8, UTF-16 (с BOM) или Windows-1251 в Windows-1251 со\n"
    "      строками CR LF, записывает ВЫХОД (по умолчанию Chapter1.txt в текущей папке)\n"
    "      и проверяет его\n"
    "  --title  файл заголовка Имя.txt вместо банка вопросов (выбирается и сам, когда\n"
    "           файл называется Имя.txt)\n"
    "Коды выхода: 0 — файл в порядке, 1 — найдены ошибки, 2 — ничего не проверено\n"
    "или не записано.\n";

// `quiz_name` is a view, so the bytes it points at must outlive the struct.
struct Names {
  std::string_view quiz_name;  // Windows-1251
  std::string shown;           // UTF-8
};

Names DefaultName(bool title) {
  return title ? Names{files::kTitleName, "Имя.txt"} : Names{files::kBankName, "Chapter1.txt"};
}

// The quiz's kind of name for a host path; a character without a
// Windows-1251 form becomes a NUL, which no file name holds.
std::string QuizName(const std::string& path) { return cp1251::FromUtf8(path, '\0'); }

// Only what follows the last '/' is compared, so a title file in any folder, in any letter case,
// is recognised.
bool NamesTitleFile(const std::string& path) {
  std::string name = QuizName(path);
  std::string_view leaf = std::string_view(name).substr(name.rfind('/') + 1);  // npos + 1 is 0
  return cp1251::EqualIgnoringCase(leaf, files::kTitleName);
}

int Usage(std::ostream& err) {
  err << kUsage;
  return kNothingDone;
}

int Fail(std::ostream& err, const std::string& file, const files::FileError& error,
         std::string_view after = "") {
  err << "quiz-bank: " << file << ": " << ShownMessage(error.what()) << after << "\n";
  return kNothingDone;
}

// The report is complete before Print starts, so a file that cannot be read leaves nothing on
// `out`.
int Check(bool title, std::string_view quiz_name, const std::string& shown, std::ostream& out,
          std::ostream& err) {
  try {
    Report report = title ? CheckTitle(quiz_name, shown) : CheckBank(quiz_name, shown);
    Print(report, out);
    return report.ExitCode();
  } catch (const files::FileError& error) {
    return Fail(err, shown, error);
  }
}

std::string Where(const Unconvertible& at) {
  return "строка " + std::to_string(at.line) + ", столбец " + std::to_string(at.column) + ": ";
}

// Pads to four hex digits but does not cut longer values: 0x2260 gives U+2260, 0x1F600 gives
// U+1F600.
std::string Unicode(char32_t character) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "U+%04X", static_cast<unsigned>(character));
  return digits;
}

}  // namespace

// Reading, detection and conversion are finished in memory before the output is touched, so a text
// that does not convert leaves an existing output file as it was.
int Import(bool title, const std::string& in, const std::string& out_path, std::ostream& out,
           std::ostream& err) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(QuizName(in));
  } catch (const files::FileError& error) {
    return Fail(err, in, error);
  }
  Encoding from = Detect(bytes).encoding;
  if (from == Encoding::kNotText) {
    err << "quiz-bank: " << in
        << ": в файле есть нулевые байты: это не текст в UTF-8, UTF-16 с меткой порядка "
        << "байтов или Windows-1251. Сохраните его в редакторе в UTF-8 и повторите. Ничего не записано.\n";
    return kNothingDone;
  }
  Conversion conversion = ToWindows1251(bytes, from);
  if (!conversion.unconvertible.empty()) {
    std::size_t listed = 0;
    for (const auto& at : conversion.unconvertible) {
      // The count is tested before a line is printed: with 25 entries, 20 are listed and the next
      // pass prints that 5 more remain; with exactly 20 this is not reached.
      if (listed++ == kMostListed) {
        err << "quiz-bank: " << in << ": и ещё " << conversion.unconvertible.size() - kMostListed << ".\n";
        break;
      }
      err << "quiz-bank: " << in << ": " << Where(at);
      // kUndecodable stands for bytes that form no character, so there is nothing to show between
      // the quotes and the message depends on the encoding instead.
      if (at.character != kUndecodable) {
        err << "знака «" << Utf8Of(at.character) << "» (" << Unicode(at.character)
            << ") нет в Windows-1251. Замените его.\n";
      } else if (from == Encoding::kWindows1251) {
        err << "байта 0x98 нет в Windows-1251. Удалите его.\n";
      } else {
        bool utf16 = from == Encoding::kUtf16Le || from == Encoding::kUtf16Be;
        err << "испорченный знак: байты не складываются в знак " << (utf16 ? "UTF-16" : "UTF-8")
            << ". Исправьте его в редакторе.\n";
      }
    }
    err << "quiz-bank: ничего не записано.\n";
    return kNothingDone;
  }
  try {
    ReplaceWholeFile(out_path, conversion.bytes);
  } catch (const files::FileError& error) {
    return Fail(err, out_path, error, " Ничего не записано.");
  }
  out << "Прочитан " << in << " (" << EncodingName(from) << "), записан " << out_path
      << " (Windows-1251, строки кончаются CR LF).\n\n";
  // Checks the file as it now stands on disk, so an import that wrote its output still returns 1
  // when the text has problems.
  return Check(title, QuizName(out_path), out_path, out, err);
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "quiz-bank " << QUIZ_VERSION << "\n";
    return 0;
  }
  if (args.empty() || (args[0] != "check" && args[0] != "import")) return Usage(err);
  bool title = false;
  std::vector<std::string> files;
  // Options and files may be mixed in any order. A lone "-" is kept as a file name, while other
  // unknown words that begin with '-' are refused.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--title") {
      title = true;
    } else if (args[i].starts_with("-") && args[i] != "-") {
      return Usage(err);
    } else {
      files.push_back(args[i]);
    }
  }
  // One title name among the files is enough, input or output. This has to come before
  // DefaultName, because the default file depends on the flag.
  for (const auto& file : files) title = title || NamesTitleFile(file);
  Names default_name = DefaultName(title);

  if (args[0] == "check") {
    if (files.size() > 1) return Usage(err);
    // The default name is already in Windows-1251, so it must not go through QuizName, which
    // expects UTF-8.
    if (files.empty()) return Check(title, default_name.quiz_name, default_name.shown, out, err);
    return Check(title, QuizName(files[0]), files[0], out, err);
  }
  if (files.empty() || files.size() > 2) return Usage(err);
  // The file the quiz would read, also when its name differs in letter case.
  std::string out_path =
      files.size() == 2 ? files[1] : EntryFor(default_name.quiz_name).value_or(default_name.shown);
  return Import(title, files[0], out_path, out, err);
}

}  // namespace bank
