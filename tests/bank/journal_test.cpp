// quiz-bank journal and quiz-bank results over real folders, and the reader
// of the journal's CSV they rest on.
#include <filesystem>

#include <gtest/gtest.h>

#include "bank/csv_table.h"
#include "bank_files.h"
#include "files/journal_file.h"
#include "tests/support/journal_header.h"
#include "tests/support/temp_folder.h"

namespace {

using bank::CsvRow;
using bank::ParseCsv;
using bank_testing::RunTool;
using testing_support::FileExists;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

namespace fs = std::filesystem;

// Ends with its own line end, so rows are appended to it directly and "Папка;" put before it gives
// the summary's header. It is UTF-8 and goes through W wherever Windows-1251 bytes are meant.
const std::string kHeader = testing_support::JournalHeaderUtf8();

// UTF-8 text as the Windows-1251 bytes of a file.
std::string W(const std::string& utf8) { return cp1251::FromUtf8(utf8); }

TEST(ParseCsv, RowsOfTheJournalsDialect) {
  struct Case {
    std::string text;
    // The rows read before the broken one; the broken row and whatever follows it are absent.
    std::vector<CsvRow> rows;
    std::size_t broken_line;
  };
  const Case cases[] = {
      {"a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}, 0},
      {"\"x;y\";\"a \"\"b\"\"\";\"\"\"\"\r\n", {{"x;y", "a \"b\"", "\""}}, 0},
      {" a ; b \r\n", {{" a ", " b "}}, 0},
      {";;\r\n", {{"", "", ""}}, 0},
      {"a\nb", {{"a"}, {"b"}}, 0},
      {"a\r\n\r\n\r\nb\r\n", {{"a"}, {"b"}}, 0},
      {"", {}, 0},
      {"a;b\r\nc\"d;e\r\nf\r\n", {{"a", "b"}}, 2},
      {"a\r\n\"b\"c\r\n", {{"a"}}, 2},
      {"a\r\n\r\n\"b;c\r\nd\r\n", {{"a"}}, 3},
      {"\"a\r\nb\";c\r\nd\r\n", {{"a\r\nb", "c"}, {"d"}}, 0},
      {"a\rb\"c\r", {{"a"}}, 2},
      {"a\r\r\"b\r", {{"a"}}, 3},
  };
  for (const auto& c : cases) {
    bank::CsvTable table = ParseCsv(c.text);
    EXPECT_EQ(table.rows, c.rows) << c.text;
    EXPECT_EQ(table.broken_line, c.broken_line) << c.text;
  }
}

TEST(ParseCsv, ReadsBackWhatTheQuizWrites) {
  // The fields hold what quoting has to protect, quotes and a semicolon, and a leading space that
  // must survive.
  const CsvRow row = {W("17.12.2026"), W("09:05"), W("Пётр \"Петя\"; Иванов"), W(" 7б"), "4", "80", "4",
                      W("гав9в")};
  // files::CsvRow is the writing function, while the unqualified CsvRow is the reader's row type.
  // The row is written twice so that a quote left open in the first copy would spoil the second.
  bank::CsvTable table = ParseCsv(files::CsvRow(row) + "\r\n" + files::CsvRow(row) + "\r\n");
  EXPECT_EQ(table.rows, (std::vector<CsvRow>{row, row}));
  EXPECT_EQ(table.broken_line, 0u);
}

class JournalCommandTest : public ::testing::Test {
 protected:
  // The relative names in the tests resolve inside this folder, so each test starts with an empty
  // current directory.
  TempFolder folder_;
};

TEST_F(JournalCommandTest, StartsAnEmptyJournalInTheFolder) {
  struct Case {
    std::vector<std::string> args;
    std::string made;
    std::string said;
  };
  // The folder argument is tidied in the message: "." adds nothing to the name, and a trailing
  // slash is not doubled.
  const Case cases[] = {
      {{"journal"}, "Журнал.csv", "Начат журнал Журнал.csv."},
      {{"journal", "."}, "Журнал.csv", "Начат журнал Журнал.csv."},
      {{"journal", "класс 7б/"}, "класс 7б/Журнал.csv", "Начат журнал класс 7б/Журнал.csv."},
  };
  for (const auto& c : cases) {
    // Each case starts without a journal. The first case leaves Журнал.csv behind, and the second
    // would otherwise be told that the journal is already there.
    fs::remove_all(folder_.Path() + "/класс 7б");
    fs::remove("Журнал.csv");
    fs::create_directory("класс 7б");
    auto run = RunTool(c.args);
    EXPECT_EQ(run.exit_code, 0) << c.made;
    EXPECT_TRUE(run.HasLine(c.said)) << run.out;
    ASSERT_TRUE(FileExists(c.made));
    // A new journal has no header yet, just zero bytes; the results command must therefore accept
    // an empty file, as pc3 below shows.
    EXPECT_EQ(ReadBytes(c.made), "");
  }
}

TEST_F(JournalCommandTest, LeavesAJournalThatIsThere) {
  for (std::string name : {"Журнал.csv", "журнал.CSV"}) {
    WriteBytes(name, W(kHeader));
    auto run = RunTool({"journal"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.HasLine("Журнал Журнал.csv уже есть; он оставлен как был.")) << run.out;
    EXPECT_EQ(ReadBytes(name), W(kHeader));
    // One entry in the folder proves that no second journal was made beside the one spelled in
    // other letters.
    auto entries = fs::directory_iterator(".");
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1) << name;
    // The next round must find only its own spelling, or the count of entries would be 2.
    fs::remove(name);
  }
}

TEST_F(JournalCommandTest, FailuresAndWrongCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // The first case is a folder that does not exist; the others are wrong command lines, answered
  // with the usage text. An -o without a file name after it is one of these.
  const Case cases[] = {
      {{"journal", "нет такой"}, "quiz-bank: нет такой/Журнал.csv: Invalid filename."},
      {{"journal", "a", "b"}, "Журнал класса:"},
      {{"journal", "--force"}, "Журнал класса:"},
      {{"results"}, "Журнал класса:"},
      {{"results", "a", "-o"}, "Журнал класса:"},
  };
  for (const auto& c : cases) {
    auto run = RunTool(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.said;
    EXPECT_TRUE(run.HasLine(c.said)) << run.err;
  }
  EXPECT_FALSE(FileExists("Итоги.csv"));
}

// A lab of three computers, each lesson folder copied in under its name.
class ResultsCommandTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the computers' folders are made inside
  // folder_ and not in the directory the tests were started from.
  ResultsCommandTest() {
    for (const char* computer : {"pc1", "pc2", "pc3"}) fs::create_directory(computer);
    WriteBytes("pc1/Журнал.csv", W(kHeader + "17.12.2026;09:05;Иванов Пётр;7б;4;80;4;гавав\r\n"
                                             "17.12.2026;09:20;Сидорова Анна;7б;5;100;5;габав\r\n"));
    // The name holds the separator, so it has to be quoted here and again in the summary.
    WriteBytes("pc2/Журнал.csv", W(kHeader + "17.12.2026;09:07;\"Петров; Иван\";7б;0;0;2;99999\r\n"));
    WriteBytes("pc3/Журнал.csv", "");
  }
  TempFolder folder_;
};

TEST_F(ResultsCommandTest, GathersTheJournalsIntoOneTable) {
  // The trailing slash of pc2/ must not reach the summary's first column, and rows follow the
  // order of the arguments.
  auto run = RunTool({"results", "pc1", "pc2/", "pc3"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadBytes("Итоги.csv"), W("Папка;" + kHeader +
                                      "pc1;17.12.2026;09:05;Иванов Пётр;7б;4;80;4;гавав\r\n"
                                      "pc1;17.12.2026;09:20;Сидорова Анна;7б;5;100;5;габав\r\n"
                                      "pc2;17.12.2026;09:07;\"Петров; Иван\";7б;0;0;2;99999\r\n"));
  // Columns are padded by characters, not bytes, to the widest cell plus two blanks: "Сидорова
  // Анна" has 13 letters, so "Ученик" is followed by 9 blanks. Quotes needed in the file are not
  // shown here. The empty journal of pc3 counts as read, hence 3 из 3.
  EXPECT_EQ(
      run.out,
      "Папка  Дата        Время  Ученик         Класс  Верных  Процент  Оценка  Ответы\n"
      "pc1    17.12.2026  09:05  Иванов Пётр    7б     4       80       4       гавав\n"
      "pc1    17.12.2026  09:20  Сидорова Анна  7б     5       100      5       габав\n"
      "pc2    17.12.2026  09:07  Петров; Иван   7б     0       0        2       99999\n"
      "\n"
      "Строк: 3, журналов: 3 из 3. Таблица записана в Итоги.csv (Windows-1251, строки кончаются CR LF).\n");
}

// A journal written before formulas were made text, or edited by hand, still
// gives a summary in which they are text.
TEST_F(ResultsCommandTest, AFormulaInAJournalIsTextInTheSummary) {
  // One field for each leading character that starts a formula: =, +, - and @. The last field
  // already begins with an apostrophe and must not get a second one.
  WriteBytes("pc3/Журнал.csv", W(kHeader + "17.12.2026;09:09;\"=HYPERLINK(\"\"http://x.example/\"\")\";"
                                           "=cmd|' /C calc'!A0;+1;-1;@A1;'=2\r\n"));
  auto run = RunTool({"results", "pc3"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadBytes("Итоги.csv"), W("Папка;" + kHeader +
                                      "pc3;17.12.2026;09:09;\"'=HYPERLINK(\"\"http://x.example/\"\")\";"
                                      "'=cmd|' /C calc'!A0;'+1;'-1;'@A1;'=2\r\n"));
}

// Each line that is not a whole row of the journal is named with its folder,
// line and what is wrong, and left out of the summary; the rest is taken.
TEST_F(ResultsCommandTest, EveryLineThatIsNoWholeRowIsNamedAndLeftOut) {
  const std::string row = "17.12.2026;09:05;Иванов Пётр;7б;4;80;4;гавав\r\n";
  const std::string taken = "pc9;" + row;
  struct Case {
    const char* what;
    std::string journal;  // Windows-1251 bytes
    std::string said;     // on the error stream
    std::string summary;  // the rows of Итоги.csv after its header, as UTF-8
  };
  // A bad header costs only itself, and a row with the wrong number of fields only that row, but a
  // 0x1A ends the reading even though a whole row follows. The byte 0x98 is joined on outside W
  // because it is not valid UTF-8 by itself; it becomes a question mark without any message.
  const Case cases[] = {
      {"a wrong header", W("Имя;Класс\r\n" + row),
       "quiz-bank: pc9/Журнал.csv: строка 1: первая строка — не заголовок журнала; не взята.\n", taken},
      {"nine fields", W(kHeader + row + "17.12.2026;09:06;Пётр;Иванов;7б;4;80;4;гавав\r\n"),
       "quiz-bank: pc9/Журнал.csv: строка 3: полей 9, а должно быть 8; строка не взята.\n", taken},
      {"a torn last row", W(kHeader + row + "17.12.2026;09:06;Тор"),
       "quiz-bank: pc9/Журнал.csv: строка 3: строка оборвана (нет конца строки); не взята.\n", taken},
      {"rows after a 0x1A", W(kHeader + row) + "\x1A" + W(row),
       "quiz-bank: pc9/Журнал.csv: строка 3: байт 0x1A (Ctrl+Z): тест считает его концом файла; эта строка и "
       "следующие не взяты.\n",
       taken},
      {"a journal in UTF-8", kHeader + row,
       "quiz-bank: pc9/Журнал.csv: строка 1: журнал записан не в Windows-1251 (похоже на UTF-8); журнал не "
       "взят.\n",
       ""},
      {"a byte Windows-1251 leaves undefined",
       W(kHeader + "17.12.2026;09:05;Ив") + "\x98" + W("ан;7б;4;80;4;гавав\r\n"), "",
       "pc9;17.12.2026;09:05;Ив?ан;7б;4;80;4;гавав\r\n"},
  };
  fs::create_directory("pc9");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("pc9/Журнал.csv", c.journal);
    auto run = RunTool({"results", "pc9"});
    EXPECT_EQ(run.err, c.said);
    // Anything left out gives 1 even when no row was taken, as with the UTF-8 journal; 2 is kept
    // for runs that write nothing.
    EXPECT_EQ(run.exit_code, c.said.empty() ? 0 : 1);
    // Compared in full after each run, so rows left from the case before would show, above all
    // where only the header is expected.
    EXPECT_EQ(ReadBytes("Итоги.csv"), W("Папка;" + kHeader + c.summary));
  }
}

// A pupil's control bytes reach the teacher's terminal as symbols: an ESC
// that would retitle and clear it is shown as ␛.
TEST_F(ResultsCommandTest, ControlBytesAreShownAsSymbols) {
  // The quotes are needed: the escape sequence contains a semicolon, which would otherwise split
  // the name and make nine fields.
  WriteBytes("pc3/Журнал.csv", W(kHeader + "17.12.2026;09:05;\"\x1B]2;x\x07\x1B[2J\";7б;4;80;4;гавав\r\n"));
  auto run = RunTool({"results", "pc3"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
  EXPECT_NE(run.out.find("␛]2;x␇␛[2J"), std::string::npos) << run.out;
}

// The summary never replaces a journal: not one it reads, not any file named
// as a journal is, whatever its letter case.
TEST_F(ResultsCommandTest, TheSummaryIsNeverWrittenOverAJournal) {
  const std::string journal = ReadBytes("pc1/Журнал.csv");
  // A second name for the same file, which comparing paths cannot reveal.
  fs::create_hard_link("pc1/Журнал.csv", "copy.csv");
  // In turn: a journal being read, one in other letters, a journal's name where no file exists
  // yet, and the hard link.
  for (const char* output : {"pc1/Журнал.csv", "pc2/журнал.CSV", "Журнал.csv", "copy.csv"}) {
    SCOPED_TRACE(output);
    auto run = RunTool({"results", "-o", output, "pc1", "pc2"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.HasLine(std::string("quiz-bank: ") + output + ": это журнал класса;")) << run.err;
  }
  EXPECT_EQ(ReadBytes("pc1/Журнал.csv"), journal);
  EXPECT_FALSE(FileExists("Журнал.csv"));
}

TEST_F(ResultsCommandTest, ProblemsAreNamedAndTheRestIsGathered) {
  fs::create_directory("pc4");
  WriteBytes("pc2/Журнал.csv", W(kHeader + "17.12.2026;09:07;Петров Иван;7б;0;0;2;99999\r\n"
                                           "17.12.2026;09:30;Пе\"тров;7б;0;0;2;99999\r\n"));
  // pc4 is a folder without a journal and pc5 no folder at all, which give different messages.
  auto run = RunTool({"results", "--output", "7б.csv", "pc4", "pc2", "pc5"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(
      run.err,
      "quiz-bank: pc4/Журнал.csv: File not found.\n"
      "quiz-bank: pc2/Журнал.csv: строка 3: кавычка не на месте или не закрыта; эта строка и следующие не "
      "взяты.\n"
      "quiz-bank: pc5/Журнал.csv: Invalid filename.\n");
  EXPECT_FALSE(FileExists("Итоги.csv"));
  EXPECT_EQ(ReadBytes("7б.csv"),
            W("Папка;" + kHeader + "pc2;17.12.2026;09:07;Петров Иван;7б;0;0;2;99999\r\n"));
  // pc2 counts as a journal read although its last line was refused.
  EXPECT_TRUE(run.HasLine("Строк: 1, журналов: 1 из 3.")) << run.out;
}

TEST_F(ResultsCommandTest, NothingIsWrittenWithoutAJournalOrWhereTheTableCannotGo) {
  // This fixture makes only pc1 to pc3, so neither folder exists.
  auto none = RunTool({"results", "pc4", "pc5"});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_TRUE(none.HasLine("quiz-bank: ни одного журнала не прочитано. Ничего не записано.")) << none.err;
  EXPECT_FALSE(FileExists("Итоги.csv"));

  auto nowhere = RunTool({"results", "-o", "нет/Итоги.csv", "pc1"});
  EXPECT_EQ(nowhere.exit_code, 2);
  // The table is not shown either when its file cannot be written.
  EXPECT_EQ(nowhere.out, "");
  EXPECT_TRUE(nowhere.HasLine("quiz-bank: Папки «нет» нет (File not found.) Ничего не записано."))
      << nowhere.err;
}

}  // namespace
