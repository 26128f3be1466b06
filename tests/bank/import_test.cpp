/*
 * Checks how question banks and quiz titles in several encodings become Windows-1251 text with CR
 * LF line ends, and what is left on disk when an import is refused or breaks off. The first tests
 * hand strings to Detect and ToWindows1251. The later ones put files in the current folder, run
 * the import command and compare its exit code, its messages and the bytes of the files
 * afterwards. Disk trouble is staged by calling bank::ImportBank with a Disk that passes calls on
 * to the system's disk except where a test interferes. The Windows-1251 bank is the reference: the
 * other sources are made from it and the results compared with it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "bank/disk.h"
#include "bank/encoding.h"
#include "bank/import.h"
#include "bank_files.h"
#include "files/title_and_record.h"
#include "report_cases.h"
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

// The result is dereferenced unchecked, so the argument must be text that cp1251::ToUtf8 can
// convert.
std::string Utf8(const std::string& cp1251_bytes) { return *cp1251::ToUtf8(cp1251_bytes); }

// Starts with the byte order mark, then writes each character of the UTF-8 input as one or two
// 16-bit units. The input must be valid UTF-8, because the result of NextUtf8 is dereferenced
// unchecked.
std::string Utf16(const std::string& utf8, bool little_endian) {
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // NextUtf8 also moves pos past the character it read; nothing else advances the loop.
    char32_t c = *cp1251::NextUtf8(utf8, pos);
    auto put = [&](char32_t unit) {
      char high = static_cast<char>(unit >> 8);
      char low = static_cast<char>(unit & 0xFF);
      // The byte order is settled here for each unit: U+0430 goes out as 30 04 in little-endian
      // and as 04 30 in big-endian.
      out += little_endian ? std::string{low, high} : std::string{high, low};
    };
    // Characters above U+FFFF need a surrogate pair. For U+1F600 the offset is 0xF600: its upper
    // bits give 0x3D and so 0xD83D, its lower ten give 0x200 and so 0xDC00 + 0x200 = 0xDE00.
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
  // Drops every CR, not just those before an LF; the test banks have CR only in their line ends,
  // so an import has to put each one back.
  std::erase(text, '\r');
  return text;
}

struct DetectCase {
  std::string bytes;
  Encoding encoding;
  // Counted from 1: the line holding the bytes that settled the answer, or 0 when nothing stood
  // out, as in plain ASCII, an empty file or ordinary Windows-1251.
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
           // The Russian 8-bit code pages, told apart by their letters even in a short title.
           {bank_testing::Recoded(bank, "WINDOWS-1251", "KOI8-R"), Encoding::kKoi8R, 1},
           {bank_testing::Recoded(bank, "WINDOWS-1251", "CP866"), Encoding::kCp866, 1},
           {"a\n" + bank_testing::Recoded(cp1251::FromUtf8("Проверь себя"), "WINDOWS-1251", "KOI8-R"),
            Encoding::kKoi8R, 2},
           {bank_testing::Recoded(cp1251::FromUtf8("Тест по информатике"), "WINDOWS-1251", "CP866"),
            Encoding::kCp866, 1},
           {cp1251::FromUtf8("ПРОВЕРЬ СЕБЯ"), Encoding::kWindows1251, 0},
           {cp1251::FromUtf8("Ёж"), Encoding::kWindows1251, 0},
       }) {
    bank::Detection detection = Detect(bytes);
    // Only the first 20 bytes go into the message, enough to tell which row failed.
    EXPECT_EQ(detection.encoding, encoding) << Utf8(bytes.substr(0, 20));
    EXPECT_EQ(detection.line, line) << bytes.substr(0, 20);
  }
}

TEST(Convert, LineEndsAsTheQuizReadsThem) {
  // A lone LF becomes CR LF, a CR that ends no line is dropped, so "c\rd" gives "cd", and CR CR LF
  // makes one line end, not two. The last line gets no line end of its own if it had none.
  EXPECT_EQ(ToWindows1251("a\nb\r\nc\rd\r\r\ne", Encoding::kUtf8).bytes, "a\r\nb\r\ncd\r\ne");
  EXPECT_EQ(ToWindows1251("last\n", Encoding::kUtf8).bytes, "last\r\n");
  // The byte 0x1A does not cut the text short: it and what follows it are kept.
  EXPECT_EQ(ToWindows1251("\x1A kept", Encoding::kWindows1251).bytes, "\x1A kept");
}

TEST(Convert, UnconvertibleCharactersByLineAndColumn) {
  // Columns count the characters of the composed line: "е" and U+0308 are one.
  auto conversion = ToWindows1251("ab\nе\u0308😀 ×\n\xC0", Encoding::kUtf8);
  // ASSERT, not EXPECT, because the entries are read by index below.
  ASSERT_EQ(conversion.unconvertible.size(), 3U);
  EXPECT_EQ(conversion.unconvertible[0].line, 2);
  // The second line is "ё" built from two code points, the emoji, a space and "×", so the emoji is
  // at column 2 and "×" at column 4. Counting code points would give 3 and 5.
  EXPECT_EQ(conversion.unconvertible[0].column, 2);
  EXPECT_EQ(conversion.unconvertible[0].character, U'😀');
  EXPECT_EQ(conversion.unconvertible[1].column, 4);
  EXPECT_EQ(conversion.unconvertible[1].character, U'×');
  EXPECT_EQ(conversion.unconvertible[2].line, 3);
  EXPECT_EQ(conversion.unconvertible[2].character, bank::kUndecodable);
  // A lone surrogate and an odd last byte of UTF-16.
  auto utf16 = ToWindows1251(std::string("\xFF\xFE\x00\xD8"
                                         "a\x00"
                                         "b",
                                         7),
                             Encoding::kUtf16Le);
  // After the mark come the unit D800, the letter "a" and a single byte "b". D800 has no second
  // half and "b" is half a unit, so each counts as unconvertible and "a" alone is left. The
  // literal is split because "\x00b" would be read as one escape.
  ASSERT_EQ(utf16.unconvertible.size(), 2U);
  EXPECT_EQ(utf16.bytes, "a");
}

// GoogleTest builds a new fixture for each test. File names are relative and tests expect no
// Chapter1.txt until they write one, so each test needs a current folder of its own; folder_ is
// held for its lifetime alone.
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
  // Chapter1.txt stays between rounds, so the first round creates it and the later ones replace
  // it. Each must end with the same bytes, CR LF included, even where the source had only LF.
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
  // A second name sets the output; without it the tests expect the result in Chapter1.txt.
  EXPECT_EQ(RunTool({"import", "in.txt", "out.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes("out.txt"), sample);
}

// Input and default output are the same file here, so the converted text must come from the old
// content before that is replaced.
TEST_F(ImportTest, InPlace) {
  WriteBytes("Chapter1.txt", Utf8(bank_));
  EXPECT_EQ(RunTool({"import", "Chapter1.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_);
}

TEST_F(ImportTest, AnUnconvertibleCharacterWritesNothing) {
  WriteBytes("Chapter1.txt", "old bank");
  WriteBytes("in.txt", "1. Вопрос:\nа) √4\nб) 😀\n");
  auto run = RunTool({"import", "in.txt"});
  EXPECT_EQ(run.exit_code, 2);
  // Every unconvertible character is reported before import gives up, not just the first. Columns
  // count characters: "а) " takes three, so "√" is at column 4, though it is the fifth byte of its
  // line.
  EXPECT_EQ(run.err,
            "quiz-bank: in.txt: строка 2, столбец 4: символа «√» (знак квадратного корня, U+221A) нет в "
            "Windows-1251. Замените его.\n"
            "quiz-bank: in.txt: строка 3, столбец 4: символа «😀» (эмодзи, U+1F600) нет в Windows-1251. "
            "Замените его.\n"
            "quiz-bank: Ничего не записано.\n");
  EXPECT_EQ(ReadBytes("Chapter1.txt"), "old bank");
  EXPECT_FALSE(RunTool({"import", "in.txt", "new.txt"}).exit_code == 0);
  EXPECT_FALSE(FileExists("new.txt"));
}

TEST_F(ImportTest, DamagedInputWritesNothing) {
  WriteBytes("in.txt", Utf8(bank_) + "б) \xD0\n");
  auto run = RunTool({"import", "in.txt"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.HasLine(
      "quiz-bank: in.txt: строка 27, столбец 4: испорченный символ: байты не складываются в символ UTF-8."));
  // The length is explicit so that the zero byte stays in the text, which makes the input no text
  // at all.
  WriteBytes("in.txt", std::string("1.\0", 3));
  EXPECT_EQ(RunTool({"import", "in.txt"}).exit_code, 2);
  EXPECT_FALSE(FileExists("Chapter1.txt"));
}

TEST_F(ImportTest, ANewFileWithErrorsIsWrittenWhereNoneWas) {
  WriteBytes("in.txt", "1. Вопрос:\t\nа) да\n\n");
  auto run = RunTool({"import", "in.txt"});
  // Exit code 1 means that the bank has errors, not that nothing was written: with no earlier file
  // to lose, the faulty bank is still saved. Over an existing bank the same code comes with
  // nothing written.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(FileExists("Chapter1.txt"));
  EXPECT_TRUE(run.HasLine("  Вопроса 2 нет"));
}

// A file whose name differs only in letter case is replaced under its own spelling. The last check
// needs a file system that tells the two names apart.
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
  // The mask drops the file type bits, leaving the permissions, which the new file must take over
  // from the old one.
  EXPECT_EQ(info.st_mode & 0777, 0640U);

  // Renaming over a file needs write permission on the folder, not on the file, so the system
  // would not refuse this replacement by itself; import has to look at the permissions.
  chmod("Chapter1.txt", 0444);
  auto run = RunTool({"import", "in.txt"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err,
            "quiz-bank: Файл «Chapter1.txt» только для чтения (File access denied.)\n"
            "quiz-bank: Ничего не записано.\n");
  EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_);
}

TEST_F(ImportTest, AFailedWriteLeavesTheOldFileWhole) {
  WriteBytes("in.txt", Utf8(bank_));
  mkdir("sub", 0755);
  WriteBytes("sub/Chapter1.txt", "old");
  chmod("sub", 0555);  // the new file cannot be made beside the old one
  auto run = RunTool({"import", "in.txt", "sub/Chapter1.txt"});
  // Write permission comes back straight after the run, because files in a folder without it
  // cannot be deleted when the test is over.
  chmod("sub", 0755);
  if (geteuid() != 0) {  // root writes into any folder
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(ReadBytes("sub/Chapter1.txt"), "old");
  }
  // A missing folder stops root as well, so this check stands outside the condition.
  EXPECT_EQ(RunTool({"import", "in.txt", "no-folder/Chapter1.txt"}).exit_code, 2);
}

TEST_F(ImportTest, AMissingInputGetsTheQuizsOwnMessage) {
  auto run = RunTool({"import", "missing.txt"});
  EXPECT_EQ(run.exit_code, 2);
  // The whole error output is compared, so a missing input gives this one message, without the
  // closing line that other refusals add.
  EXPECT_EQ(run.err, "quiz-bank: Файла «missing.txt» нет (File not found.)\n");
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
  // No --title here: the file name alone marks the input as a title. The output goes to the
  // current folder, not to "desk" beside the input.
  run = RunTool({"import", "desk/" + title});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(ReadBytes(title), cp1251::FromUtf8("Контрольная") + "\r\n");
  // Had either title been taken for a bank, its result would have gone here.
  EXPECT_FALSE(FileExists("Chapter1.txt"));
}

using bank_testing::CleaningCase;

class CleaningTable : public ::testing::TestWithParam<CleaningCase> {
 protected:
  TempFolder folder_;
};

// Runs once for each cleaning case: the input bytes go in, and the exit code, the report lines and
// the written file are compared with the case.
TEST_P(CleaningTable, ReportExitCodeAndBytesWritten) {
  const CleaningCase& cleaning = GetParam();
  WriteBytes("in.txt", cleaning.bytes);
  auto run = RunTool({"import", "in.txt"});
  EXPECT_EQ(run.exit_code, cleaning.exit_code) << run.out << run.err;
  for (const auto& line : cleaning.report_lines)
    EXPECT_TRUE(run.HasLine(line)) << line << "\n---\n" << run.out << run.err;
  // An empty "written" stands for no file at all, so a case cannot ask for an empty output file.
  if (cleaning.written.empty()) {
    EXPECT_FALSE(FileExists("Chapter1.txt"));
  } else {
    EXPECT_EQ(ReadBytes("Chapter1.txt"), cleaning.written);
  }
}

// Each case becomes a test of its own, named by CaseName; GoogleTest needs these names to be
// unique.
INSTANTIATE_TEST_SUITE_P(Cleanings, CleaningTable, ::testing::ValuesIn(bank_testing::CleaningCases()),
                         bank_testing::CaseName<CleaningCase>);

// The temporary files import may have left in the current folder.
std::vector<std::string> Leftovers() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    // The prefix must match the one import gives its temporary files; otherwise the checks for an
    // empty list would pass whatever was left behind.
    if (name.starts_with(".quiz-bank-")) names.push_back(name);
  }
  return names;
}

// Starts each test with a good bank in place and a faulty one in in.txt, whose first question
// lacks its colon. Tests that need a good input overwrite in.txt.
class OverAGoodBank : public ImportTest {
 protected:
  void SetUp() override {
    WriteBytes("Chapter1.txt", bank_);
    WriteBytes("in.txt", Utf8(Bank(bank_testing::Replaced(1, "1. Вопрос без двоеточия"))));
  }
  // Import names the backup after the file it replaces, with the addition before the extension.
  std::string backup_ = "Chapter1 (прежний).txt";
};

TEST_F(OverAGoodBank, ANewBankWithErrorsWritesNothing) {
  auto run = RunTool({"import", "in.txt"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(
      run.HasLine("quiz-bank: В новом файле есть ошибки (они ниже), а «Chapter1.txt» уже есть: он оставлен "
                  "как был, ничего не записано."))
      << run.err;
  EXPECT_TRUE(run.HasLine("  строка 1: В вопросе 1 нет строки, которая кончается двоеточием")) << run.out;
  EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_);
  EXPECT_FALSE(FileExists(backup_));
  EXPECT_TRUE(Leftovers().empty());
  // An empty file is no bank either.
  WriteBytes("empty.txt", "");
  // With no questions in it, an empty file counts as a bank with errors, so it cannot wipe out the
  // good one.
  EXPECT_EQ(RunTool({"import", "empty.txt"}).exit_code, 1);
  EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_);
}

TEST_F(OverAGoodBank, ForceWritesAndKeepsTheOldBankBesideIt) {
  auto run = RunTool({"import", "--force", "in.txt"});
  // --force changes what is written, not the verdict: the errors still give exit code 1.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(ReadBytes("Chapter1.txt"), Bank(bank_testing::Replaced(1, "1. Вопрос без двоеточия")));
  EXPECT_EQ(ReadBytes(backup_), bank_);
  EXPECT_TRUE(run.HasLine("Прежний файл сохранён рядом: «Chapter1 (прежний).txt» (открывается Блокнотом"))
      << run.out;
  EXPECT_TRUE(run.HasLine("Файл записан с ошибками, как просили (--force).")) << run.out;
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(OverAGoodBank, EveryReplacementKeepsOneBackupOfTheFileItReplaced) {
  WriteBytes("in.txt", Utf8(bank_));
  ASSERT_EQ(RunTool({"import", "in.txt"}).exit_code, 0);
  // The new bank equals the old one here, yet a backup is made all the same.
  EXPECT_EQ(ReadBytes(backup_), bank_);
  WriteBytes("Chapter1.txt", bank_ + "\r\n");  // the teacher edits the bank
  ASSERT_EQ(RunTool({"import", "in.txt"}).exit_code, 0);
  // The second import overwrites the first backup, so only the file replaced last is kept, here
  // the edited bank with its extra line end.
  EXPECT_EQ(ReadBytes(backup_), bank_ + "\r\n");
  EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_);
  EXPECT_TRUE(Leftovers().empty());
  // The title file's backup is named after it.
  WriteBytes(testing_support::HostName(files::kTitleName), "old title\r\n");
  WriteBytes("title.txt", "Проверь себя\n");
  ASSERT_EQ(RunTool({"import", "--title", "title.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes("Имя (прежний).txt"), "old title\r\n");
}

TEST_F(OverAGoodBank, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
  // A disk that offers the planted name first, as an attacker who guessed it.
  class GuessedNames : public bank::Disk {
   public:
    int Inspect(const std::string& path, bank::Entry& entry) override { return real_.Inspect(path, entry); }
    int ReadAll(const std::string& path, std::string& bytes) override { return real_.ReadAll(path, bytes); }
    int CreateNew(const std::string& path, unsigned permissions, Handle& created) override {
      return real_.CreateNew(path, permissions, created);
    }
    int Write(Handle file, std::string_view bytes) override { return real_.Write(file, bytes); }
    int SyncAndClose(Handle file) override { return real_.SyncAndClose(file); }
    int Rename(const std::string& from, const std::string& to) override { return real_.Rename(from, to); }
    int Remove(const std::string& path) override { return real_.Remove(path); }
    int SyncFolder(const std::string& folder) override { return real_.SyncFolder(folder); }
    // The first two requests get a name that is already taken and later ones a real suffix, so
    // import gets through only if it asks again after a refused name.
    std::string RandomSuffix() override { return calls_++ < 2 ? "planted" : real_.RandomSuffix(); }

   private:
    bank::Disk& real_ = bank::SystemDisk();
    int calls_ = 0;
  } disk;
  WriteBytes("pupils.txt", "Иванов Пётр\r\n");
  // If import opened this name for writing, the bank's bytes would land in pupils.txt.
  ASSERT_EQ(symlink("pupils.txt", ".quiz-bank-planted.tmp"), 0);
  WriteBytes("in.txt", Utf8(bank_));
  bank::ImportRequest request;
  request.in = "in.txt";
  request.disk = &disk;
  auto result = bank::ImportBank(request);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(ReadBytes("pupils.txt"), "Иванов Пётр\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(".quiz-bank-planted.tmp"));
  EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_);
  // The planted link is all that remains: import removed its own temporary files and left alone
  // the one it had not made.
  EXPECT_EQ(Leftovers(), std::vector<std::string>{".quiz-bank-planted.tmp"});

  // The system's own call refuses the name outright.
  bank::Disk::Handle file{};
  EXPECT_EQ(bank::SystemDisk().CreateNew(".quiz-bank-planted.tmp", 0, file), bank::disk_code::kFileExists);
  // The link's target does not exist, so a check that follows links would call the name free, and
  // creating the file through it would make nowhere.txt. The link itself must count as taken.
  ASSERT_EQ(symlink("nowhere.txt", "dangling"), 0);
  EXPECT_EQ(bank::SystemDisk().CreateNew("dangling", 0, file), bank::disk_code::kFileExists);
  EXPECT_FALSE(FileExists("nowhere.txt"));
}

// The system's disk, with the n-th call of one kind failing as a full or
// broken disk fails: import makes the backup first (call 1), then the bank
// (call 2).
class FailingDisk : public bank::Disk {
 public:
  enum class Call { kCreate, kWrite, kSync, kRename, kSyncFolder };
  FailingDisk(Call call, int nth, int code) : call_(call), nth_(nth), code_(code) {}
  int Inspect(const std::string& path, bank::Entry& entry) override { return real_.Inspect(path, entry); }
  int ReadAll(const std::string& path, std::string& bytes) override { return real_.ReadAll(path, bytes); }
  int CreateNew(const std::string& path, unsigned permissions, Handle& created) override {
    return Fails(Call::kCreate) ? code_ : real_.CreateNew(path, permissions, created);
  }
  int Write(Handle file, std::string_view bytes) override {
    if (!Fails(Call::kWrite)) return real_.Write(file, bytes);
    // Half the bytes really are written, so a partly filled temporary file exists and import has
    // to clear it away.
    real_.Write(file, bytes.substr(0, bytes.size() / 2));  // part of it got there
    return code_;
  }
  int SyncAndClose(Handle file) override {
    // The real file is closed even when a failure is to be reported, so the handle is not left
    // open.
    int closed = real_.SyncAndClose(file);
    return Fails(Call::kSync) ? code_ : closed;
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fails(Call::kRename) ? code_ : real_.Rename(from, to);
  }
  // Passed on unchanged, because import needs it to clear its temporary file after a staged
  // failure.
  int Remove(const std::string& path) override { return real_.Remove(path); }
  int SyncFolder(const std::string& folder) override {
    return Fails(Call::kSyncFolder) ? code_ : real_.SyncFolder(folder);
  }

 private:
  // Calls of other kinds are not counted, since && stops before ++seen_. With kWrite and 2, the
  // backup's write passes, the bank's fails and any later one passes again. The count is not
  // reset, so each case needs a new disk.
  bool Fails(Call call) { return call == call_ && ++seen_ == nth_; }

  bank::Disk& real_ = bank::SystemDisk();
  Call call_;
  int nth_;
  int code_;
  int seen_ = 0;
};

TEST_F(OverAGoodBank, AFailureLeavesTheOldBankAndNoTemporaryFile) {
  using Call = FailingDisk::Call;
  struct FailureCase {
    Call call;
    int nth;
    int code;
    std::vector<std::string> failures;
  };
  // The extra line end makes the new bank differ from the old, so finding bank_ afterwards proves
  // that the file was not replaced.
  WriteBytes("in.txt", Utf8(bank_) + "\r\n");
  // Expected when the second call fails: the backup is complete by then. If the backup itself
  // fails, import stops before it touches the bank.
  const std::string kept =
      "«Chapter1.txt» оставлен как был; копия его сохранена как «Chapter1 (прежний).txt».";
  for (const auto& [call, nth, code, failures] : std::vector<FailureCase>{
           {Call::kCreate,
            1,
            5,
            {"Прежний файл не удалось сохранить как «Chapter1 (прежний).txt»: Нет прав записать «Chapter1 "
             "(прежний).txt» или его папку (File access denied.)",
             "Ничего не записано."}},
           {Call::kWrite, 2, 112, {"На диске не хватило места для «Chapter1.txt» (I/O error 112.)", kept}},
           {Call::kSync,
            2,
            1117,
            {"Не удалось записать «Chapter1.txt»: диск сообщил об ошибке (I/O error 1117.)", kept}},
           {Call::kRename,
            2,
            bank::disk_code::kNotSameDevice,
            {"Временный файл не удалось переименовать в «Chapter1.txt»: система сочла, что они на разных "
             "дисках "
             "(I/O error 17.)",
             kept}},
       }) {
    // A backup from the round before would hide whether this round made its own.
    std::filesystem::remove("Chapter1 (прежний).txt");
    FailingDisk disk(call, nth, code);
    bank::ImportRequest request;
    request.in = "in.txt";
    request.disk = &disk;
    auto result = bank::ImportBank(request);
    EXPECT_EQ(result.exit_code, 2) << failures[0];
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.failures, failures);
    EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_) << failures[0];
    EXPECT_TRUE(Leftovers().empty()) << failures[0];
  }
}

TEST_F(OverAGoodBank, AFolderThatDoesNotReachTheDiskIsSaid) {
  WriteBytes("in.txt", Utf8(bank_) + "\r\n");
  // By now the new bank is under its final name, so the failure can no longer be undone: it
  // becomes a note and the file counts as written.
  FailingDisk disk(FailingDisk::Call::kSyncFolder, 2, 1117);  // after the bank's rename
  bank::ImportRequest request;
  request.in = "in.txt";
  request.disk = &disk;
  auto result = bank::ImportBank(request);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(ReadBytes("Chapter1.txt"), bank_ + "\r\n");
  ASSERT_GE(result.notes.size(), 2U);
  EXPECT_EQ(result.notes[1],
            "Файл «Chapter1.txt» записан, но папку «.» не удалось сохранить на диск: после сбоя питания в "
            "ней может "
            "остаться прежний файл (I/O error 1117.)");
}

TEST_F(OverAGoodBank, ALinkOfTheTeachersOwnKeepsLeadingToTheNewBank) {
  mkdir("banks", 0755);
  // The bank moves into a subfolder and a link takes its old name, so replacing the link itself
  // would leave the real file out of date.
  std::rename("Chapter1.txt", "banks/lesson.txt");
  ASSERT_EQ(symlink("banks/lesson.txt", "Chapter1.txt"), 0);
  WriteBytes("in.txt", Utf8(bank_) + "\r\n");
  auto run = RunTool({"import", "in.txt", "Chapter1.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink("Chapter1.txt"));
  EXPECT_EQ(ReadBytes("banks/lesson.txt"), bank_ + "\r\n");
  // The backup lies beside the file the link leads to and carries that file's name, not the
  // link's.
  EXPECT_EQ(ReadBytes("banks/lesson (прежний).txt"), bank_);
  std::string real = std::filesystem::canonical("banks/lesson.txt").string();
  EXPECT_TRUE(
      run.HasLine("«Chapter1.txt» — ссылка на «" + real + "»: записан этот файл, ссылка осталась ссылкой"))
      << run.out;

  // Another user's link may lead anywhere: refused.
  if (geteuid() == 0) {
    // Giving a file to another user takes root, hence the condition. lchown changes the owner of
    // the link itself, where chown would change the file behind it.
    ASSERT_EQ(lchown("Chapter1.txt", 65534, 65534), 0);
    run = RunTool({"import", "in.txt", "Chapter1.txt"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.HasLine("quiz-bank: «Chapter1.txt» — ссылка, которую создал другой пользователь"))
        << run.err;
  }
  // A link to nothing.
  std::filesystem::remove("Chapter1.txt");
  ASSERT_EQ(symlink("banks/gone.txt", "Chapter1.txt"), 0);
  run = RunTool({"import", "in.txt", "Chapter1.txt"});
  EXPECT_EQ(run.exit_code, 2);
  // Import must not create the missing target through the link.
  EXPECT_FALSE(FileExists("banks/gone.txt"));
}

}  // namespace
