// The platform seams of quiz-bank, run on Linux and, built for Windows,
// under Wine: the Unicode knowledge taken from the system, the disk that
// replaces a file in one step, and import over a good bank through them.
#include <filesystem>

#include <gtest/gtest.h>

#include "bank/disk.h"
#include "bank/unicode.h"
#include "bank_files.h"
#include "tests/support/temp_folder.h"

namespace {

using bank_testing::Bank;
using bank_testing::RunTool;
using bank_testing::SoundBank;
using testing_support::FileExists;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

TEST(Unicode, ComposesLettersAndMarks) {
  struct ComposeCase {
    std::u32string decomposed;
    std::u32string composed;
  };
  // The first case shrinks from three code points to two. Comparing whole strings also checks that
  // the letter after the mark survives.
  for (const auto& [decomposed, composed] : std::vector<ComposeCase>{
           {U"е\u0308ж", U"ёж"},
           {U"Е\u0308", U"Ё"},
           {U"и\u0306", U"й"},
           {U"о\u0301", U"о\u0301"},  // no precomposed stressed о: left as it is
           {U"", U""},
       }) {
    EXPECT_EQ(bank::ComposeNfc(decomposed), composed);
  }
}

TEST(Unicode, DecodesTheRussianCodePages) {
  // "Привет, ёж" in each code page.
  EXPECT_EQ(bank::DecodeCodePage("\xF0\xD2\xC9\xD7\xC5\xD4, \xA3\xD6", bank::CodePage::kKoi8R),
            U"Привет, ёж");
  // In both code pages ё lies apart from the other small letters, so the word ёж checks it
  // separately.
  EXPECT_EQ(bank::DecodeCodePage("\x8F\xE0\xA8\xA2\xA5\xE2, \xF1\xA6", bank::CodePage::kCp866),
            U"Привет, ёж");
}

class DiskTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  // A reference to the system's disk, which the fixture does not own.
  bank::Disk& disk_ = bank::SystemDisk();
};

TEST_F(DiskTest, ANewFileNeverTakesAnExistingName) {
  WriteBytes("taken.txt", "old");
  bank::Disk::Handle file{};
  EXPECT_EQ(disk_.CreateNew("taken.txt", 0, file), bank::disk_code::kFileExists);
  EXPECT_EQ(ReadBytes("taken.txt"), "old");
}

TEST_F(DiskTest, ReplacesAFileInOneStep) {
  WriteBytes("target.txt", "old");
  bank::Disk::Handle file{};
  // The order matters: the bytes are synced before the rename, so that the target's name does not
  // come to stand for a half-written file after a crash, and the folder is synced last to make the
  // rename itself lasting.
  ASSERT_EQ(disk_.CreateNew("new.tmp", 0, file), 0);
  ASSERT_EQ(disk_.Write(file, "new bytes"), 0);
  ASSERT_EQ(disk_.SyncAndClose(file), 0);
  ASSERT_EQ(disk_.Rename("new.tmp", "target.txt"), 0);
  EXPECT_EQ(disk_.SyncFolder("."), 0);
  EXPECT_EQ(ReadBytes("target.txt"), "new bytes");
  EXPECT_FALSE(FileExists("new.tmp"));
  std::string bytes;
  EXPECT_EQ(disk_.ReadAll("target.txt", bytes), 0);
  EXPECT_EQ(bytes, "new bytes");
  bank::Entry entry;
  ASSERT_EQ(disk_.Inspect("target.txt", entry), 0);
  EXPECT_TRUE(entry.exists);
  EXPECT_TRUE(entry.writable);
  EXPECT_FALSE(entry.link || entry.folder);
  EXPECT_EQ(disk_.Remove("target.txt"), 0);
  // A missing file is no failure for Inspect, which returns 0 and clears exists in the reused
  // entry, while ReadAll returns 2 for it.
  ASSERT_EQ(disk_.Inspect("target.txt", entry), 0);
  EXPECT_FALSE(entry.exists);
  EXPECT_EQ(disk_.ReadAll("target.txt", bytes), 2);
}

TEST_F(DiskTest, ImportOverAGoodBankKeepsItUnlessForcedAndThenBacksItUp) {
  std::string good = Bank(SoundBank());
  // A first line without its colon is an error, so import has a reason to refuse.
  std::string faulty = Bank(bank_testing::Replaced(1, "1. Вопрос без двоеточия"));
  WriteBytes("Chapter1.txt", good);
  WriteBytes("in.txt", *cp1251::ToUtf8(faulty));
  EXPECT_EQ(RunTool({"import", "in.txt"}).exit_code, 1);
  EXPECT_EQ(ReadBytes("Chapter1.txt"), good);
  auto run = RunTool({"import", "--force", "in.txt"});
  // Forcing writes the bank but does not hide its errors, so the exit code stays 1.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(ReadBytes("Chapter1.txt"), faulty);
  EXPECT_EQ(ReadBytes("Chapter1 (прежний).txt"), good);
  // Neither the refused nor the forced import may leave a temporary file behind.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".quiz-bank-")) << entry.path();
  }
}

}  // namespace
