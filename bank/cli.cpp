#include "bank/cli.h"

#include <cstdio>
#include <ostream>

#include "bank/check.h"
#include "bank/import.h"
#ifndef _WIN32
#include "bank/journal.h"
#endif
#include "bank/whole_file.h"
#include "files/question_bank.h"
#include "files/text_file.h"
#include "files/title_and_record.h"
#include "text/cp1251.h"

#ifndef QUIZ_VERSION
#define QUIZ_VERSION "unknown"
#endif

namespace bank {

#ifdef _WIN32
// The Windows build has no journal commands (see Main).
constexpr std::string_view kJournalUsage{};
#endif
namespace {

constexpr int kNothingDone = 2;

constexpr std::string_view kUsage =
    "Использование:\n"
    "  quiz-bank check [--title] [ФАЙЛ]\n"
    "      показывает вопросы банка так, как их увидит ученик, и все найденные ошибки;\n"
    "      ФАЙЛ по умолчанию — Chapter1.txt в текущей папке\n"
    "  quiz-bank import [--title] [--force] ВХОД [ВЫХОД]\n"
    "      переводит текст в UTF-8, UTF-16 (с BOM), Windows-1251, KOI8-R или CP866 в\n"
    "      Windows-1251 со строками CR LF, убирает то, что подставил редактор, проверяет\n"
    "      и записывает ВЫХОД (по умолчанию Chapter1.txt в текущей папке); прежний файл\n"
    "      сохраняется рядом как «Chapter1 (прежний).txt»\n"
    "  --title  файл заголовка Имя.txt вместо банка вопросов (выбирается и сам, когда\n"
    "           файл называется Имя.txt)\n"
    "  --force  записать новый файл с ошибками поверх существующего\n"
    "Коды выхода: 0 — файл готов к уроку, 1 — найдены ошибки, 2 — ничего не\n"
    "проверено или не записано.\n";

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

bool NamesTitleFile(const std::string& path) {
  std::string name = QuizName(path);
  std::string_view leaf = std::string_view(name).substr(name.rfind('/') + 1);  // npos + 1 is 0
  return cp1251::EqualIgnoringCase(leaf, files::kTitleName);
}

int Usage(std::ostream& err) {
  err << kUsage << "\n" << kJournalUsage;
  return kNothingDone;
}

int Check(bool title, std::string_view quiz_name, const std::string& shown, std::ostream& out,
          std::ostream& err) {
  try {
    Report report = title ? CheckTitle(quiz_name, shown) : CheckBank(quiz_name, shown);
    Print(report, out);
    return report.ExitCode();
  } catch (const files::FileError& error) {
    err << "quiz-bank: " << FailureText(error.Code(), shown, false) << "\n";
    return kNothingDone;
  }
}

int Import(const ImportRequest& request, std::ostream& out, std::ostream& err) {
  ImportResult result = ImportBank(request);
  for (const auto& failure : result.failures) err << "quiz-bank: " << failure << "\n";
  for (const auto& note : result.notes) out << note << "\n";
  if (result.report) {
    if (!result.notes.empty()) out << "\n";
    Print(*result.report, out);
  }
  return result.exit_code;
}

}  // namespace

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage << "\n" << kJournalUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "quiz-bank " << QUIZ_VERSION << "\n";
    return 0;
  }
#ifndef _WIN32
  // The journals are read back with libcsv, which the Windows build has not.
  if (!args.empty() && args[0] == "journal") return StartJournal({args.begin() + 1, args.end()}, out, err);
  if (!args.empty() && args[0] == "results") return GatherResults({args.begin() + 1, args.end()}, out, err);
#endif
  if (args.empty() || (args[0] != "check" && args[0] != "import")) return Usage(err);
  bool title = false;
  bool force = false;
  std::vector<std::string> files;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--title") {
      title = true;
    } else if (args[i] == "--force" && args[0] == "import") {
      force = true;
    } else if (args[i].starts_with("-") && args[i] != "-") {
      return Usage(err);
    } else {
      files.push_back(args[i]);
    }
  }
  for (const auto& file : files) title = title || NamesTitleFile(file);
  Names default_name = DefaultName(title);

  if (args[0] == "check") {
    if (files.size() > 1) return Usage(err);
    if (files.empty()) return Check(title, default_name.quiz_name, default_name.shown, out, err);
    return Check(title, QuizName(files[0]), files[0], out, err);
  }
  if (files.empty() || files.size() > 2) return Usage(err);
  return Import({.in = files[0], .out = files.size() == 2 ? files[1] : "", .title = title, .force = force},
                out, err);
}

}  // namespace bank
