#include "files/title_and_record.h"

#include <filesystem>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "tests/support/recording.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::FileExists;
using testing_support::HostName;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

using testing_support::RecordingHeadline;
using testing_support::RecordingLabels;

class TitleAndRecordTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  const std::string title_ = HostName(files::kTitleName);
  const std::string record_ = HostName(files::kRecordName);
};

TEST_F(TitleAndRecordTest, HeadlineIsTheFirstLineOfAtLeastOneByte) {
  struct Case {
    std::string bytes;
    std::vector<std::string> set;
  };
  const Case cases[] = {
      {"\r\n\r\n   \r\nТест\r\n", {"   "}},
      {"", {}},
      {"\r\n\n\r\n", {}},
      {"Первый\r\nВторой\r\n", {"Первый"}},
      {"  Без конца строки", {"  Без конца строки"}},
  };
  for (const auto& c : cases) {
    WriteBytes(title_, cp1251::FromUtf8(c.bytes));
    RecordingHeadline headline;
    files::ReadTitle(headline);
    std::vector<std::string> expected;
    for (const auto& text : c.set) expected.push_back(cp1251::FromUtf8(text));
    EXPECT_EQ(headline.texts, expected) << c.bytes;
  }
}

TEST_F(TitleAndRecordTest, MissingTitleFileRaisesFileNotFound) {
  RecordingHeadline headline;
  try {
    files::ReadTitle(headline);
    FAIL() << "no file error";
  } catch (const files::FileError& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
  EXPECT_TRUE(headline.texts.empty());
}

TEST_F(TitleAndRecordTest, StartTheRecordWritesThePupilLineExactlyAsTyped) {
  struct Case {
    const char* surname;
    const char* first_name;
    const char* line;
  };
  const Case cases[] = {
      {"Иванов", "Пётр", "Иванов Пётр"},
      {"", "", " "},
      {"Петрова ", "Анна", "Петрова  Анна"},
      {" a&b ", "", " a&b  "},
  };
  for (const auto& c : cases) {
    WriteBytes(record_, "an older record\r\n4\r\n80\r\n4\r\n");
    files::StartRecord(cp1251::FromUtf8(c.surname), cp1251::FromUtf8(c.first_name));
    EXPECT_EQ(ReadBytes(record_), cp1251::FromUtf8(c.line) + "\r\n") << c.line;
  }
}

TEST_F(TitleAndRecordTest, TheWholeRecordAndItsReadingBack) {
  files::StartRecord("Ivanov", "Petr");
  files::AppendResult("4", "80", "4");
  EXPECT_EQ(ReadBytes(record_), "Ivanov Petr\r\n4\r\n80\r\n4\r\n");
  RecordingLabels labels;
  files::ReadRecord(labels);
  files::ReadRecord(labels);  // a second press reads from the start again
  using Shown = std::vector<std::pair<int, std::string>>;
  Shown once = {{1, "Ivanov Petr"}, {2, "4"}, {3, "80"}, {4, "4"}};
  Shown twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(labels.shown, twice);
}

TEST_F(TitleAndRecordTest, ReadingShowsOnlyTheLinesTheRecordHas) {
  using Shown = std::vector<std::pair<int, std::string>>;
  struct Case {
    std::string bytes;
    Shown shown;
  };
  const Case cases[] = {
      {"p\r\n5\r\n", {{1, "p"}, {2, "5"}}},
      {"p\r\n\r\n100\r\n5\r\n", {{1, "p"}, {2, ""}, {3, "100"}, {4, "5"}}},
      {"p\r\n5\r\n100\r\n5\r\n4\r\n80\r\n", {{1, "p"}, {2, "5"}, {3, "100"}, {4, "5"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    WriteBytes(record_, c.bytes);
    RecordingLabels labels;
    files::ReadRecord(labels);
    EXPECT_EQ(labels.shown, c.shown);
  }
}

TEST_F(TitleAndRecordTest, FailuresOfTheRecord) {
  RecordingLabels labels;
  EXPECT_THROW(files::ReadRecord(labels), files::FileError);
  EXPECT_TRUE(labels.shown.empty());

  try {
    files::AppendResult("5", "100", "5");
    FAIL() << "appending to a missing record";
  } catch (const files::FileError& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
  EXPECT_FALSE(FileExists(record_));

  std::filesystem::create_directory(testing_support::PathOf(record_));
  try {
    files::StartRecord("a", "b");
    FAIL() << "a folder taken for the record";
  } catch (const files::FileError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
}

TEST_F(TitleAndRecordTest, RegistrationAndFinishLeaveTheRecordOnTheDisk) {
  testing_support::RecordingHost host;
  files::StartRecord("Ivanov", "Petr", host);
  files::AppendResult("4", "80", "4", host);
  EXPECT_EQ(host.flushes, (std::vector<bool>{true, true}));

  // A record that cannot be got to the disk is a file error like any other.
  host.flush_failure = files::code::kDiskFull;
  try {
    files::AppendResult("5", "100", "5", host);
    FAIL() << "a failed flush went unreported";
  } catch (const files::FileError& error) {
    EXPECT_STREQ(error.what(), "I/O error 112");
  }
}

// A finish tried again after a failure: the record is cut back to where the
// failed try began, so it ends with exactly one set of the new lines, behind
// whatever it held before that try, an earlier set included. A record
// changed meanwhile by someone else, shorter than where the try began or
// longer than that and one set, is not cut; the set goes at its end.
TEST_F(TitleAndRecordTest, AnAppendTriedAgainLeavesExactlyOneSet) {
  struct Case {
    const char* before;     // the record when the finish first opens it
    const char* left;       // what the failed try left
    const char* meanwhile;  // the record when it is tried again; null: as left
    const char* after;
  };
  const Case cases[] = {
      {"p\r\n", "p\r\n", nullptr, "p\r\n4\r\n80\r\n4\r\n"},
      {"p\r\n", "p\r\n4\r", nullptr, "p\r\n4\r\n80\r\n4\r\n"},
      {"p\r\n", "p\r\n4\r\n80\r\n4\r\n", nullptr, "p\r\n4\r\n80\r\n4\r\n"},
      {"p\r\n5\r\n100\r\n5\r\n", "p\r\n5\r\n100\r\n5\r\n4\r\n80", nullptr,
       "p\r\n5\r\n100\r\n5\r\n4\r\n80\r\n4\r\n"},
      {"p\r\n", "p\r\n4\r\n8", "", "4\r\n80\r\n4\r\n"},
      {"", "4\r\n8", "q\r\n4\r\n80\r\n4\r\n", "q\r\n4\r\n80\r\n4\r\n4\r\n80\r\n4\r\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(record_, c.before);
    testing_support::RecordingHost host;
    host.flush_failure = files::code::kDiskFull;
    files::ResultStart start;
    EXPECT_THROW(files::AppendResult("4", "80", "4", start, host), files::FileError);
    EXPECT_EQ(start, std::string(c.before).size()) << c.before;
    // What the failed try may have left, from nothing to the whole set.
    WriteBytes(record_, c.meanwhile ? c.meanwhile : c.left);
    host.flush_failure = 0;
    files::AppendResult("4", "80", "4", start, host);
    EXPECT_EQ(ReadBytes(record_), c.after) << c.left;
    EXPECT_FALSE(start.has_value());
    EXPECT_EQ(host.flushes, (std::vector<bool>{true, true}));
  }
}

// A try whose open failed knows no start: the next one appends as the first.
TEST_F(TitleAndRecordTest, AnAppendWhoseOpenFailedIsTriedAgainAsTheFirst) {
  WriteBytes(record_, "p\r\n");
  files::ResultStart start;
  {
    files::TextFile holder;  // a second opening, which shares the record with nobody
    holder.Bind(files::kRecordName);
    holder.OpenForAppending();
    files::IOCheck();
    EXPECT_THROW(files::AppendResult("4", "80", "4", start), files::FileError);
  }
  EXPECT_FALSE(start.has_value());
  files::AppendResult("4", "80", "4", start);
  EXPECT_EQ(ReadBytes(record_), "p\r\n4\r\n80\r\n4\r\n");
}

}  // namespace
