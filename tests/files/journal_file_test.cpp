#include "files/journal_file.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "tests/support/journal_header.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::FileExists;
using testing_support::HostName;
using testing_support::MakeReadOnly;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

const std::string kHeader = testing_support::JournalHeaderUtf8();

// Written as UTF-8, compared as the Windows-1251 bytes of the file.
std::vector<std::string> Fields(std::vector<std::string> utf8) {
  for (auto& field : utf8) field = cp1251::FromUtf8(field);
  return utf8;
}

class JournalFileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  const std::string journal_ = HostName(files::kJournalName);
};

TEST_F(JournalFileTest, AppendsOneRowByteForByte) {
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nullopt: no journal in the folder
    std::vector<std::string> fields;
    std::optional<std::string> after;
  };
  const std::string kRow = "17.12.2026;09:05;Иванов Пётр;7б;4;80;4;гавав\r\n";
  const std::string kFirst = kHeader + "16.12.2026;14:40;Петров Иван;7а;5;100;5;габав\r\n";
  const Case cases[] = {
      {"plain row after the rows there",
       kFirst,
       {"17.12.2026", "09:05", "Иванов Пётр", "7б", "4", "80", "4", "гавав"},
       kFirst + kRow},
      {"header first on an empty file",
       "",
       {"17.12.2026", "09:05", "Иванов Пётр", "7б", "4", "80", "4", "гавав"},
       kHeader + kRow},
      {"a file without the header is not given one",
       "x\r\n",
       {"17.12.2026", "09:05", "Иванов Пётр", "7б", "4", "80", "4", "гавав"},
       "x\r\n" + kRow},
      {"field with ';' is quoted",
       kHeader,
       {"17.12.2026", "09:05", "Иванов; Пётр", "7;б", "0", "0", "2", "99999"},
       kHeader + std::string("17.12.2026;09:05;\"Иванов; Пётр\";\"7;б\";0;0;2;99999\r\n")},
      {"field with '\"' is quoted, its quotes doubled",
       kHeader,
       {"17.12.2026", "09:05", "Пётр \"Петя\"", "\"", "1", "20", "2", "г9999"},
       kHeader + std::string("17.12.2026;09:05;\"Пётр \"\"Петя\"\"\";\"\"\"\";1;20;2;г9999\r\n")},
      {"empty fields stay empty",
       kHeader,
       {"", "", " ", "", "", "", "", ""},
       kHeader + std::string(";; ;;;;;\r\n")},
      {"no file, no journal",
       std::nullopt,
       {"17.12.2026", "09:05", "A B", "7", "5", "100", "5", "габав"},
       std::nullopt},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(testing_support::PathOf(journal_));
    if (c.before) WriteBytes(journal_, cp1251::FromUtf8(*c.before));
    files::AppendJournalRow(Fields(c.fields));
    ASSERT_EQ(FileExists(journal_), c.after.has_value()) << c.what;
    if (c.after) {
      EXPECT_EQ(ReadBytes(journal_), cp1251::FromUtf8(*c.after)) << c.what;
    }
  }
}

TEST_F(JournalFileTest, NameIsFoundWhateverItsLetterCase) {
  WriteBytes(HostName("журнал.CSV"_cp1251), "");
  files::AppendJournalRow({"a", "b"});
  EXPECT_EQ(ReadBytes(HostName("журнал.CSV"_cp1251)), cp1251::FromUtf8(kHeader + "a;b\r\n"));
  // No second journal beside it.
  auto entries = std::filesystem::directory_iterator(folder_.Path());
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}

TEST_F(JournalFileTest, ReadOnlyJournalRaisesAccessDeniedAndKeepsItsBytes) {
  WriteBytes(journal_, cp1251::FromUtf8(kHeader));
  MakeReadOnly(journal_);
  try {
    files::AppendJournalRow({"a", "b"});
    FAIL() << "no file error";
  } catch (const files::FileError& error) {
    EXPECT_EQ(error.Code(), files::code::kAccessDenied);
    EXPECT_STREQ(error.what(), "File access denied");
  }
  EXPECT_EQ(ReadBytes(journal_), cp1251::FromUtf8(kHeader));
  EXPECT_EQ(files::PendingFailure(), 0);
}

TEST_F(JournalFileTest, RowIsOnTheDiskWhenTheAppendReturns) {
  WriteBytes(journal_, "");
  testing_support::RecordingHost host;
  files::AppendJournalRow({"a"}, host);
  // The look at the file, then the append.
  EXPECT_EQ(host.flushes, (std::vector<bool>{false, true}));

  host.flush_failure = files::code::kIoDevice;
  EXPECT_THROW(files::AppendJournalRow({"b"}, host), files::FileError);
}

}  // namespace
