/*
 * Tests the bank checker mostly from the outside: a test writes a file's bytes, runs the command
 * line through RunTool and compares the exit code and the text printed. Two parameterized fixtures
 * run tables of banks and of title files, and single tests cover file lookup, messages, advice and
 * usage. The exit codes tell the outcomes apart: 0 for a usable file, even with warnings, 1 for a
 * file with errors, and 2 when the file could not be read or the command was wrong. File names are
 * mostly relative, so a test that writes files holds a TempFolder while it runs.
 */
#include "bank/check.h"

#include <sys/stat.h>

#include <fstream>

#include <algorithm>

#include <gtest/gtest.h>

#include "bank/whole_file.h"
#include "bank_files.h"
#include "files/title_and_record.h"
#include "report_cases.h"
#include "tests/support/temp_folder.h"

namespace {

using bank_testing::Appended;
using bank_testing::Bank;
using bank_testing::BankCase;
using bank_testing::CaseName;
using bank_testing::Inserted;
using bank_testing::Lines;
using bank_testing::Removed;
using bank_testing::Replaced;
using bank_testing::RunTool;
using bank_testing::SoundBank;
using bank_testing::Utf8;
using bank_testing::WithByte;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// Most cases change one line of SoundBank and expect the report to name that line. Its 26 lines
// put the questions at 1, 8, 13, 18 and 22 and the empty lines that end them at 7, 12, 17, 21 and
// 26; a line added to or taken from SoundBank shifts the numbers expected here.
std::vector<BankCase> Cases() {
  std::string sound = Bank(SoundBank());
  return {
      {"sound",
       sound,
       0,
       {"Банк вопросов: Chapter1.txt", "Кодировка: Windows-1251; строк: 26",
        "Вопрос 1 (верным тест считает ответ г)", "     5 | г) принтер   ← верный ответ г",
        "     9 | а) 8   ← верный ответ а", "Ошибок: 0, предупреждений: 0. Файл готов к уроку."}},
      {"utf-8",
       Utf8(SoundBank()),
       1,
       {"Кодировка: UTF-8; строк: 26", "Вопросы не показаны: тест прочтёт этот файл неверно.",
        "  строка 1: Файл записан в кодировке UTF-8, а тест читает только Windows-1251: вместо русских "
        "букв "
        "ученик увидит непонятные символы. Преобразуйте файл командой: quiz-bank import Chapter1.txt"}},
      {"utf-8 with byte-order mark",
       "\xEF\xBB\xBF" + Utf8(SoundBank()),
       1,
       {"  строка 1: Файл записан в кодировке UTF-8 с меткой порядка байтов (BOM), а тест"}},
      {"utf-16 le",
       std::string("\xFF\xFE"
                   "1\0.\0",
                   6),
       1,
       {"  строка 1: Файл записан в кодировке UTF-16 LE с меткой порядка байтов (BOM)"}},
      {"utf-16 be",
       std::string("\xFE\xFF\0"
                   "1\0.",
                   6),
       1,
       {"  строка 1: Файл записан в кодировке UTF-16 BE с меткой порядка байтов (BOM)"}},
      {"damaged utf-8",
       Utf8({"1. Вопрос:", "а) да", "б) н\xD0"}),
       1,
       {"  строка 3: Файл записан в UTF-8, но в этой строке испорчен символ"}},
      {"nul bytes", std::string("1. A:\r\n\0\0", 9), 1, {"  строка 2: В файле есть нулевые байты"}},
      {"undefined byte 0x98",
       WithByte(Bank(Replaced(3, "б) ска#нер")), '#', '\x98'),
       1,
       {"  строка 3: В строке есть байт 0x98, которого нет в Windows-1251",
        "     3 | б) ска\xEF\xBF\xBDнер"}},
      {"empty file", "", 1, {"  Файл пуст: в нём нет ни одного вопроса."}},
      {"question 2 missing",
       Bank(Replaced(8, "Сколько бит в одном байте?")),
       1,
       {"Вопрос 2: нет, ученик увидит пустые поля",
        "  Вопроса 2 нет: ни одна строка не начинается с «2.», и ученик увидит пустой вопрос."}},
      {"question 3 numbered with a zero",
       Bank(Replaced(13, "03. Какая единица самая большая?")),
       1,
       {"  строка 13: Вопроса 3 нет: эта строка похожа на его начало, но тест её не узнаёт. Начните "
        "строку "
        "с «3.»"}},
      {"question 4 after a tab",
       Bank(Replaced(18, "\t4. Как называется программа?")),
       1,
       {"  строка 18: Вопроса 4 нет: эта строка похожа на его начало"}},
      {"question 5 with a blank before the point",
       Bank(Replaced(22, "5 . Как записать 5?")),
       1,
       {"  строка 22: Вопроса 5 нет: эта строка похожа на его начало"}},
      {"question without variants",
       Bank(Removed(20, Replaced(19, "браузер"))),
       1,
       {"  строка 18: У вопроса 4 нет вариантов ответа: строка варианта должна начинаться с буквы и скобки"}},
      {"variant after a blank",
       Bank(Replaced(10, " б) 16")),
       1,
       {"    10 |  б) 16",
        "  строка 10: Строка похожа на вариант ответа, но ученик увидит её в тексте вопроса 2: вариант не "
        "должен "
        "начинаться с пробела."}},
      {"variant with a point",
       Bank(Replaced(15, "б. мегабайт")),
       1,
       {"  строка 15: Строка похожа на вариант ответа, но ученик увидит её в тексте вопроса 3: после буквы "
        "варианта нужна скобка"}},
      {"first line empty",
       Bank(Inserted(1, "")),
       1,
       {"  строка 1: Первая строка пуста, а вопрос 1 всегда начинается с первой строки файла"}},
      {"no text in question 1", Bank(Lines{"", ""}), 1, {"  строка 1: Первая строка пуста"}},
      {"blank after the colon",
       Bank(Replaced(1, "1. Какое устройство выводит текст? Выберите ответ: ")),
       1,
       {"  Варианты: нет",
        "  строка 1: Строка кончается двоеточием, но после него стоит пробел, а тест ищет двоеточие в самом "
        "конце строки: весь вопрос 1 (строки 1–7) стал текстом вопроса, вариантов нет. Удалите пробел после "
        "двоеточия."}},
      {"no colon in question 1",
       Bank(Replaced(1, "1. Какое устройство выводит текст?")),
       1,
       {"  строка 1: В вопросе 1 нет строки, которая кончается двоеточием: весь вопрос (строки 1–7)"}},
      {"colon followed by the empty line",
       Bank(Lines{"1. Вопрос:", "", "а) да"}),
       1,
       {"  строка 1: После строки с двоеточием нет вариантов"}},
      {"second colon line among the variants",
       Bank(Replaced(4, "в) мышь:")),
       1,
       {"  строка 4: Строка кончается двоеточием, поэтому её нет среди вариантов вопроса 1"}},
      {"question 3 inside question 2",
       Bank(Removed(12)),
       1,
       {"  строка 12: Строка начинает вопрос 3, но ученик увидит её и в вопросе 2: вопрос 2 не закончен "
        "пустой "
        "строкой перед ней. Если строка начинает вопрос 3, вставьте перед ней пустую строку; если она "
        "относится к "
        "вопросу 2, не начинайте её с «3.»."}},
      {"a line of blanks between questions",
       Bank(Replaced(12, "  ")),
       1,
       {"  строка 13: Строка начинает вопрос 3, но ученик увидит её и в вопросе 2",
        "  строка 13: Строка начинает вопрос 3, но ученик увидит её и в вопросе 2: вопрос 2 не закончен "
        "пустой "
        "строкой перед ней. Если строка начинает вопрос 3, вставьте перед ней пустую строку; если она "
        "относится к "
        "вопросу 2, не начинайте её с «3.». Строка 12 состоит из одних пробелов и пустой не считается: "
        "удалите "
        "пробелы."}},
      {"question 2 inside question 1",
       Bank(Replaced(3, "2. сканер")),
       1,
       {"  строка 3: Строка начинает вопрос 2, но ученик увидит её и в вопросе 1"}},
      {"file begins with question 2",
       Bank(Lines{"2. Вопрос:", "а) да", ""}),
       1,
       {"  строка 1: Файл начинается с вопроса 2, а первую строку файла тест всегда показывает как "
        "вопрос 1"}},
      {"sixth question",
       Bank(Appended({"6. Лишний вопрос", "а) да", ""})),
       0,
       {"Вопрос 6 (появится после пятого ответа, за окном результата)",
        "  строка 27: Вопрос 6 ученик во время теста не увидит: он появится после пятого ответа, за окном "
        "результата.",
        "Ошибок: 0, предупреждений: 1. Файл готов к уроку."}},
      {"a question the window would take long to show",
       Bank([] {
         Lines lines = SoundBank();
         lines.insert(lines.begin() + 1, 1000, "ещё одна строка вопроса");
         return lines;
       }()),
       0,
       {"  строка 1: В вопросе 1 1007 строк: окно теста выводит их по одной, и ученик будет ждать, пока окно "
        "не "
        "оживёт.",
        "Ошибок: 0, предупреждений: 1. Файл готов к уроку."}},
      {"sixth question inside the fifth",
       Bank(Replaced(26, "6. Лишний вопрос")),
       1,
       {"  строка 26: Строка начинает вопрос 6, но ученик увидит её и в вопросе 5"}},
      {"capital letter counts", Bank(Replaced(9, "А) 8")), 0, {"     9 | А) 8   ← верный ответ а"}},
      {"lines outside every question",
       Bank(Appended({"Конец теста", "Удачи!", "", "7. Седьмой"})),
       0,
       {"  строка 27: Строки 27–30 ученик не увидит ни в одном из вопросов 1–5."}},
  };
}

// GoogleTest builds a new fixture for each case, so each bank gets its own TempFolder and no file
// is left over from the case before.
class BankTable : public ::testing::TestWithParam<BankCase> {
 protected:
  TempFolder folder_;
};

// No byte of the file reaches the terminal as a control character.
void ExpectNoControls(const std::string& text) {
  // Line feeds and tabs are let through, as the report is made of lines and a bank line may hold a
  // tab; a carriage return counts as a control character.
  auto control = std::find_if(text.begin(), text.end(), [](char c) {
    // Where char is signed, the bytes of Cyrillic UTF-8 text are negative and would pass for
    // values below 0x20 without this cast.
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F;
  });
  // The byte is printed as a number, so that the failure message does not send the control
  // character to the terminal itself; the condition keeps end() from being dereferenced.
  EXPECT_EQ(control, text.end()) << "control byte " << (control == text.end() ? 0 : int(*control));
}

TEST_P(BankTable, ReportAndExitCode) {
  const BankCase& bank_case = GetParam();
  WriteBytes("Chapter1.txt", bank_case.bytes);
  auto run = RunTool({"check"});
  // The whole report goes into the failure message, since the exit code alone does not show which
  // finding was missing or too many.
  EXPECT_EQ(run.exit_code, bank_case.exit_code) << run.out;
  // Each expected text needs to match only the start of some line, in any order, and further
  // findings do not fail the case. A case that must rule them out lists the closing count as well,
  // such as "Ошибок: 0, предупреждений: 1."
  for (const auto& line : bank_case.report_lines)
    EXPECT_TRUE(run.HasLine(line)) << line << "\n---\n" << run.out;
  ExpectNoControls(run.out);
}

// CaseName turns every character of a name that is not a letter or digit into an underscore, so
// "utf-16 le" becomes utf_16_le. Names within one table must still differ after that, because
// GoogleTest refuses duplicates; the prefix keeps the two tables apart.
INSTANTIATE_TEST_SUITE_P(Banks, BankTable, ::testing::ValuesIn(Cases()), CaseName<BankCase>);
INSTANTIATE_TEST_SUITE_P(ReportRules, BankTable, ::testing::ValuesIn(bank_testing::ReportRuleCases()),
                         CaseName<BankCase>);

class CheckTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

// Calls CheckBank directly rather than through the tool, to see the structure of the report
// instead of its printed form.
TEST_F(CheckTest, ShowsEachQuestionAsThePupilSeesIt) {
  WriteBytes("Chapter1.txt", Bank(SoundBank()));
  bank::Report report = bank::CheckBank("Chapter1.txt", "Chapter1.txt");
  // ASSERT rather than EXPECT: with fewer questions, the access to questions[1] below would run
  // past the end.
  ASSERT_EQ(report.questions.size(), 5U);
  EXPECT_TRUE(report.findings.empty());
  const auto& second = report.questions[1];
  EXPECT_EQ(second.number, 2);
  ASSERT_EQ(second.question_lines.size(), 1U);
  EXPECT_EQ(second.question_lines[0].number, 8);
  ASSERT_EQ(second.variant_lines.size(), 4U);  // three variants and the empty line that ends the block
  EXPECT_EQ(second.variant_lines.back().text, "");
  EXPECT_EQ(second.correct_line, 9);
}

TEST_F(CheckTest, TheSampleBankIsSound) {
  // QUIZ_DATA_DIR has to be a string literal set by the build, since it is joined to the file name
  // at compile time. This test reads the bank in that folder, not one written here.
  auto run = RunTool({"check", QUIZ_DATA_DIR "/Chapter1.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(run.HasLine("Банк вопросов: " QUIZ_DATA_DIR "/Chapter1.txt"));
}

TEST_F(CheckTest, FindsTheBankAsTheQuizDoesWithoutRegardToCase) {
  // The tool is given no name and looks for Chapter1.txt, so on a file system that tells letter
  // cases apart the check succeeds only if the lookup itself ignores case.
  WriteBytes("CHAPTER1.TXT", Bank(SoundBank()));
  EXPECT_EQ(RunTool({"check"}).exit_code, 0);
}

// The quiz's own English message, with what happened told in Russian around it.
TEST_F(CheckTest, FileErrorsAreToldInRussianAroundTheQuizsMessage) {
  // This folder exists but stays empty, while "Урок 8" is never made: the first must give the
  // message for a missing file, the second the one for a missing folder.
  mkdir("Урок 7", 0755);
  struct FileErrorCase {
    std::vector<std::string> args;
    std::string err;
  };
  for (const auto& [args, err] : std::vector<FileErrorCase>{
           {{"check"}, "quiz-bank: Файла «Chapter1.txt» нет (File not found.)\n"},
           {{"check", "Урок 7/Chapter1.txt"},
            "quiz-bank: Файла «Урок 7/Chapter1.txt» нет (File not found.)\n"},
           {{"check", "Урок 8/Chapter1.txt"}, "quiz-bank: Папки «Урок 8» нет (Invalid filename.)\n"},
           {{"check", "."}, "quiz-bank: «.» — это папка, а не файл (File access denied.)\n"},
           {{"check", "--title"}, "quiz-bank: Файла «Имя.txt» нет (File not found.)\n"},
           {{"import", "Урок 8/bank.txt"}, "quiz-bank: Папки «Урок 8» нет (Invalid filename.)\n"},
       }) {
    auto run = RunTool(args);
    EXPECT_EQ(run.exit_code, 2) << args.back();
    EXPECT_EQ(run.out, "");
    // Compared as a whole, line end included, unlike the report lines of the tables: nothing may
    // be printed before or after the message.
    EXPECT_EQ(run.err, err);
  }
}

TEST_F(CheckTest, AdvisesImportingIntoTheQuizsFileBesideIt) {
  mkdir("desk", 0755);
  struct AdviceCase {
    std::string file;
    std::string advice;
  };
  // A file in the current folder needs no target in the advice. One in another folder gets
  // Chapter1.txt beside it as the target, and a path with a blank is quoted so that a shell takes
  // it as one argument.
  for (const auto& [file, advice] : std::vector<AdviceCase>{
           {"Chapter1.txt", "quiz-bank import Chapter1.txt"},
           {"bank-utf8.txt", "quiz-bank import bank-utf8.txt"},
           {"desk/my bank.txt", "quiz-bank import 'desk/my bank.txt' desk/Chapter1.txt"},
       }) {
    WriteBytes(file, Utf8(SoundBank()));
    auto run = RunTool({"check", file});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.HasLine("  строка 1: Файл записан в кодировке UTF-8")) << run.out;
    // The advice stands at the end of a longer line, where HasLine cannot see it. The line feed in
    // the searched text pins that end, so an unexpected target after "bank-utf8.txt" would fail.
    EXPECT_TRUE(run.out.find("Преобразуйте файл командой: " + advice + "\n") != std::string::npos) << run.out;
  }
}

using TitleCase = BankCase;

// Kept apart from BankTable because its cases are written to the title file and checked with
// --title; the case type is the same, so CaseName and PrintTo serve both.
class TitleTable : public ::testing::TestWithParam<TitleCase> {
 protected:
  TempFolder folder_;
};

TEST_P(TitleTable, ReportAndExitCode) {
  const TitleCase& title_case = GetParam();
  // The constant holds Windows-1251 bytes, so HostName supplies the name under which the file is
  // created.
  WriteBytes(testing_support::HostName(files::kTitleName), title_case.bytes);
  auto run = RunTool({"check", "--title"});
  EXPECT_EQ(run.exit_code, title_case.exit_code) << run.out;
  for (const auto& line : title_case.report_lines)
    EXPECT_TRUE(run.HasLine(line)) << line << "\n---\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TitleTable,
    ::testing::Values(
        TitleCase{"sound",
                  Bank({"", "Проверь себя", "не читается"}),
                  0,
                  {"Файл заголовка: Имя.txt", "Заголовок окна приветствия:", "     2 | Проверь себя",
                   "Ошибок: 0, предупреждений: 0. Файл готов к уроку."}},
        TitleCase{"blanks first",
                  Bank({"", "   ", "Проверь себя"}),
                  0,
                  {"     2 |    ", "  строка 2: Заголовок состоит из одних пробелов"}},
        TitleCase{
            "empty",
            "",
            1,
            {"  В файле нет ни одной непустой строки: окно приветствия покажет вместо заголовка заглушку "
             "«проегононголмпгнг». Напишите заголовок в первой строке."}},
        TitleCase{"empty lines only", "\r\n\r\n", 1, {"  В файле нет ни одной непустой строки"}},
        TitleCase{
            "utf-8",
            "Проверь себя\n",
            1,
            {"Заголовок не показан: тест прочтёт этот файл неверно.",
             "  строка 1: Файл записан в кодировке UTF-8, а тест читает только Windows-1251: вместо "
             "русских букв ученик увидит непонятные символы. Преобразуйте файл командой: quiz-bank import "
             "--title Имя.txt"}}),
    CaseName<TitleCase>);
INSTANTIATE_TEST_SUITE_P(TitleRules, TitleTable, ::testing::ValuesIn(bank_testing::TitleRuleCases()),
                         CaseName<TitleCase>);

TEST_F(CheckTest, ATitleFileIsKnownByItsName) {
  WriteBytes(testing_support::HostName(files::kTitleName), Bank({"Проверь себя"}));
  // No --title here: the name alone must select the title rules. It differs from the written
  // file's name in Cyrillic as well as Latin letters, so both have to be matched without regard to
  // case, while the report repeats the name as typed.
  auto run = RunTool({"check", "имя.TXT"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(run.HasLine("Файл заголовка: имя.TXT"));
}

TEST(CommandLine, WrongWordsGetTheUsage) {
  // In turn: no command, an unknown one, too many files for check, an unknown option, no file for
  // import, and too many files for import.
  for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                {"verify"},
                                                                {"check", "a", "b"},
                                                                {"check", "--bogus"},
                                                                {"import"},
                                                                {"import", "a", "b", "c"}}) {
    auto run = RunTool(args);
    EXPECT_EQ(run.exit_code, 2);
    // An unreadable file gives exit code 2 as well, so it is the usage line that shows the words
    // were rejected.
    EXPECT_TRUE(run.HasLine("Использование:"));
  }
  // Help that was asked for is a success, unlike the usage shown after wrong words.
  EXPECT_EQ(RunTool({"--help"}).exit_code, 0);
  EXPECT_TRUE(RunTool({"--version"}).HasLine("quiz-bank " QUIZ_VERSION));
}

// What is not an ordinary file is refused at once with a message that says
// so, and nothing larger than the stated size is read: /dev/zero once grew
// until the memory ran out, and a FIFO was waited on for ever.
TEST(SpecialFileTest, CheckAndImportReadOnlyOrdinaryFilesOfBoundedSize) {
  TempFolder folder;
  // Nothing ever opens the other end, so an ordinary blocking open of the pipe for reading would
  // hang the test instead of failing it.
  ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
  {
    // The block closes the stream before the tool runs, so the byte is in the file by then.
    std::ofstream big("big.txt", std::ios::binary);
    // Seeking to offset kMostBytesRead and writing one byte there makes the file exactly one byte
    // longer than the limit, without writing the bytes before it.
    big.seekp(static_cast<std::streamoff>(bank::kMostBytesRead));
    big.put('x');
  }
  struct Case {
    std::string file;
    std::string said;
  };
  const std::string not_a_file = "— не обычный файл, а устройство или канал; читаются только обычные файлы";
  const Case cases[] = {
      {"/dev/zero", "«/dev/zero» " + not_a_file},
      {"pipe.txt", "«pipe.txt» " + not_a_file},
      {"big.txt", "Файл «big.txt» больше 16 МБ: ни банк вопросов, ни журнал таким не бывают; он не прочитан"},
  };
  for (const auto& c : cases) {
    for (const char* command : {"check", "import"}) {
      SCOPED_TRACE(std::string(command) + " " + c.file);
      auto run = RunTool({command, c.file, "out.txt"});
      // The run above passes a target, which import accepts but check rejects with the usage, as
      // it takes one file at most; so check is run again with the file alone and that result
      // replaces the first.
      if (std::string_view(command) == "check") run = RunTool({command, c.file});
      EXPECT_EQ(run.exit_code, 2);
      // The exit code would be 2 for wrong words too; the text proves that the file was refused
      // for what it is.
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
  }
  // A refused import must not leave a target behind, not even an empty one.
  EXPECT_FALSE(testing_support::FileExists("out.txt"));
}

}  // namespace
