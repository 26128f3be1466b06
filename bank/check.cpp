/*
 * Checks a question bank or a title file the way the quiz itself would read it and turns what it
 * finds into a report in Russian for the teacher. CheckFile reads the bytes with the quiz's own
 * reader, then checks the encoding, then the end-of-file mark, then the lines; when the encoding
 * is wrong the later steps are skipped, because the lines would mean nothing. For a bank,
 * BankCheck runs the quiz's routing rules over the lines and compares what they select with what
 * the teacher probably meant. For a title, the first non-empty line is measured against the width
 * of the welcome window. The checks share one Findings list, which is sorted by line at the end,
 * and ReportLines turns the finished Report into text without checking again.
 */
#include "bank/check.h"

#include <algorithm>
#include <array>
#include <climits>
#include <ostream>

#include "bank/headline_widths.h"
#include "bank/whole_file.h"
#include "engine/scoring.h"
#include "files/memory_host.h"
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

// The most lines of one question shown without a warning (CheckLength).
constexpr std::size_t kMostLinesShownAtOnce = 1000;
// The welcome window's headline while the title file gives none.
constexpr std::string_view kPlaceholderHeadline = "проегононголмпгнг";

// The welcome window's headline starts at x = 184 of the window, which a
// 1024 × 768 screen shows maximised with 1024 pixels of client width and no
// vertical scroll bar (the controls end at y = 649).
constexpr long kHeadlineLeft = 184;
constexpr long kScreenWidth = 1024;
// 1024 − 184 = 840 pixels.
constexpr long kHeadlineRoom = kScreenWidth - kHeadlineLeft;

// The file as the quiz reads it, and its bytes.
struct ReadFile {
  // As the quiz's reader delivers them, so the list stops early when a line starts with 0x1A;
  // `bytes` still holds the rest, and CheckEndOfFileMark depends on that difference.
  Lines lines;
  // A view of the caller's memory, which must outlive this struct.
  std::string_view bytes;
  Detection detection;
};

// Also used by CheckEndOfFileMark on the bytes after a mark, to get the lines the quiz would see
// if the mark were gone.
ReadFile Read(std::string_view bytes) {
  ReadFile file;
  // Bytes already in memory, handed to the quiz's reader as a file.
  files::MemoryHost host;
  host.files.emplace("memory", bytes);
  // Splitting the bytes here by hand could drift from the quiz; with its own reader, the line
  // numbers and line ends in the report agree with what the pupil gets.
  files::ReadEveryLine(
      "memory", [&](const std::string& line) { file.lines.push_back(line); }, host);
  file.bytes = bytes;
  file.detection = Detect(bytes);
  return file;
}

// Characters a teacher cannot see in a line: blanks, tabs, the no-break
// space and the soft hyphen.
constexpr std::string_view kInvisible = " \t\xA0\xAD";

// What may stand before a question's number in a line that looks like its start.
constexpr std::string_view kBeforeNumber =
    " \t\xA0\xAD"
    "0";

// The names of the invisible characters in `text`, each once.
std::string InvisibleNames(std::string_view text) {
  // The names come out in the order of this table, not in the order of the text: a tab followed by
  // a space gives "пробел, табуляция".
  constexpr std::pair<char, std::string_view> kNames[] = {
      {' ', "пробел"}, {'\t', "табуляция"}, {'\xA0', "неразрывный пробел"}, {'\xAD', "мягкий перенос"}};
  std::string names;
  for (const auto& [c, name] : kNames) {
    if (text.find(c) == std::string_view::npos) continue;
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names;
}

// The end of the message about a variant indented by `indent`.
std::string Before(std::string_view indent) {
  // For plain spaces the short ending will do; as soon as one other character is among them, each
  // kind is named, since the teacher would look for spaces and not find the culprit.
  if (indent.find_first_not_of(' ') == std::string_view::npos) return ". Уберите пробелы в начале строки.";
  return ", а в начале строки стоит " + InvisibleNames(indent) + ". Уберите всё перед буквой.";
}

// What fills a line that looks empty but is not; `text` holds only invisible characters.
std::string LooksEmpty(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return "состоит из одних пробелов";
  return "выглядит пустой, но в ней есть невидимые символы (" + InvisibleNames(text) + ")";
}

// Lines of the file are Windows-1251 bytes, so they pass through Printable before they join a
// message; raw bytes above 0x7F would spoil the text.
std::string Quoted(std::string_view cp1251_text) { return "«" + Printable(cp1251_text) + "»"; }
std::string N(long number) { return std::to_string(number); }

// A line that looks empty to the teacher and is not empty for the quiz.
bool IsBlanks(std::string_view line) {
  // An empty line is excluded on purpose: it really ends a question, while a line of blanks only
  // seems to.
  return !line.empty() && line.find_first_not_of(kInvisible) == std::string_view::npos;
}

// A shell word for the file's name, quoted when it needs it.
std::string ShellWord(const std::string& text) {
  if (text.find_first_of(" \t'\"$`\\!*?[](){}<>|&;#~") == std::string::npos) return text;
  std::string quoted = "'";
  // Inside single quotes the shell takes all characters literally except the quote itself, so a
  // quote closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The folder part of a path, with its last slash; empty for none.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // The slash is kept so that a file name can be appended directly: "bank/a.txt" gives "bank/",
  // and "a.txt" gives an empty string.
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

class Findings {
 public:
  void Problem(long line, std::string text) {
    list_.push_back({Finding::Kind::kProblem, line, std::move(text)});
  }
  void Warning(long line, std::string text) {
    list_.push_back({Finding::Kind::kWarning, line, std::move(text)});
  }
  // Empties the list, so it is to be called once, after the last check.
  std::vector<Finding> InLineOrder() {
    // The file as a whole after its lines.
    auto key = [](const Finding& finding) { return finding.line == 0 ? LONG_MAX : finding.line; };
    // The sort is stable, so findings on the same line keep the order in which the checks reported
    // them.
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
  // The command is built from the file's name and kind, and the messages for the wrong encodings
  // end with it, ready to be pasted.
  std::string command = ImportAdvice(kind, name);
  const Detection& detection = file.detection;
  switch (detection.encoding) {
    case Encoding::kWindows1251:
      // In a Windows-1251 file a line number above 0 marks the byte 0x98. It spoils one character
      // and not the reading of the file, so the result is still true and the other checks go on.
      if (detection.line > 0) {
        findings.Problem(detection.line,
                         "В строке есть байт 0x98, которого нет в Windows-1251: тест не сможет его показать. "
                         "Удалите этот символ.");
      }
      return true;
    case Encoding::kUtf8:
    case Encoding::kUtf8WithMark:
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
    case Encoding::kKoi8R:
    case Encoding::kCp866:
      findings.Problem(detection.line, "Файл записан в кодировке " +
                                           std::string(EncodingName(detection.encoding)) +
                                           ", а тест читает только Windows-1251: вместо русских букв ученик "
                                           "увидит непонятные символы. Преобразуйте файл командой: " +
                                           command);
      return false;
    case Encoding::kDamagedUtf8:
      findings.Problem(
          detection.line,
          "Файл записан в UTF-8, но в этой строке испорчен символ, а тест читает только "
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

// Where one rule routes every line of the bank.
template <class Rule>
std::vector<Route> RouteAll(Rule rule, const Lines& lines) {
  std::vector<Route> routes;
  routes.reserve(lines.size());
  for (const auto& line : lines) routes.push_back(rule.Next(line));
  return routes;
}

// Whether any of `hidden`, read after `lines`, would belong to one of
// questions 1 to 5.
bool ShownInTheTest(const Lines& lines, const Lines& hidden) {
  // The hidden lines can't be routed alone: whether they belong to a question depends on what was
  // open when the file broke off. So the rules run over both parts joined, and only routes from
  // index lines.size() on are looked at.
  Lines whole = lines;
  whole.insert(whole.end(), hidden.begin(), hidden.end());
  auto shown = [&](const std::vector<Route>& routes) {
    return std::any_of(routes.begin() + static_cast<std::ptrdiff_t>(lines.size()), routes.end(),
                       [](Route route) { return route != Route::kNowhere; });
  };
  if (shown(RouteAll(files::FirstQuestionRule(), whole))) return true;
  // Stops at question 5: a hidden line that only question 6 would show is not counted, since the
  // pupil does not see that question during the test.
  for (int k = 2; k <= engine::kTestLength; ++k) {
    if (shown(RouteAll(files::NumberedQuestionRule(k), whole))) return true;
  }
  return false;
}

// A 0x1A at the start of a line ends the file for the quiz's reader; one
// inside a line stays a byte of that line. Only a mark with text after it
// hides anything, and that is a problem only when the pupil would have seen
// it: a line of questions 1 to 5, or the headline.
void CheckEndOfFileMark(const ReadFile& file, Report::Kind kind, Findings& findings) {
  std::size_t inside = 0;
  // Marks that the reader left inside lines did not end the file. Their number tells how many
  // marks to pass over in the raw bytes.
  for (const auto& line : file.lines) inside += std::count(line.begin(), line.end(), kEndOfFileMark);
  std::size_t mark = std::string::npos;
  // Finds mark number inside + 1, the one that stopped the reader. With one mark inside a line and
  // another at the start of a later line, the loop runs twice and stops at the second. When there
  // are only marks inside lines, the last search fails and there is nothing to report.
  for (std::size_t i = 0; i <= inside; ++i) {
    mark = file.bytes.find(kEndOfFileMark, mark == std::string::npos ? 0 : mark + 1);
    if (mark == std::string::npos) return;
  }
  std::string_view rest = file.bytes.substr(mark + 1);
  // Nothing but blanks, line ends and further marks follows, so no text is lost.
  if (rest.find_first_not_of("\x1A\r\n \t") == std::string_view::npos) return;
  long first = static_cast<long>(file.lines.size()) + 1;
  // Each line feed starts another line, except one at the very end. After 10 lines read, a rest of
  // "a\nb\n" gives first = 11 and last = 11 + 2 − 1 = 12; "a\nb" gives 11 + 1 = 12 as well.
  long last =
      first + static_cast<long>(std::count(rest.begin(), rest.end(), '\n')) - (rest.ends_with('\n') ? 1 : 0);
  bool one = last == first;
  std::string text = "В начале строки стоит байт 0x1A (Ctrl+Z): тест считает его концом файла и не читает " +
                     (one ? std::string("эту строку") : "строки " + N(first) + "–" + N(last));
  bool has_headline =
      std::any_of(file.lines.begin(), file.lines.end(), [](const auto& line) { return !line.empty(); });
  // In a title file only the first non-empty line counts, so once one has been read before the
  // mark, the hidden lines change nothing.
  bool harmless = kind == Report::Kind::kBank ? !ShownInTheTest(file.lines, Read(rest).lines) : has_headline;
  if (harmless) {
    findings.Warning(first, text + ", но ученик " + (one ? "её" : "их") +
                                " и так не увидел бы. Удалите этот символ, если " +
                                (one ? "строка нужна." : "строки нужны."));
  } else {
    findings.Problem(first, text + ". Удалите этот символ.");
  }
}

// The lines of one question: the first and the last line routed, from 1; 0
// when the rule routes none.
struct Block {
  long first = 0;
  long last = 0;
  bool Found() const { return first > 0; }
};

// Asks for a non-empty line and not just for any line, because empty lines can be routed to a
// question too and are no variant to the pupil.
bool HasText(const std::vector<NumberedLine>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const NumberedLine& line) { return !line.text.empty(); });
}

// The cast comes first because char may be signed, and then Russian letters in Windows-1251 would
// be negative.
unsigned char Lower(char byte) { return cp1251::ToLower(static_cast<unsigned char>(byte)); }

// A line that the teacher may have meant as the start of question k: its
// number after blanks, tabs or zeros, then a point, a parenthesis or a comma,
// perhaps after blanks.
bool LooksLikeStart(std::string_view line, int k) {
  // For k = 2, "02)" and " 2 ." are taken. "12." is not, as the text after the skipped characters
  // starts with 1; nor is "21.", where a 1 and no mark follows the 2.
  std::size_t pos = line.find_first_not_of(kBeforeNumber);
  if (pos == std::string_view::npos) return false;
  std::string digits = std::to_string(k);
  std::string_view rest = line.substr(pos);
  if (!rest.starts_with(digits)) return false;
  rest.remove_prefix(digits.size());
  std::size_t after = rest.find_first_not_of(' ');
  return after != std::string_view::npos &&
         std::string_view(".),").find(rest[after]) != std::string_view::npos;
}

// Routes the lines in the constructor, once per question, and gathers for each question its block
// and its shown lines; the checks then only read these. It keeps references to the lines and the
// findings, so both must outlive it.
class BankCheck {
 public:
  BankCheck(const Lines& lines, Findings& findings) : lines_(lines), findings_(findings) {
    routes_[1] = RouteAll(files::FirstQuestionRule(), lines);
    // Question 1 has a rule of its own, since it begins at the first line of the file and not at a
    // number. The others are found by number, including question 6, which the pupil meets behind
    // the result window.
    for (int k = 2; k <= kAfterTheTest; ++k) routes_[k] = RouteAll(files::NumberedQuestionRule(k), lines);
    // Needs the routes of question k, so it comes after the routing.
    for (int k = 1; k <= kAfterTheTest; ++k) Collect(k);
  }

  // Returns copies, so a report can keep them after the BankCheck is gone. Questions without a
  // routed line are left out, and AddQuestions takes their absence to mean that they are missing.
  std::vector<ShownQuestion> Questions() const {
    std::vector<ShownQuestion> found;
    for (int k = 1; k <= kAfterTheTest; ++k) {
      if (blocks_[k].Found()) found.push_back(questions_[k]);
    }
    return found;
  }

  void Run() {
    // The checks below look at the first and the last line, which an empty file does not have.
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
    CheckLength();
    if (blocks_[kAfterTheTest].Found()) {
      findings_.Warning(blocks_[kAfterTheTest].first,
                        "Вопрос 6 ученик во время теста не увидит: он появится после пятого ответа, за окном "
                        "результата. Удалите его, если он не нужен.");
    }
  }

 private:
  // Numbers count from 1, as the teacher sees them in an editor; callers keep to 1 … LastLine().
  const std::string& Line(long number) const { return lines_[number - 1]; }
  long LastLine() const { return static_cast<long>(lines_.size()); }

  void Collect(int k) {
    ShownQuestion& question = questions_[k];
    question.number = k;
    // Question 6 has no answer in the table and keeps the letter 0, which the later checks read as
    // "no correct answer known".
    if (k <= engine::kTestLength) question.correct_letter = engine::kCorrectAnswers[k - 1];
    for (long n = 1; n <= LastLine(); ++n) {
      Route route = routes_[k][n - 1];
      if (route == Route::kNowhere) continue;
      if (blocks_[k].first == 0) blocks_[k].first = n;
      blocks_[k].last = n;
      auto& target = route == Route::kQuestion ? question.question_lines : question.variant_lines;
      target.push_back({n, Line(n)});
      const std::string& text = Line(n);
      // The first variant with the right letter wins, in either case: for the answer «а» both "а)
      // 8" and "А) 8" match. The length test guards text[1].
      if (route == Route::kVariant && question.correct_line == 0 && question.correct_letter != 0 &&
          text.size() >= 2 && text[1] == ')' && Lower(text[0]) == Lower(question.correct_letter)) {
        question.correct_line = n;
      }
    }
  }

  void CheckFirstQuestion() {
    const ShownQuestion& question = questions_[1];
    // Must come before back() below, which needs at least one line of question text.
    if (Line(1).empty()) {
      findings_.Problem(
          1,
          "Первая строка пуста, а вопрос 1 всегда начинается с первой строки файла: ученик увидит "
          "пустой вопрос без вариантов. Удалите пустые строки в начале файла.");
      return;
    }
    const NumberedLine& last_text = question.question_lines.back();
    // A colon at the very end of a line closes the text of question 1. If the last text line has
    // none, no line closed it, and the whole block became text.
    if (last_text.text.empty() || last_text.text.back() != ':') {
      std::string range = "(строки 1–" + N(last_text.number) + ")";
      // First looks for the likely cause, a colon with something invisible after it, before saying
      // that there is no colon at all. In "Ответ: " the last visible character is the colon at
      // index 5, and 6 < 7, so one blank follows it.
      for (const auto& line : question.question_lines) {
        std::size_t end = line.text.find_last_not_of(kInvisible);
        if (end != std::string::npos && end + 1 < line.text.size() && line.text[end] == ':') {
          std::string after = line.text.substr(end + 1);
          bool blanks = after.find_first_not_of(' ') == std::string::npos;
          findings_.Problem(line.number, "Строка кончается двоеточием, но после него стоит " +
                                             (blanks ? std::string("пробел")
                                                     : "невидимый символ (" + InvisibleNames(after) + ")") +
                                             ", а тест ищет двоеточие в самом конце строки: весь вопрос 1 " +
                                             range + " стал текстом вопроса, вариантов нет. Удалите " +
                                             (blanks ? "пробел" : "всё") + " после двоеточия.");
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
    // Runs only to the last line shown. A line with a colon after the last variant lies beyond the
    // block and is left to CheckUnshownLines.
    for (long n = last_text.number + 1; n <= blocks_[1].last; ++n) {
      if (routes_[1][n - 1] == Route::kNowhere) {
        findings_.Problem(n,
                          "Строка кончается двоеточием, поэтому её нет среди вариантов вопроса 1: строку с "
                          "двоеточием в конце тест среди вариантов не показывает. Уберите двоеточие в конце "
                          "строки.");
      }
    }
  }

  void CheckNumberedQuestion(int k) {
    const ShownQuestion& question = questions_[k];
    std::string number = N(k);
    if (!blocks_[k].Found()) {
      // A line that resembles the start tells the teacher where to make the change, so it is
      // looked for first; only the first such line is reported, and the general message for the
      // whole file is given when there is none.
      for (long n = 1; n <= LastLine(); ++n) {
        if (LooksLikeStart(Line(n), k)) {
          std::string text = "Вопроса " + number;
          text += " нет: эта строка похожа на его начало, но тест её не узнаёт. Начните строку с «";
          text += number + ".»: номер без нуля впереди, сразу за ним точка, перед номером — только пробелы.";
          std::string before = Line(n).substr(0, Line(n).find_first_not_of(kInvisible));
          // Blanks before the number are allowed, so only the other invisible characters are
          // named. A leading zero stops the search for them; the message mentions it in any case.
          std::erase(before, ' ');
          if (!before.empty()) text += " Перед номером стоит " + InvisibleNames(before) + ".";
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
    // Looks among the lines shown as question text for variants that were not recognised. The
    // first line is passed over because it holds the number of the question.
    for (const auto& line : question.question_lines) {
      if (line.number == blocks_[k].first) continue;
      std::size_t start = line.text.find_first_not_of(kInvisible);
      // At least a letter and the mark after it are needed, or text[start + 1] would lie past the
      // end.
      if (start == std::string::npos || line.text.size() - start < 2) continue;
      char letter = line.text[start];
      char mark = line.text[start + 1];
      bool box_letter = engine::kBoxLetters.find(static_cast<char>(Lower(letter))) != std::string_view::npos;
      // A letter with a parenthesis is right in itself, so the indent is what kept the line out of
      // the variants: "  б) 8" has start = 2.
      if (box_letter && mark == ')' && start > 0) {
        findings_.Problem(
            line.number, "Строка похожа на вариант ответа, но ученик увидит её в тексте вопроса " + number +
                             ": вариант не должен начинаться с пробела" + Before(line.text.substr(0, start)));
      } else if (box_letter && mark == '.' && start == 0 &&
                 Lower(letter) == static_cast<unsigned char>(letter)) {
        findings_.Problem(line.number,
                          "Строка похожа на вариант ответа, но ученик увидит её в тексте вопроса " + number +
                              ": после буквы варианта нужна скобка, например «а) 8».");
      }
    }
  }

  // The letters of the variants against the pupil's boxes а to д, and the
  // correct letter among them.
  void CheckLetters(int k) {
    const ShownQuestion& question = questions_[k];
    // Without variants there are no letters to compare, and the missing variants of questions 1 to
    // 5 have their own message. Question 6 leaves here too, its letter being 0.
    if (!blocks_[k].Found() || !HasText(question.variant_lines) || question.correct_letter == 0) return;
    std::string others;  // the prefixes that are not а) to д), quoted
    long first_other = 0;
    bool latin = false;
    for (const auto& line : question.variant_lines) {
      if (line.text.size() < 2 || line.text[1] != ')') continue;
      auto letter = static_cast<unsigned char>(line.text[0]);
      if (engine::kBoxLetters.find(static_cast<char>(Lower(line.text[0]))) != std::string_view::npos)
        continue;
      // The Latin a, c and e look just like the Russian letters, so each such line is reported by
      // itself.
      if ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) {
        findings_.Problem(line.number, "Вариант " + Quoted(line.text.substr(0, 2)) + ": буква «" +
                                           std::string(1, line.text[0]) +
                                           "» латинская, а клетки ученика помечены русскими буквами а–д, и "
                                           "тест не сравнит её с ответом. Напечатайте эту букву в русской "
                                           "раскладке.");
        latin = true;
        continue;
      }
      // Other prefixes, such as "1)" or "е)", are gathered into one finding at the first of them,
      // so that a question numbered 1) to 5) gives one message and not five.
      others += (others.empty() ? "" : ", ") + Quoted(line.text.substr(0, 2));
      if (first_other == 0) first_other = line.number;
    }
    if (first_other != 0) {
      findings_.Problem(first_other,
                        "В вопросе " + N(k) + " варианты " + others +
                            " помечены не буквами а–д, а клетки ученика — а–д: ученик не поймёт, "
                            "какую клетку отметить, и ответ будет засчитан не так, как вы "
                            "задумали. Пометьте варианты буквами а) – д).");
      return;
    }
    // After a Latin letter this message is held back: the correct variant may well be the one
    // typed in the wrong layout, and correcting that letter would settle both.
    if (question.correct_line == 0 && !latin) {
      std::string letter = Printable(std::string(1, question.correct_letter));
      findings_.Problem(blocks_[k].first,
                        "Среди вариантов вопроса " + N(k) + " нет варианта «" + letter +
                            ")», а верным тест считает ответ " + letter +
                            ": ученик не увидит верного ответа. Поставьте верный вариант под "
                            "буквой " +
                            letter + ".");
    }
  }

  // The test window adds a question's lines one by one while the pupil
  // waits; measured offscreen at about 37 µs a line (16,000 lines: 0.59 s),
  // on a real screen up to ten times that. A real question has a few dozen.
  void CheckLength() {
    for (int k = 1; k <= kAfterTheTest; ++k) {
      const ShownQuestion& question = questions_[k];
      std::size_t lines = question.question_lines.size() + question.variant_lines.size();
      if (lines <= kMostLinesShownAtOnce) continue;
      // A question above the limit has lines in at least one of the two lists, so front() has
      // something to return when the first list is empty.
      findings_.Warning(question.question_lines.empty() ? question.variant_lines.front().number
                                                        : question.question_lines.front().number,
                        "В вопросе " + N(k) + " " + std::to_string(lines) +
                            " строк: окно теста выводит их по одной, и ученик будет ждать, пока окно не "
                            "оживёт. Больше " +
                            std::to_string(kMostLinesShownAtOnce) +
                            " строк в одном вопросе не бывает нужно.");
    }
  }

  // Two questions that share lines: the later start is inside the earlier block.
  void CheckOverlaps() {
    for (int k = 1; k <= kAfterTheTest; ++k) {
      long start = blocks_[k].first;
      if (start == 0) continue;
      for (int j = 1; j <= engine::kTestLength; ++j) {
        if (j == k || routes_[j][start - 1] == Route::kNowhere) continue;
        // Question 1 starts at the top whatever is written there, so advice to put an empty line
        // before it would be wrong; the missing question 1 is the point.
        if (k == 1) {
          findings_.Problem(1, "Файл начинается с вопроса " + N(j) +
                                   ", а первую строку файла тест всегда показывает как вопрос 1: ученик "
                                   "увидит этот вопрос дважды. Поставьте вопрос 1 в начало файла.");
          continue;
        }
        std::string text = "Строка начинает вопрос " + N(k) + ", но ученик увидит её и в вопросе " + N(j) +
                           ": вопрос " + N(j) +
                           " не закончен пустой строкой перед ней. Если строка начинает вопрос " + N(k) +
                           ", вставьте перед ней пустую строку; если она относится к вопросу " + N(j) +
                           ", не начинайте её с «" + N(k) + ".».";
        if (start > 1 && IsBlanks(Line(start - 1))) {
          bool blanks = Line(start - 1).find_first_not_of(' ') == std::string::npos;
          text += " Строка " + N(start - 1) + " " + LooksEmpty(Line(start - 1)) +
                  " и пустой не считается: удалите " + (blanks ? "пробелы." : "их.");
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
    // The last question runs to the end of the file with or without the
    // empty line, so the pupil sees question 5 all the same; an earlier
    // question at the end means the later ones are missing.
    auto report = [&](const std::string& text) {
      if (last == engine::kTestLength) {
        findings_.Warning(LastLine(), text + " Ученик увидит вопрос как надо.");
      } else {
        findings_.Problem(LastLine(), text);
      }
    };
    if (IsBlanks(Line(LastLine()))) {
      report("Вопрос " + N(last) + " не закончен пустой строкой: последняя строка " +
             LooksEmpty(Line(LastLine())) +
             ", а пустая строка — это строка совсем без символов. Удалите их.");
    } else {
      report("Вопрос " + N(last) + " не закончен пустой строкой. Добавьте пустую строку в конец файла.");
    }
  }

  // Lines after question 1 that no question shows, in runs.
  void CheckUnshownLines() {
    long run_start = 0;
    long run_end = 0;
    // Reports the open run, if there is one, and closes it by setting the start back to 0; run_end
    // needs no reset, as it is set with the next line of a run.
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
      // Question 6 counts as showing a line, because Run gives it a warning of its own.
      for (int k = 1; k <= kAfterTheTest; ++k) shown = shown || routes_[k][n - 1] != Route::kNowhere;
      if (shown) {
        report_run();
      } else if (!Line(n).empty()) {
        if (run_start == 0) run_start = n;
        run_end = n;
      }
    }
    // A run that reaches the end of the file has no shown line after it to close it.
    report_run();
  }

  const Lines& lines_;
  Findings& findings_;
  // These three are indexed by question number, so slot 0 stays empty. Line n of the file has its
  // route at routes_[k][n − 1].
  std::array<std::vector<Route>, kAfterTheTest + 1> routes_;
  std::array<Block, kAfterTheTest + 1> blocks_;
  std::array<ShownQuestion, kAfterTheTest + 1> questions_;
};

void AddFindings(const Report& report, std::vector<std::string>& out) {
  long problems = 0;
  long warnings = 0;
  // Goes through the findings once for each kind, so that problems come before warnings while each
  // group keeps its line order. A heading appears only with the first finding of its kind.
  for (auto kind : {Finding::Kind::kProblem, Finding::Kind::kWarning}) {
    bool headed = false;
    for (const auto& finding : report.findings) {
      if (finding.kind != kind) continue;
      if (!headed) {
        out.emplace_back();
        out.emplace_back(kind == Finding::Kind::kProblem ? "Ошибки:" : "Предупреждения:");
      }
      headed = true;
      ++(kind == Finding::Kind::kProblem ? problems : warnings);
      out.push_back("  " + (finding.line > 0 ? "строка " + N(finding.line) + ": " : std::string()) +
                    finding.text);
    }
  }
  out.emplace_back();
  out.push_back("Ошибок: " + N(problems) + ", предупреждений: " + N(warnings) + ". " +
                (report.Sound() ? "Файл готов к уроку." : "Исправьте ошибки и проверьте файл снова."));
}

void AddLines(const std::vector<NumberedLine>& lines, long marked, const std::string& mark,
              std::vector<std::string>& out) {
  for (const auto& line : lines) {
    std::string number = N(line.number);
    // Aligns numbers to the right in six columns: 42 gets four blanks. The comparison is needed
    // because the sizes are unsigned, and 6 − 7 would wrap to a huge count.
    std::string text = std::string(number.size() < 6 ? 6 - number.size() : 0, ' ') + number + " |";
    if (!line.text.empty()) text += " " + Printable(line.text);
    // Numbers start at 1, so a `marked` of 0 marks no line.
    if (line.number == marked) text += "   ← " + mark;
    out.push_back(text);
  }
}

void AddQuestions(const Report& report, std::vector<std::string>& out) {
  for (int k = 1; k <= kAfterTheTest; ++k) {
    auto found = std::find_if(report.questions.begin(), report.questions.end(),
                              [k](const ShownQuestion& question) { return question.number == k; });
    if (found == report.questions.end()) {
      // A missing question 1 to 5 is worth a line, as the pupil will see empty fields; a missing
      // question 6 is how a bank should be, and nothing is printed.
      if (k <= engine::kTestLength) {
        out.emplace_back();
        out.push_back("Вопрос " + N(k) + ": нет, ученик увидит пустые поля");
      }
      continue;
    }
    const ShownQuestion& question = *found;
    std::string letter = Printable(std::string(1, question.correct_letter));
    out.emplace_back();
    out.push_back("Вопрос " + N(k) +
                  (question.correct_letter != 0
                       ? " (верным тест считает ответ " + letter + ")"
                       : std::string(" (появится после пятого ответа, за окном результата)")));
    out.emplace_back("  Текст вопроса:");
    AddLines(question.question_lines, 0, "", out);
    out.emplace_back(question.variant_lines.empty() ? "  Варианты: нет" : "  Варианты:");
    AddLines(question.variant_lines, question.correct_line, "верный ответ " + letter, out);
  }
}

// Checks the encoding and end-of-file mark of a file's bytes, and, for a
// Windows-1251 file, its lines by `check_lines(lines, findings, report)`.
template <class CheckLines>
Report CheckFile(Report::Kind kind, std::string_view bytes, const std::string& file, CheckLines check_lines) {
  ReadFile read = Read(bytes);
  Report report;
  report.kind = kind;
  report.file = file;
  report.detection = read.detection;
  report.line_count = static_cast<long>(read.lines.size());
  Findings findings;
  if (CheckEncoding(read, kind, file, findings)) {
    CheckEndOfFileMark(read, kind, findings);
    check_lines(read.lines, findings, report);
  }
  report.findings = findings.InLineOrder();
  return report;
}

// How the headline label draws `text`: its width in pixels, and how many of
// its characters, as written, lie wholly within `room` pixels. A single '&'
// is not drawn (it underlines the next character), "&&" draws one '&'.
struct HeadlineFit {
  long width = 0;
  long fitting = 0;
};
// Characters are single bytes here, as Windows-1251 has them, so a byte can index the width table
// directly, and `fitting` can be used to cut the text.
HeadlineFit MeasureHeadline(std::string_view text, long room) {
  HeadlineFit fit;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char drawn = static_cast<unsigned char>(text[i]);
    // Steps over the '&' and measures the character after it. In "A&B" the second step ends at
    // index 2, so the fitting length becomes 3: the '&' is counted as written although it takes no
    // width. A '&' at the very end has no character after it and is looked up as 0.
    if (drawn == '&') drawn = i + 1 < text.size() ? static_cast<unsigned char>(text[++i]) : 0;
    fit.width += kHeadlineAdvance[drawn];
    // Set only after a whole character or '&' pair, so a cut at `fitting` does not part a '&' from
    // the character it belongs to.
    if (fit.width <= room) fit.fitting = static_cast<long>(i) + 1;
  }
  return fit;
}

void CheckHeadline(const Lines& lines, Findings& findings, Report& report) {
  // A line of blanks is not empty for the quiz and is taken as the headline, even if real text
  // follows it.
  auto headline = std::find_if(lines.begin(), lines.end(), [](const auto& line) { return !line.empty(); });
  if (headline == lines.end()) {
    findings.Problem(
        0, "В файле нет ни одной непустой строки: окно приветствия покажет вместо заголовка заглушку «" +
               std::string(kPlaceholderHeadline) + "». Напишите заголовок в первой строке.");
    return;
  }
  long number = headline - lines.begin() + 1;
  // Set before the checks below, so that the report shows the line even when it is blank or too
  // wide.
  report.headline = NumberedLine{number, *headline};
  if (IsBlanks(*headline)) {
    findings.Warning(number,
                     "Заголовок состоит из одних пробелов: окно приветствия покажет пустой заголовок. "
                     "Напишите заголовок в этой строке.");
    return;
  }
  HeadlineFit fit = MeasureHeadline(*headline, kHeadlineRoom);
  if (fit.width > kHeadlineRoom) {
    findings.Warning(number, "Заголовок не помещается в окно приветствия: его ширина " + N(fit.width) +
                                 " пикселей (Arial 48, жирный), а на экране 1024 × 768 от его начала до края "
                                 "окна " +
                                 N(kHeadlineRoom) + ". Видны первые " + N(fit.fitting) + " символов из " +
                                 N(static_cast<long>(headline->size())) + ", до " +
                                 Quoted(headline->substr(0, static_cast<std::size_t>(fit.fitting))) +
                                 "; остальное ученик увидит, только прокрутив окно. Сократите заголовок до " +
                                 N(fit.fitting) + " символов.");
  }
}

}  // namespace

// Warnings don't count: a file with warnings alone is still declared ready for the lesson.
bool Report::Sound() const {
  return std::none_of(findings.begin(), findings.end(),
                      [](const Finding& finding) { return finding.kind == Finding::Kind::kProblem; });
}

// The target is named only when the file has a folder, so that the result lands next to the
// source: the bank "a b/x.txt" gives quiz-bank import 'a b/x.txt' 'a b/Chapter1.txt', while
// "x.txt" gives just quiz-bank import x.txt.
std::string ImportAdvice(Report::Kind kind, const std::string& file) {
  std::string default_name = kind == Report::Kind::kBank ? "Chapter1.txt" : "Имя.txt";
  std::string folder = FolderOf(file);
  return "quiz-bank import " + std::string(kind == Report::Kind::kTitle ? "--title " : "") + ShellWord(file) +
         (folder.empty() ? "" : " " + ShellWord(folder + default_name));
}

Report CheckBankBytes(std::string_view bytes, const std::string& file) {
  return CheckFile(Report::Kind::kBank, bytes, file,
                   [](const Lines& lines, Findings& findings, Report& report) {
                     BankCheck check(lines, findings);
                     check.Run();
                     report.questions = check.Questions();
                   });
}

Report CheckTitleBytes(std::string_view bytes, const std::string& file) {
  return CheckFile(Report::Kind::kTitle, bytes, file, CheckHeadline);
}

// `name` is what is opened, while `file` is only the name that the report and the suggested
// command show. The bytes read here live until the check returns, and the report keeps copies of
// the lines it shows.
Report CheckBank(std::string_view name, const std::string& file) {
  return CheckBankBytes(ReadWholeFile(name), file);
}

Report CheckTitle(std::string_view name, const std::string& file) {
  return CheckTitleBytes(ReadWholeFile(name), file);
}

std::vector<std::string> ReportLines(const Report& report) {
  bool bank = report.kind == Report::Kind::kBank;
  std::vector<std::string> out;
  out.push_back((bank ? "Банк вопросов: " : "Файл заголовка: ") + report.file);
  out.push_back("Кодировка: " + std::string(EncodingName(report.detection.encoding)) +
                "; строк: " + N(report.line_count));
  // The lines would appear as the wrong letters, so they are replaced by one sentence; the reason
  // and the command to convert the file follow among the findings.
  if (report.detection.encoding != Encoding::kWindows1251) {
    out.emplace_back();
    out.push_back(std::string(bank ? "Вопросы не показаны" : "Заголовок не показан") +
                  ": тест прочтёт этот файл неверно.");
  } else if (bank) {
    AddQuestions(report, out);
  } else if (report.headline) {
    out.emplace_back();
    out.emplace_back("Заголовок окна приветствия:");
    AddLines({*report.headline}, 0, "", out);
  }
  AddFindings(report, out);
  return out;
}

void Print(const Report& report, std::ostream& out) {
  for (const auto& line : ReportLines(report)) out << line << "\n";
}

}  // namespace bank
