#include "bank/check.h"

#include <algorithm>
#include <array>
#include <climits>
#include <ostream>

#include "bank/whole_file.h"
#include "engine/scoring.h"
#include "files/question_bank.h"
#include "files/text_file.h"
#include "text/cp1251.h"

namespace bank {
namespace {

using files::Route;
using Lines = std::vector<std::string>;

// The question that the fifth Next press shows behind the result window.
constexpr int kAfterTheTest = engine::kTestLength + 1;
constexpr char kEndOfFileMark = 0x1A;
// The welcome window's headline while the title file gives none.
constexpr std::string_view kPlaceholderHeadline = "проегононголмпгнг";

// The file as the quiz reads it, and its bytes.
struct ReadFile {
  Lines lines;
  std::string bytes;
  Detection detection;
};

ReadFile Read(std::string_view name) {
  ReadFile file;
  files::ReadEveryLine(name, [&](const std::string& line) { file.lines.push_back(line); });
  file.bytes = ReadWholeFile(name);
  file.detection = Detect(file.bytes);
  return file;
}

std::string Quoted(std::string_view cp1251_text) { return "«" + Printable(cp1251_text) + "»"; }
std::string N(long number) { return std::to_string(number); }

bool IsBlanks(std::string_view line) {
  return !line.empty() && line.find_first_not_of(' ') == std::string_view::npos;
}

// A shell word for the file's name, quoted when it needs it.
std::string ShellWord(const std::string& text) {
  if (text.find_first_of(" \t'\"$`\\!*?[](){}<>|&;#~") == std::string::npos) return text;
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class Findings {
 public:
  void Problem(long line, std::string text) {
    list_.push_back({Finding::Kind::kProblem, line, std::move(text)});
  }
  void Warning(long line, std::string text) {
    list_.push_back({Finding::Kind::kWarning, line, std::move(text)});
  }
  std::vector<Finding> InLineOrder() {
    // The file as a whole after its lines.
    auto key = [](const Finding& finding) { return finding.line == 0 ? LONG_MAX : finding.line; };
    std::stable_sort(list_.begin(), list_.end(),
                     [&](const Finding& a, const Finding& b) { return key(a) < key(b); });
    return std::move(list_);
  }

 private:
  std::vector<Finding> list_;
};

// The problem of a file that is not Windows-1251; true when the file is
// Windows-1251, so that its lines are worth checking.
bool CheckEncoding(const ReadFile& file, Report::Kind kind, const std::string& name, Findings& findings) {
  std::string default_name = kind == Report::Kind::kBank ? "Chapter1.txt" : "Имя.txt";
  std::string command = "quiz-bank import " + std::string(kind == Report::Kind::kTitle ? "--title " : "") +
                        ShellWord(name) + (name == default_name ? "" : " " + ShellWord(name));
  const Detection& detection = file.detection;
  switch (detection.encoding) {
    case Encoding::kWindows1251:
      if (detection.line > 0) {
        findings.Problem(
            detection.line,
            "В строке есть байт 0x98, которого нет в Windows-1251: викторина не сможет его показать. "
            "Удалите этот знак.");
      }
      return true;
    case Encoding::kUtf8:
    case Encoding::kUtf8WithMark:
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      findings.Problem(detection.line,
                       "Файл записан в кодировке " + std::string(EncodingName(detection.encoding)) +
                           ", а викторина читает только Windows-1251: вместо русских букв ученик "
                           "увидит непонятные знаки. Преобразуйте файл командой: " +
                           command);
      return false;
    case Encoding::kDamagedUtf8:
      findings.Problem(
          detection.line,
          "Файл записан в UTF-8, но в этой строке испорчен знак, а викторина читает только "
          "Windows-1251. Исправьте строку в редакторе, сохраните файл в UTF-8 и преобразуйте его "
          "командой: " +
              command);
      return false;
    case Encoding::kNotText:
      findings.Problem(
          detection.line,
          "В файле есть нулевые байты: это не текст в Windows-1251 (может быть, UTF-16 без метки "
          "порядка байтов). Сохраните файл в редакторе в UTF-8 и преобразуйте его командой: " +
              command);
      return false;
  }
  return false;
}

// A 0x1A at the start of a line ends the file for the quiz's reader; one
// inside a line stays a byte of that line. Only a mark with text after it
// loses anything.
void CheckEndOfFileMark(const ReadFile& file, Findings& findings) {
  std::size_t inside = 0;
  for (const auto& line : file.lines) inside += std::count(line.begin(), line.end(), kEndOfFileMark);
  std::size_t mark = std::string::npos;
  for (std::size_t i = 0; i <= inside; ++i) {
    mark = file.bytes.find(kEndOfFileMark, mark == std::string::npos ? 0 : mark + 1);
    if (mark == std::string::npos) return;
  }
  std::string_view rest = std::string_view(file.bytes).substr(mark + 1);
  if (rest.find_first_not_of("\x1A\r\n \t") == std::string_view::npos) return;
  long first = static_cast<long>(file.lines.size()) + 1;
  long last =
      first + static_cast<long>(std::count(rest.begin(), rest.end(), '\n')) - (rest.ends_with('\n') ? 1 : 0);
  std::string lost = last == first ? "эту строку" : "строки " + N(first) + "–" + N(last);
  findings.Problem(
      first, "В начале строки стоит байт 0x1A (Ctrl+Z): викторина считает его концом файла и не читает " +
                 lost + ". Удалите этот знак.");
}

// Where one rule routes every line of the bank.
template <class Rule>
std::vector<Route> RouteAll(Rule rule, const Lines& lines) {
  std::vector<Route> routes;
  routes.reserve(lines.size());
  for (const auto& line : lines) routes.push_back(rule.Next(line));
  return routes;
}

// The lines of one question: the first and the last line routed, from 1; 0
// when the rule routes none.
struct Block {
  long first = 0;
  long last = 0;
  bool Found() const { return first > 0; }
};

bool HasText(const std::vector<NumberedLine>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const NumberedLine& line) { return !line.text.empty(); });
}

unsigned char Lower(char byte) { return cp1251::ToLower(static_cast<unsigned char>(byte)); }

// A line that the teacher may have meant as the start of question k: its
// number after blanks, tabs or zeros, then a point, a parenthesis or a comma,
// perhaps after blanks.
bool LooksLikeStart(std::string_view line, int k) {
  std::size_t pos = line.find_first_not_of(" \t0");
  if (pos == std::string_view::npos) return false;
  std::string digits = std::to_string(k);
  std::string_view rest = line.substr(pos);
  if (!rest.starts_with(digits)) return false;
  rest.remove_prefix(digits.size());
  std::size_t after = rest.find_first_not_of(' ');
  return after != std::string_view::npos &&
         std::string_view(".),").find(rest[after]) != std::string_view::npos;
}

class BankCheck {
 public:
  BankCheck(const Lines& lines, Findings& findings) : lines_(lines), findings_(findings) {
    routes_[1] = RouteAll(files::FirstQuestionRule(), lines);
    for (int k = 2; k <= kAfterTheTest; ++k) routes_[k] = RouteAll(files::NumberedQuestionRule(k), lines);
    for (int k = 1; k <= kAfterTheTest; ++k) Collect(k);
  }

  std::vector<ShownQuestion> Questions() const {
    std::vector<ShownQuestion> found;
    for (int k = 1; k <= kAfterTheTest; ++k) {
      if (blocks_[k].Found()) found.push_back(questions_[k]);
    }
    return found;
  }

  void Run() {
    if (lines_.empty()) {
      findings_.Problem(0,
                        "Файл пуст: в нём нет ни одного вопроса. Напишите пять вопросов, как в образце из "
                        "руководства.");
      return;
    }
    CheckFirstQuestion();
    for (int k = 2; k <= engine::kTestLength; ++k) CheckNumberedQuestion(k);
    for (int k = 1; k <= kAfterTheTest; ++k) CheckLetters(k);
    CheckOverlaps();
    CheckLastQuestionEnded();
    CheckUnshownLines();
    if (blocks_[kAfterTheTest].Found()) {
      findings_.Warning(blocks_[kAfterTheTest].first,
                        "Вопрос 6 ученик во время теста не увидит: он появится после пятого ответа, за окном "
                        "результата. Удалите его, если он не нужен.");
    }
  }

 private:
  const std::string& Line(long number) const { return lines_[number - 1]; }
  long LastLine() const { return static_cast<long>(lines_.size()); }

  void Collect(int k) {
    ShownQuestion& question = questions_[k];
    question.number = k;
    if (k <= engine::kTestLength) question.correct_letter = engine::kCorrectAnswers[k - 1];
    for (long n = 1; n <= LastLine(); ++n) {
      Route route = routes_[k][n - 1];
      if (route == Route::kNowhere) continue;
      if (blocks_[k].first == 0) blocks_[k].first = n;
      blocks_[k].last = n;
      auto& target = route == Route::kQuestion ? question.question_lines : question.variant_lines;
      target.push_back({n, Line(n)});
      const std::string& text = Line(n);
      if (route == Route::kVariant && question.correct_line == 0 && question.correct_letter != 0 &&
          text.size() >= 2 && text[1] == ')' && Lower(text[0]) == Lower(question.correct_letter)) {
        question.correct_line = n;
      }
    }
  }

  void CheckFirstQuestion() {
    const ShownQuestion& question = questions_[1];
    if (Line(1).empty()) {
      findings_.Problem(
          1,
          "Первая строка пуста, а вопрос 1 всегда начинается с первой строки файла: ученик увидит "
          "пустой вопрос без вариантов. Удалите пустые строки в начале файла.");
      return;
    }
    const NumberedLine& last_text = question.question_lines.back();
    if (last_text.text.empty() || last_text.text.back() != ':') {
      std::string range = "(строки 1–" + N(last_text.number) + ")";
      for (const auto& line : question.question_lines) {
        std::size_t end = line.text.find_last_not_of(" \t");
        if (end != std::string::npos && end + 1 < line.text.size() && line.text[end] == ':') {
          findings_.Problem(
              line.number,
              "Строка кончается двоеточием с пробелом после него, а викторина ищет двоеточие в самом "
              "конце строки: весь вопрос 1 " +
                  range + " стал текстом вопроса, вариантов нет. Удалите пробел после двоеточия.");
          return;
        }
      }
      findings_.Problem(1,
                        "В вопросе 1 нет строки, которая кончается двоеточием: весь вопрос " + range +
                            " показан как текст вопроса, вариантов нет. Закончите текст вопроса двоеточием, "
                            "например «Выберите ответ:».");
      return;
    }
    if (!HasText(question.variant_lines)) {
      findings_.Problem(last_text.number,
                        "После строки с двоеточием нет вариантов: у вопроса 1 нет вариантов "
                        "ответа. Напишите варианты сразу после этой строки, без пустой строки.");
    }
    for (long n = last_text.number + 1; n <= blocks_[1].last; ++n) {
      if (routes_[1][n - 1] == Route::kNowhere) {
        findings_.Problem(
            n,
            "Строка кончается двоеточием, поэтому её нет среди вариантов вопроса 1: строку с "
            "двоеточием в конце викторина среди вариантов не показывает. Уберите двоеточие в конце "
            "строки.");
      }
    }
  }

  void CheckNumberedQuestion(int k) {
    const ShownQuestion& question = questions_[k];
    std::string number = N(k);
    if (!blocks_[k].Found()) {
      for (long n = 1; n <= LastLine(); ++n) {
        if (LooksLikeStart(Line(n), k)) {
          std::string text = "Вопроса " + number;
          text += " нет: эта строка похожа на его начало, но викторина её не узнаёт. Начните строку с «";
          text += number + ".»: номер без нуля впереди, сразу за ним точка, перед номером — только пробелы.";
          findings_.Problem(n, text);
          return;
        }
      }
      findings_.Problem(0, "Вопроса " + number + " нет: ни одна строка не начинается с «" + number +
                               ".», и ученик увидит пустой вопрос. Начните вопрос строкой «" + number +
                               ". Текст вопроса» после пустой строки.");
      return;
    }
    if (!HasText(question.variant_lines)) {
      findings_.Problem(blocks_[k].first,
                        "У вопроса " + number +
                            " нет вариантов ответа: строка варианта должна начинаться с буквы и "
                            "скобки, например «а) 8».");
    }
    for (const auto& line : question.question_lines) {
      if (line.number == blocks_[k].first) continue;
      std::size_t start = line.text.find_first_not_of(" \t");
      if (start == std::string::npos || line.text.size() - start < 2) continue;
      char letter = line.text[start];
      char mark = line.text[start + 1];
      bool box_letter = engine::kBoxLetters.find(static_cast<char>(Lower(letter))) != std::string_view::npos;
      if (box_letter && mark == ')' && start > 0) {
        findings_.Problem(line.number,
                          "Строка похожа на вариант ответа, но ученик увидит её в тексте вопроса " + number +
                              ": вариант не должен начинаться с пробела. Уберите пробелы в "
                              "начале строки.");
      } else if (box_letter && mark == '.' && start == 0 &&
                 Lower(letter) == static_cast<unsigned char>(letter)) {
        findings_.Problem(line.number,
                          "Строка похожа на вариант ответа, но ученик увидит её в тексте вопроса " + number +
                              ": после буквы варианта нужна скобка, например «а) 8».");
      }
    }
  }

  // The correct letter among the variants, and letters without a box.
  void CheckLetters(int k) {
    const ShownQuestion& question = questions_[k];
    if (!blocks_[k].Found() || !HasText(question.variant_lines)) return;
    if (question.correct_letter != 0 && question.correct_line == 0) {
      std::string letter = Printable(std::string(1, question.correct_letter));
      findings_.Warning(blocks_[k].first, "Среди вариантов вопроса " + N(k) + " нет варианта «" + letter +
                                              ")», а верным викторина считает ответ " + letter +
                                              ". Проверьте, что верный вариант стоит под буквой " + letter +
                                              ".");
    }
    for (const auto& line : question.variant_lines) {
      if (line.text.size() < 2 || line.text[1] != ')') continue;
      unsigned char letter = Lower(line.text[0]);
      bool cyrillic = letter >= 0xE0;
      if (cyrillic && engine::kBoxLetters.find(static_cast<char>(letter)) == std::string_view::npos) {
        findings_.Warning(line.number,
                          "Вариант " + Quoted(line.text.substr(0, 2)) +
                              ": у ученика только пять клеток, а–д, и выбрать этот вариант он не "
                              "сможет.");
      }
    }
  }

  // Two questions that share lines: the later start is inside the earlier block.
  void CheckOverlaps() {
    for (int k = 1; k <= kAfterTheTest; ++k) {
      long start = blocks_[k].first;
      if (start == 0) continue;
      for (int j = 1; j <= engine::kTestLength; ++j) {
        if (j == k || routes_[j][start - 1] == Route::kNowhere) continue;
        if (k == 1) {
          findings_.Problem(1, "Файл начинается с вопроса " + N(j) +
                                   ", а первую строку файла викторина всегда показывает как вопрос 1: ученик "
                                   "увидит этот вопрос дважды. Поставьте вопрос 1 в начало файла.");
          continue;
        }
        std::string text = "Строка начинает вопрос " + N(k) + ", но ученик увидит её и в вопросе " + N(j) +
                           ": вопрос " + N(j) +
                           " не закончен пустой строкой перед ней. Если строка начинает вопрос " + N(k) +
                           ", вставьте перед ней пустую строку; если она относится к вопросу " + N(j) +
                           ", не начинайте её с «" + N(k) + ".».";
        if (start > 1 && IsBlanks(Line(start - 1))) {
          text += " Строка " + N(start - 1) +
                  " состоит из одних пробелов и пустой не считается: удалите пробелы.";
        }
        findings_.Problem(start, text);
      }
    }
  }

  // Of the questions that run to the end of the file, the last one.
  void CheckLastQuestionEnded() {
    if (Line(LastLine()).empty()) return;
    int last = 0;
    for (int k = 1; k <= engine::kTestLength; ++k) {
      if (blocks_[k].last == LastLine() && (last == 0 || blocks_[k].first > blocks_[last].first)) last = k;
    }
    if (last == 0) return;
    if (IsBlanks(Line(LastLine()))) {
      findings_.Problem(LastLine(),
                        "Вопрос " + N(last) +
                            " не закончен пустой строкой: последняя строка состоит из одних пробелов, "
                            "а пустая строка — это строка совсем без знаков. Удалите в ней пробелы.");
    } else {
      findings_.Problem(LastLine(), "Вопрос " + N(last) +
                                        " не закончен пустой строкой. Добавьте пустую строку в конец файла.");
    }
  }

  // Lines after question 1 that no question shows, in runs.
  void CheckUnshownLines() {
    long run_start = 0;
    long run_end = 0;
    auto report_run = [&] {
      if (run_start == 0) return;
      std::string which = run_start == run_end ? "Строку" : "Строки " + N(run_start) + "–" + N(run_end);
      findings_.Warning(run_start, which + " ученик не увидит ни в одном из вопросов 1–5. Удалите " +
                                       (run_start == run_end ? "её" : "их") +
                                       " или сделайте частью вопроса.");
      run_start = 0;
    };
    for (long n = blocks_[1].last + 1; n <= LastLine(); ++n) {
      bool shown = false;
      for (int k = 1; k <= kAfterTheTest; ++k) shown = shown || routes_[k][n - 1] != Route::kNowhere;
      if (shown) {
        report_run();
      } else if (!Line(n).empty()) {
        if (run_start == 0) run_start = n;
        run_end = n;
      }
    }
    report_run();
  }

  const Lines& lines_;
  Findings& findings_;
  std::array<std::vector<Route>, kAfterTheTest + 1> routes_;
  std::array<Block, kAfterTheTest + 1> blocks_;
  std::array<ShownQuestion, kAfterTheTest + 1> questions_;
};

void PrintFindings(const Report& report, std::ostream& out) {
  long problems = 0;
  long warnings = 0;
  for (auto kind : {Finding::Kind::kProblem, Finding::Kind::kWarning}) {
    bool headed = false;
    for (const auto& finding : report.findings) {
      if (finding.kind != kind) continue;
      if (!headed) out << "\n" << (kind == Finding::Kind::kProblem ? "Ошибки:" : "Предупреждения:") << "\n";
      headed = true;
      ++(kind == Finding::Kind::kProblem ? problems : warnings);
      out << "  ";
      if (finding.line > 0) out << "строка " << finding.line << ": ";
      out << finding.text << "\n";
    }
  }
  out << "\nОшибок: " << problems << ", предупреждений: " << warnings << ". "
      << (report.Sound() ? "Файл готов к уроку." : "Исправьте ошибки и проверьте файл снова.") << "\n";
}

void PrintLines(const std::vector<NumberedLine>& lines, long marked, const std::string& mark,
                std::ostream& out) {
  for (const auto& line : lines) {
    std::string number = N(line.number);
    out << std::string(number.size() < 6 ? 6 - number.size() : 0, ' ') << number << " |";
    if (!line.text.empty()) out << " " << Printable(line.text);
    if (line.number == marked) out << "   ← " << mark;
    out << "\n";
  }
}

void PrintQuestions(const Report& report, std::ostream& out) {
  for (int k = 1; k <= kAfterTheTest; ++k) {
    auto found = std::find_if(report.questions.begin(), report.questions.end(),
                              [k](const ShownQuestion& question) { return question.number == k; });
    if (found == report.questions.end()) {
      if (k <= engine::kTestLength) out << "\nВопрос " << k << ": нет, ученик увидит пустые поля\n";
      continue;
    }
    const ShownQuestion& question = *found;
    std::string letter = Printable(std::string(1, question.correct_letter));
    out << "\nВопрос " << k;
    if (question.correct_letter != 0) {
      out << " (верным викторина считает ответ " << letter << ")\n";
    } else {
      out << " (появится после пятого ответа, за окном результата)\n";
    }
    out << "  Текст вопроса:\n";
    PrintLines(question.question_lines, 0, "", out);
    out << (question.variant_lines.empty() ? "  Варианты: нет\n" : "  Варианты:\n");
    PrintLines(question.variant_lines, question.correct_line, "верный ответ " + letter, out);
  }
}

// Reads the file, checks its encoding and end-of-file mark, and, for a
// Windows-1251 file, its lines by `check_lines(lines, findings, report)`.
template <class CheckLines>
Report CheckFile(Report::Kind kind, std::string_view name, const std::string& file, CheckLines check_lines) {
  ReadFile read = Read(name);
  Report report;
  report.kind = kind;
  report.file = file;
  report.detection = read.detection;
  report.line_count = static_cast<long>(read.lines.size());
  Findings findings;
  if (CheckEncoding(read, kind, file, findings)) {
    CheckEndOfFileMark(read, findings);
    check_lines(read.lines, findings, report);
  }
  report.findings = findings.InLineOrder();
  return report;
}

void CheckHeadline(const Lines& lines, Findings& findings, Report& report) {
  auto headline = std::find_if(lines.begin(), lines.end(), [](const auto& line) { return !line.empty(); });
  if (headline == lines.end()) {
    findings.Problem(
        0, "В файле нет ни одной непустой строки: окно приветствия покажет вместо заголовка заглушку «" +
               std::string(kPlaceholderHeadline) + "». Напишите заголовок в первой строке.");
    return;
  }
  long number = headline - lines.begin() + 1;
  report.headline = NumberedLine{number, *headline};
  if (IsBlanks(*headline)) {
    findings.Warning(number,
                     "Заголовок состоит из одних пробелов: окно приветствия покажет пустой заголовок. "
                     "Напишите заголовок в этой строке.");
  }
}

}  // namespace

bool Report::Sound() const {
  return std::none_of(findings.begin(), findings.end(),
                      [](const Finding& finding) { return finding.kind == Finding::Kind::kProblem; });
}

Report CheckBank(std::string_view name, const std::string& file) {
  return CheckFile(Report::Kind::kBank, name, file,
                   [](const Lines& lines, Findings& findings, Report& report) {
                     BankCheck check(lines, findings);
                     check.Run();
                     report.questions = check.Questions();
                   });
}

Report CheckTitle(std::string_view name, const std::string& file) {
  return CheckFile(Report::Kind::kTitle, name, file, CheckHeadline);
}

void Print(const Report& report, std::ostream& out) {
  bool bank = report.kind == Report::Kind::kBank;
  out << (bank ? "Банк вопросов: " : "Файл заголовка: ") << report.file << "\n";
  out << "Кодировка: " << EncodingName(report.detection.encoding) << "; строк: " << report.line_count << "\n";
  if (report.detection.encoding != Encoding::kWindows1251) {
    out << "\n"
        << (bank ? "Вопросы не показаны" : "Заголовок не показан")
        << ": викторина прочтёт этот файл неверно.\n";
  } else if (bank) {
    PrintQuestions(report, out);
  } else if (report.headline) {
    out << "\nЗаголовок окна приветствия:\n";
    PrintLines({*report.headline}, 0, "", out);
  }
  PrintFindings(report, out);
}

}  // namespace bank
