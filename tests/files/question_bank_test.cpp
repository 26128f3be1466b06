/*
 * Checks which lines of a question bank reach the receiver, and as what, under the rule for the
 * first question and the rule for a question of a given number. Most tests join their lines into a
 * bank, scan it through a memory host and compare what the recording receiver noted. The last
 * three leave the memory host out, so the scan meets a real file in a fresh folder: one held while
 * its lines are routed, one missing, and one that must be free again afterwards.
 */
#include "files/question_bank.h"

#include <vector>

#include <gtest/gtest.h>

#include "files/memory_host.h"
#include "files/text_file.h"
#include "tests/support/recording.h"
#include "tests/support/temp_folder.h"

namespace {

using files::Route;
using testing_support::Lines;
using testing_support::T;
using testing_support::TempFolder;
using testing_support::WriteBytes;

using Extract = testing_support::RecordingReceiver;

// What the test run asks to follow every question line.
const std::string kLogLine = "sum1= 5";

// Each line gets its CR LF, the last one too, so no lines give an empty bank, while a single empty
// line gives the two bytes of a line end.
std::string Join(const Lines& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The rules' cases read the bank from memory, as the fuzz target does; the
// tests of the bank as a file below read it from disk.
files::MemoryHost BankInMemory(const std::string& bytes) {
  files::MemoryHost host;
  host.files.emplace(files::kBankName, bytes);
  return host;
}

Extract First(const Lines& bank) {
  files::MemoryHost host = BankInMemory(Join(bank));
  Extract extract;
  files::ExtractFirstQuestion(extract, host);
  return extract;
}

Extract Numbered(int k, const Lines& bank) {
  files::MemoryHost host = BankInMemory(Join(bank));
  Extract extract;
  files::ExtractNumberedQuestion(k, kLogLine, extract, host);
  return extract;
}

class QuestionBankTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

// The example test picks these lines by position: 0 is the first question, 1 to 3 its variants
// with the empty line that ends them, 4 the second question, 5 to 7 likewise. A line put in
// between would shift them.
const Lines kExampleBank = {
    T("1. Какое устройство служит для ввода текста? Выберите ответ:"),
    T("а) монитор"),
    T("б) клавиатура"),
    "",
    T("2. Сколько бит в одном байте:"),
    T("а) 8"),
    T("б) 16"),
    "",
    "3. ...",
};

TEST_F(QuestionBankTest, ExampleBankByBothRules) {
  Extract first = First(kExampleBank);
  EXPECT_EQ(first.questions, Lines(kExampleBank.begin(), kExampleBank.begin() + 1));
  EXPECT_EQ(first.variants, Lines(kExampleBank.begin() + 1, kExampleBank.begin() + 4));
  EXPECT_TRUE(first.log.empty());

  Extract second = Numbered(2, kExampleBank);
  EXPECT_EQ(second.all, (Lines{"Q:" + kExampleBank[4], "L:sum1= 5", "V:" + kExampleBank[5],
                               "V:" + kExampleBank[6], "V:"}));
}

// Lines are questions up to and including the first that ends in a colon, then variants up to and
// including the first empty line, where the scan stops. An empty line met before any colon is
// itself a question line and ends the scan.
TEST_F(QuestionBankTest, FirstQuestionRule) {
  struct Case {
    const char* what;
    Lines bank;
    Lines questions;
    Lines variants;
  };
  // In the row with b: among the variants, that later colon line goes to neither list, and d lies
  // past the empty line that ends the scan.
  const Case cases[] = {
      {"empty bank", {}, {}, {}},
      {"first line empty", {"", "x:", "a"}, {""}, {}},
      {"no colon before the empty line", {"q1", "q2", "", "x:"}, {"q1", "q2", ""}, {}},
      {"colon line then empty line", {"q:", "", "more"}, {"q:"}, {""}},
      {"second colon line among the variants", {"q:", "a", "b:", "c", "", "d"}, {"q:"}, {"a", "c", ""}},
      {"no empty line anywhere", {"q", "q:", "a", "b"}, {"q", "q:"}, {"a", "b"}},
      {"':' alone is a colon line", {":", "a", ""}, {":"}, {"a", ""}},
      {"blanks are neither empty nor colon", {"q:", "   ", "a", ""}, {"q:"}, {"   ", "a", ""}},
      {"a blank after the colon hides it", {"q: ", "a", ""}, {"q: ", "a", ""}, {}},
  };
  for (const auto& c : cases) {
    Extract extract = First(c.bank);
    EXPECT_EQ(extract.questions, c.questions) << c.what;
    EXPECT_EQ(extract.variants, c.variants) << c.what;
    EXPECT_TRUE(extract.log.empty()) << c.what;
  }
}

// The line may start with spaces but not with a tab; then the digits of k must stand with a dot
// right after them, so 22. and 02. do not match 2. The rows for 0 and 100 fail although the line
// has these very digits, while 99 still matches.
TEST(NumberPrefix, WhichLinesBeginTheBlock) {
  struct Case {
    int k;
    std::string line;
    bool begins;
  };
  const Case cases[] = {
      {2, T("2. Текст"), true},   {2, T("   2. Текст"), true}, {2, "2.", true},
      {2, T("2 . Текст"), false}, {2, T("2) Текст"), false},   {2, T("02. Текст"), false},
      {2, T("22. Текст"), false}, {2, T("\t2. Текст"), false}, {2, "", false},
      {2, "   ", false},          {10, T("10. Текст"), true},  {10, T("1. Текст"), false},
      {1, T("10. Текст"), false}, {99, "99.", true},           {100, T("100. Текст"), false},
      {0, T("0. Текст"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(files::HasNumberPrefix(c.line, c.k), c.begins) << c.k << " " << c.line;
}

// The block runs from the first line with the number to the next empty line or the end of the
// bank; another numbered line, as 3. r in block 2, does not end it. A line whose second character
// is a closing bracket is a variant, other non-empty lines are questions. The empty line goes the
// way of the line before it.
TEST_F(QuestionBankTest, NumberedQuestionRule) {
  struct Case {
    const char* what;
    int k;
    Lines bank;
    Lines routed;
  };
  const Case cases[] = {
      {"empty bank", 2, {}, {}},
      {"k beyond the last question", 6, kExampleBank, {}},
      {"three-digit k", 100, {"100. q", "a) x", ""}, {}},
      {"only the first of two blocks",
       2,
       {"2. a", "", "2. b", ""},
       {"Q:2. a", "L:sum1= 5", "Q:", "L:sum1= 5"}},
      {"no empty line before the next question",
       2,
       {"2. q", "а) x", "3. r", "б) y", "", "z"},
       {"Q:2. q", "L:sum1= 5", "V:а) x", "Q:3. r", "L:sum1= 5", "V:б) y", "V:"}},
      {"one-character line and the empty line after it",
       3,
       {"3. q", "x", ""},
       {"Q:3. q", "L:sum1= 5", "Q:x", "L:sum1= 5", "Q:", "L:sum1= 5"}},
      {"blanks inside the block",
       3,
       {"3. q", "   ", " ", ""},
       {"Q:3. q", "L:sum1= 5", "Q:   ", "L:sum1= 5", "Q: ", "L:sum1= 5", "Q:", "L:sum1= 5"}},
      {"indented variant",
       3,
       {"3. q", " a) x", ""},
       {"Q:3. q", "L:sum1= 5", "Q: a) x", "L:sum1= 5", "Q:", "L:sum1= 5"}},
      {"lines before the block route nowhere",
       2,
       {"q:", "a)", "", "2. q", "a) x"},
       {"Q:2. q", "L:sum1= 5", "V:a) x"}},
  };
  for (const auto& c : cases) {
    Lines bank;
    // The rows are written in UTF-8, where a Cyrillic letter takes two bytes. Unconverted, it
    // would push the bracket off the second place and the variant would no longer be known as one.
    for (const auto& line : c.bank) bank.push_back(cp1251::FromUtf8(line));
    Lines routed;
    for (const auto& line : c.routed) routed.push_back(cp1251::FromUtf8(line));
    Extract extract = Numbered(c.k, bank);
    EXPECT_EQ(extract.all, routed) << c.what;
    EXPECT_EQ(extract.log.size(), extract.questions.size()) << c.what;
  }
}

TEST_F(QuestionBankTest, ABankWithoutLineEndsOrWithAMarkStopsWhereTheFileDoes) {
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows, and b is one.
  files::MemoryHost host = BankInMemory(
      "q:\r\na\r\n\x1A"
      "b\r\n");
  Extract extract;
  files::ExtractFirstQuestion(extract, host);
  // The mark opens the third line and ends the file there. No empty line came before it, so the
  // variants end without one.
  EXPECT_EQ(extract.variants, Lines{"a"});
}

TEST_F(QuestionBankTest, EachLineIsRoutedWhileTheScanStillHoldsTheBank) {
  WriteBytes("Chapter1.txt", Join({"q:", "a", "", "tail"}));
  struct Probing : Extract {
    // Stays -1 if no question line arrives, which the check for 32 then catches.
    int code_at_first_line = -1;
    void QuestionLine(const std::string& line) override {
      Extract::QuestionLine(line);
      files::TextFile writer;
      writer.Bind(files::kBankName);
      writer.OpenForWriting();
      code_at_first_line = files::PendingFailure();
      // Raising the failure also clears it, so a later check in the scan does not meet it and the
      // variants still arrive.
      EXPECT_THROW(files::IOCheck(), files::FileError);
    }
  } extract;
  files::ExtractFirstQuestion(extract);
  EXPECT_EQ(extract.code_at_first_line, 32);  // the bank is open for reading
  EXPECT_EQ(extract.all, (Lines{"Q:q:", "V:a", "V:"}));
}

TEST_F(QuestionBankTest, AMissingBankRaisesFileNotFoundAndRoutesNothing) {
  Extract extract;
  try {
    files::ExtractNumberedQuestion(2, kLogLine, extract);
    FAIL() << "no file error";
  } catch (const files::FileError& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
  EXPECT_TRUE(extract.all.empty());
}

TEST_F(QuestionBankTest, TheBankIsFreeAfterEachScan) {
  WriteBytes("Chapter1.txt", Join(kExampleBank));
  Extract extract;
  files::ExtractNumberedQuestion(2, kLogLine, extract);
  files::TextFile writer;
  writer.Bind(files::kBankName);
  // An open for writing is refused with 32 while a reader holds the file, so this fails if the
  // scan kept the bank open.
  writer.OpenForWriting();
  EXPECT_NO_THROW(files::IOCheck());
}

}  // namespace
