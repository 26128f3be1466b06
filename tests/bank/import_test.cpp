#include <sys/stat.h>

#include <gtest/gtest.h>

#include "bank/encoding.h"
#include "bank_files.h"
#include "files/title_and_record.h"
#include "tests/support/temp_folder.h"

namespace {

using bank::Detect;
using bank::Encoding;
using bank::ToWindows1251;
using bank_testing::Bank;
using bank_testing::RunTool;
using bank_testing::SoundBank;
using testing_support::FileExists;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

std::string Utf8(const std::string& cp1251_bytes) { return *cp1251::ToUtf8(cp1251_bytes); }

std::string Utf16(const std::string& utf8, bool little_endian) {
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = *cp1251::NextUtf8(utf8, pos);
    auto put = [&](char32_t unit) {
      char high = static_cast<char>(unit >> 8);
      char low = static_cast<char>(unit & 0xFF);
      out += little_endian ? std::string{low, high} : std::string{high, low};
    };
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
  }
  return out;
}

std::string WithLf(std::string text) {
  std::erase(text, '\r');
  return text;
}

struct DetectCase {
  std::string bytes;
  Encoding encoding;
  long line;
};

TEST(Detect, EachEncoding) {
  std::string bank = Bank(SoundBank());
  for (const auto& [bytes, encoding, line] : std::vector<DetectCase>{
           {bank, Encoding::kWindows1251, 0},
           {"plain ASCII\r\n", Encoding::kWindows1251, 0},
           {"", Encoding::kWindows1251, 0},
           {Utf8(bank), Encoding::kUtf8, 1},
           {"a\nb\n" + Utf8(bank), Encoding::kUtf8, 3},
           {"\xEF\xBB\xBF" + Utf8(bank), Encoding::kUtf8WithMark, 1},
           {Utf16(Utf8(bank), true), Encoding::kUtf16Le, 1},
           {Utf16(Utf8(bank), false), Encoding::kUtf16Be, 1},
           {"a\n" + Utf8(bank) + "\n\xFF", Encoding::kDamagedUtf8, 29},
           {bank + "\x98", Encoding::kWindows1251, 27},
           {std::string("a\n\0", 3), Encoding::kNotText, 2},
           // A capital letter before a guillemet is a UTF-8 sequence by chance.
           {cp1251::FromUtf8("«ЭВМ» и «ПК»: ответ"), Encoding::kWindows1251, 0},
       }) {
    bank::Detection detection = Detect(bytes);
    EXPECT_EQ(detection.encoding, encoding) << Utf8(bytes.substr(0, 20));
    EXPECT_EQ(detection.line, line) << bytes.substr(0, 20);
  }
}

TEST(Convert, LineEndsAsTheQuizReadsThem) {
  EXPECT_EQ(ToWindows1251("a\nb\r\nc\rd\r\r\ne", Encoding::kUtf8).bytes, "a\r\nb\r\ncd\r\ne");
  EXPECT_EQ(ToWindows1251("last\n", Encoding::kUtf8).bytes, "last\r\n");
  EXPECT_EQ(ToWindows1251("\x1A kept", Encoding::kWindows1251).bytes, "\x1A kept");
}

TEST(Convert, UnconvertibleCharactersByLineAndColumn) {
  auto conversion = ToWindows1251("ab\nя😀 −\n\xC0", Encoding::kUtf8);
  ASSERT_EQ(conversion.unconvertible.size(), 3U);
  EXPECT_EQ(conversion.unconvertible[0].line, 2);
  EXPECT_EQ(conversion.unconvertible[0].column, 2);
  EXPECT_EQ(conversion.unconvertible[0].character, U'😀');
  EXPECT_EQ(conversion.unconvertible[1].column, 4);
  EXPECT_EQ(conversion.unconvertible[1].character, U'−');
  EXPECT_EQ(conversion.unconvertible[2].line, 3);
  EXPECT_EQ(conversion.unconvertible[2].character, bank::kUndecodable);
  // A lone surrogate and an odd last byte of UTF-16.
  auto utf16 = ToWindows1251(std::string("\xFF\xFE\x00\xD8"
                                         "a\x00"
                                         "b",
                                         7),
                             Encoding::kUtf16Le);
  ASSERT_EQ(utf16.unconvertible.size(), 2U);
  EXPECT_EQ(utf16.bytes, "a");
}

class ImportTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::string bank_ = Bank(SoundBank());
};

TEST_F(ImportTest, RoundTripsByteForByteFromEachEncoding) {
  struct Source {
    const char* name;
    std::string bytes;
  };
  for (const auto& [name, bytes] : std::vector<Source>{
           {"windows-1251", bank_},
           {"utf-8", Utf8(bank_)},
           {"utf-8 with LF", WithLf(Utf8(bank_))},
           {"utf-8 with mark", "\xEF\xBB\xBF" + Utf8(bank_)},
           {"windows-1251 with LF", WithLf(bank_)},
           {"utf-16 le", Utf16(Utf8(bank_), true)},
           {"utf-16 be", Utf16(Utf8(bank_), false)},
       }) {
    WriteBytes("in.txt", bytes);
    auto run = RunTool({"import", "in.txt"});
    EXPECT_EQ(run.exit_code, 0) << name << "\n" << run.out << run.err;
    EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_) << name;
    EXPECT_TRUE(run.HasLine("Прочитан in.txt (")) << name;
    EXPECT_TRUE(run.HasLine("Ошибок: 0, предупреждений: 0. Файл готов к уроку.")) << name;
  }
}

TEST_F(ImportTest, TheSampleBankRoundTrips) {
  std::string sample = ReadBytes(QUIZ_DATA_DIR "/Chapter1.txt");
  WriteBytes("in.txt", Utf16(Utf8(sample), true));
  EXPECT_EQ(RunTool({"import", "in.txt", "out.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes("out.txt"), sample);
}

TEST_F(ImportTest, InPlace) {
  WriteBytes("Chapter1.txt", Utf8(bank_));
  EXPECT_EQ(RunTool({"import", "Chapter1.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_);
}

TEST_F(ImportTest, AnUnconvertibleCharacterWritesNothing) {
  WriteBytes("Chapter1.txt", "old bank");
  WriteBytes("in.txt", "1. Вопрос:\nа) −1\nб) 😀\n");
  auto run = RunTool({"import", "in.txt"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err,
            "quiz-bank: in.txt: строка 2, столбец 4: знака «−» (U+2212) нет в Windows-1251. Замените его.\n"
            "quiz-bank: in.txt: строка 3, столбец 4: знака «😀» (U+1F600) нет в Windows-1251. Замените его.\n"
            "quiz-bank: ничего не записано.\n");
  EXPECT_EQ(ReadBytes("Chapter1.txt"), "old bank");
  EXPECT_FALSE(RunTool({"import", "in.txt", "new.txt"}).exit_code == 0);
  EXPECT_FALSE(FileExists("new.txt"));
}

TEST_F(ImportTest, DamagedInputWritesNothing) {
  WriteBytes("in.txt", Utf8(bank_) + "б) \xD0\n");
  auto run = RunTool({"import", "in.txt"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.HasLine(
      "quiz-bank: in.txt: строка 27, столбец 4: испорченный знак: байты не складываются в знак UTF-8."));
  WriteBytes("in.txt", std::string("1.\0", 3));
  EXPECT_EQ(RunTool({"import", "in.txt"}).exit_code, 2);
  EXPECT_FALSE(FileExists("Chapter1.txt"));
}

TEST_F(ImportTest, ReportsTheProblemsOfWhatItWrote) {
  WriteBytes("in.txt", "1. Вопрос: \nа) да\n\n");
  auto run = RunTool({"import", "in.txt"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.HasLine("  строка 1: Строка кончается двоеточием с пробелом после него"));
  EXPECT_TRUE(run.HasLine("  Вопроса 2 нет"));
}

TEST_F(ImportTest, ReplacesTheFileTheQuizWouldRead) {
  WriteBytes("chapter1.TXT", "old");
  WriteBytes("in.txt", Utf8(bank_));
  EXPECT_EQ(RunTool({"import", "in.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes("chapter1.TXT"), bank_);
  EXPECT_FALSE(FileExists("Chapter1.txt"));
}

TEST_F(ImportTest, KeepsPermissionsAndRefusesAReadOnlyBank) {
  WriteBytes("in.txt", Utf8(bank_));
  WriteBytes("Chapter1.txt", "old");
  chmod("Chapter1.txt", 0640);
  EXPECT_EQ(RunTool({"import", "in.txt"}).exit_code, 0);
  struct stat info {};
  stat("Chapter1.txt", &info);
  EXPECT_EQ(info.st_mode & 0777, 0640U);

  chmod("Chapter1.txt", 0444);
  auto run = RunTool({"import", "in.txt"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "quiz-bank: Chapter1.txt: File access denied. Ничего не записано.\n");
  EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_);
}

TEST_F(ImportTest, AFailedWriteLeavesTheOldFileWhole) {
  WriteBytes("in.txt", Utf8(bank_));
  mkdir("sub", 0755);
  WriteBytes("sub/Chapter1.txt", "old");
  chmod("sub", 0555);  // the new file cannot be made beside the old one
  auto run = RunTool({"import", "in.txt", "sub/Chapter1.txt"});
  chmod("sub", 0755);
  if (geteuid() != 0) {  // root writes into any folder
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(ReadBytes("sub/Chapter1.txt"), "old");
  }
  EXPECT_EQ(RunTool({"import", "in.txt", "no-folder/Chapter1.txt"}).exit_code, 2);
}

TEST_F(ImportTest, AMissingInputGetsTheQuizsOwnMessage) {
  auto run = RunTool({"import", "missing.txt"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "quiz-bank: missing.txt: File not found.\n");
}

TEST_F(ImportTest, TitleFile) {
  std::string title = testing_support::HostName(files::kTitleName);
  WriteBytes("in.txt", "Проверь себя\n");
  auto run = RunTool({"import", "--title", "in.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(ReadBytes(title), cp1251::FromUtf8("Проверь себя") + "\r\n");
  EXPECT_TRUE(run.HasLine("Файл заголовка: Имя.txt"));
  // A file named as the title file is taken for one, and so is its output.
  mkdir("desk", 0755);
  WriteBytes("desk/" + title, "\xEF\xBB\xBFКонтрольная\n");
  run = RunTool({"import", "desk/" + title});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(ReadBytes(title), cp1251::FromUtf8("Контрольная") + "\r\n");
  EXPECT_FALSE(FileExists("Chapter1.txt"));
}

}  // namespace
