/*
 * Pins down how a text file cuts lines, buffers output, shares files and reports failures. A text
 * file is bound to a name, opened, used and closed; a step that fails leaves a pending code, which
 * the next I/O check raises and clears. The tests therefore look at that code after a step, mostly
 * through CodeAfter, which also keeps one failure from leaking into the next expectation. Files
 * lie in a fresh current folder; some tests add a memory host, or a recording host that notes
 * flushes and can make one fail.
 */
#include "files/text_file.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include <gtest/gtest.h>

#include "files/memory_host.h"
#include "tests/support/recording.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_folder.h"
#include "text/cp1251.h"
#include "text_file_fixture.h"

namespace {

using namespace text_file_tests;
using files::FileError;
using files::IOCheck;
using testing_support::FileExists;
using testing_support::Lines;
using testing_support::MakeReadOnly;
using testing_support::ReadLines;
using testing_support::RecordingHost;
using testing_support::TempFolder;

#ifdef _WIN32
constexpr const char* kNameTheHostCannotHold = "bad<name.txt";  // < is no character of a Windows name
#else
constexpr const char* kNameTheHostCannotHold = "bad\x98name.txt";  // 0x98 has no UTF-8 form
#endif

// LF ends a line and CR is dropped wherever it stands, so a CR b reads as ab. A last line needs no
// end, but a file that stops right after a line end has no further empty line. The byte 0x1A ends
// the file at the start of a line and is ordinary text elsewhere. In the row with LF then CR, the
// lone CR still counts as a line, an empty one.
TEST_F(TextFileTest, LinesAreCutByTheLineEndRules) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"abc\r\n", {"abc"}},
      {"abc\r\n\r\n", {"abc", ""}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\n", {"ab"}},
      {"abc\r", {"abc"}},
      {"abc\n\r", {"abc", ""}},
      {"\r\r\n", {""}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"\x1A", {}},
      {"one\r\n\x1Atwo\r\n", {"one"}},
      {"one\x1Atwo\n", {"one\x1Atwo"}},
      {"\xEF\xBB\xBFtext\n", {"\xEF\xBB\xBFtext"}},
      {"\n\n", {"", ""}},
  };
  // On disk, and in memory as the fuzz target reads them.
  files::MemoryHost memory;
  for (const auto& c : cases) {
    WriteBytes("f.txt", c.bytes);
    memory.files["f.txt"] = c.bytes;
    EXPECT_EQ(ReadLines("f.txt"), c.lines) << "bytes: " << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(ReadLines("f.txt", memory), c.lines) << "in memory: " << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(TextFileTest, LinesLongerThanTheBufferAndSplitLineEndsAreReadWhole) {
  // The CR of each line end falls on the last byte of a 128-byte buffer fill.
  std::string line127(127, 'x');
  // Follows the 127 characters and their line end, so it takes bytes 130 to 1129 and has to be
  // pieced together from eight fills of 128 bytes.
  std::string line1000(1000, 'y');
  std::string bytes = line127 + "\r\n" + line1000 + "\r\nend";
  WriteBytes("f.txt", bytes);
  files::MemoryHost memory;
  memory.files["f.txt"] = bytes;
  for (files::Host* host : {&files::SystemHost(), static_cast<files::Host*>(&memory)}) {
    EXPECT_EQ(ReadLines("f.txt", *host), (Lines{line127, line1000, "end"}));
  }
}

TEST_F(TextFileTest, EndOfFileTestConsumesNothing) {
  WriteBytes("f.txt", "a\r\nb");
  TextFile file;
  file.Bind("f.txt");
  file.OpenForReading();
  std::string line;
  EXPECT_FALSE(file.AtEnd());
  // Asked twice on purpose: if the test took a byte from the file, the line read next would lack
  // its a.
  EXPECT_FALSE(file.AtEnd());
  file.ReadLine(line);
  EXPECT_EQ(line, "a");
  file.ReadLine(line);
  EXPECT_EQ(line, "b");
  EXPECT_TRUE(file.AtEnd());
  file.Close();
  EXPECT_NO_THROW(IOCheck());
}

TEST_F(TextFileTest, WrittenLinesEndWithCrLfAndGoOutAtClose) {
  TextFile file;
  file.Bind("out.txt");
  file.OpenForWriting();
  file.WriteLine("");
  // CR, LF and NUL inside a line are written as they are; the explicit length keeps the NUL from
  // cutting the string short.
  file.WriteLine(std::string("\xE0\r\n\0", 4));
  file.WriteLine(std::string(300, 'z'));
  EXPECT_NO_THROW(IOCheck());
  file.Close();
  EXPECT_NO_THROW(IOCheck());
  // The 8 bytes are the empty line's end (2), the four bytes of the second line and its end (2).
  EXPECT_EQ(ReadBytes("out.txt"), std::string("\r\n\xE0\r\n\0\r\n", 8) + std::string(300, 'z') + "\r\n");
}

TEST_F(TextFileTest, OutputIsPassedOnlyWhenTheBufferFills) {
  TextFile file;
  file.Bind("out.txt");
  file.OpenForWriting();
  file.WriteLine("short");
  EXPECT_EQ(ReadBytes("out.txt"), "");
  file.WriteLine(std::string(200, 'q'));
  // The first line left 7 bytes in the buffer and this one adds 202, 209 in all. One full buffer
  // of 128 goes out, and the other 81 wait for the close.
  EXPECT_EQ(ReadBytes("out.txt").size(), 128u);
  file.Close();
  EXPECT_EQ(ReadBytes("out.txt").size(), 7u + 202u);
}

TEST_F(TextFileTest, OpenForWritingEmptiesAnExistingFile) {
  WriteBytes("f.txt", "old content\r\n");
  TextFile file;
  file.Bind("f.txt");
  file.OpenForWriting();
  file.Close();
  EXPECT_NO_THROW(IOCheck());
  EXPECT_EQ(ReadBytes("f.txt"), "");
}

TEST_F(TextFileTest, AppendingKeepsEveryByteAndAddsNoLineEndInFront) {
  struct Case {
    std::string before;
    std::string after;
    Lines read_back;
  };
  // The text goes right behind the last byte, so an unfinished last line grows: no end becomes no
  // endx.
  const Case cases[] = {
      {"1\r\n", "1\r\nx\r\n", {"1", "x"}},
      {"no end", "no endx\r\n", {"no endx"}},
      {"1\r\n\x1A", "1\r\n\x1Ax\r\n", {"1"}},  // the mark hides what follows
      {"", "x\r\n", {"x"}},
  };
  for (const auto& c : cases) {
    WriteBytes("f.txt", c.before);
    TextFile file;
    file.Bind("f.txt");
    file.OpenForAppending();
    file.WriteLine("x");
    file.Close();
    EXPECT_NO_THROW(IOCheck());
    EXPECT_EQ(ReadBytes("f.txt"), c.after);
    EXPECT_EQ(ReadLines("f.txt"), c.read_back);
  }
}

// A few codes have words of their own; any other, zero and negative ones included, gives the
// number after I/O error. So 101 reads Disk full but 112 does not.
TEST(FileMessages, EachCodeHasItsFixedMessage) {
  struct Case {
    int code;
    const char* message;
  };
  const Case cases[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {32, "I/O error 32"},
      {112, "I/O error 112"},
      {103, "I/O error 103"},
      {0, "I/O error 0"},
      {-1, "I/O error -1"},
  };
  for (const auto& c : cases) EXPECT_EQ(files::MessageFor(c.code), c.message) << c.code;
}

TEST(IOCheck, RaisesThePendingFailureOnceAndNothingWhenNoneIsPending) {
  EXPECT_NO_THROW(IOCheck());
  EXPECT_NO_THROW(IOCheck());
  TextFile never_bound;
  never_bound.OpenForReading();
  // Looking at the pending failure leaves it in place, so the check below still has it to raise.
  EXPECT_EQ(files::PendingFailure(), 102);
  try {
    IOCheck();
    FAIL() << "no file error raised";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Code(), 102);
    EXPECT_STREQ(error.what(), "I/O error 102");
  }
  EXPECT_EQ(files::PendingFailure(), 0);
  EXPECT_NO_THROW(IOCheck());
}

TEST_F(TextFileTest, AFailureReplacesTheOnePending) {
  TextFile file;
  file.Bind("missing.txt");
  file.OpenForReading();  // 2
  file.Close();           // 103, replacing it
  // The empty step does nothing, so this collects what the two calls above left pending.
  EXPECT_EQ(CodeAfter([] {}), 103);
}

TEST_F(TextFileTest, OpenFailuresGiveTheHostsCodes) {
  WriteBytes("readonly.txt", "keep\r\n");
  MakeReadOnly("readonly.txt");
  std::filesystem::create_directory("folder");
  struct Case {
    const char* name;
    void (TextFile::*open)();
    int code;
  };
  // Wine run by root writes a read-only file as root may; Windows refuses.
  const bool read_only_heeded = std::getenv("QUIZ_WINE_IGNORES_READ_ONLY") == nullptr;
  // A missing file gives 2, but a missing folder on the way to it gives 3, and so does a plain
  // file used as a folder. A folder opened as a file gives 5 in each of the three modes. Code 0
  // stands for an open that must succeed.
  const Case cases[] = {
      {"missing.txt", &TextFile::OpenForReading, 2},
      {"missing.txt", &TextFile::OpenForAppending, 2},
      {"nofolder/x.txt", &TextFile::OpenForReading, 3},
      {"nofolder/x.txt", &TextFile::OpenForWriting, 3},
      {"nofolder/x.txt", &TextFile::OpenForAppending, 3},
      {"readonly.txt/x.txt", &TextFile::OpenForWriting, 3},
      {"folder", &TextFile::OpenForReading, 5},
      {"folder", &TextFile::OpenForWriting, 5},
      {"folder", &TextFile::OpenForAppending, 5},
      {"readonly.txt", &TextFile::OpenForWriting, 5},
      {"readonly.txt", &TextFile::OpenForAppending, 5},
      {"readonly.txt", &TextFile::OpenForReading, 0},
      {kNameTheHostCannotHold, &TextFile::OpenForWriting, 123},
  };
  for (const auto& c : cases) {
    // Compares the whole name, so the row that uses readonly.txt as a folder still runs.
    if (!read_only_heeded && std::string_view(c.name) == "readonly.txt") continue;
    TextFile file;
    file.Bind(c.name);
    EXPECT_EQ(CodeAfter([&] { (file.*c.open)(); }), c.code) << c.name;
    // An open that fails must leave the text file closed, and one that succeeds must not.
    EXPECT_EQ(file.CurrentState() == TextFile::State::kClosed, c.code != 0) << c.name;
  }
  EXPECT_FALSE(FileExists("missing.txt"));  // appending creates nothing
  // The refused open for writing must not have emptied the file on its way to failing.
  EXPECT_EQ(ReadBytes("readonly.txt"), "keep\r\n");
  if (!read_only_heeded) std::cout << "[   NOTE   ] read-only rows left out: Wine runs as root here\n";
  EXPECT_EQ(files::MessageFor(3), "Invalid filename");
}

// The code tells what was missing: 102 a name, 103 an open file, 104 a file open for reading, 105
// a file open for writing. A closed file gives 103 when written or closed but 104 when read.
TEST_F(TextFileTest, MisuseCodes) {
  WriteBytes("f.txt", "x\r\n");
  TextFile unbound;
  EXPECT_EQ(CodeAfter([&] { unbound.OpenForWriting(); }), 102);
  EXPECT_EQ(CodeAfter([&] { unbound.WriteLine("x"); }), 103);
  EXPECT_EQ(CodeAfter([&] { unbound.Close(); }), 103);

  TextFile closed;
  closed.Bind("f.txt");
  EXPECT_EQ(CodeAfter([&] { closed.Close(); }), 103);
  EXPECT_EQ(CodeAfter([&] { closed.WriteLine("x"); }), 103);
  bool at_end = false;
  EXPECT_EQ(CodeAfter([&] { at_end = closed.AtEnd(); }), 104);
  // On failure the answer is true, so a loop that reads until the end stops instead of running on.
  EXPECT_TRUE(at_end);
  // Starts with text to show that a failed read empties the line rather than leaving the old one
  // in it.
  std::string line = "stale";
  EXPECT_EQ(CodeAfter([&] { closed.ReadLine(line); }), 104);
  EXPECT_EQ(line, "");

  TextFile reading;
  reading.Bind("f.txt");
  reading.OpenForReading();
  EXPECT_EQ(CodeAfter([&] { reading.WriteLine("x"); }), 105);
  // The refused write does not disturb the open file, which stays open for reading.
  EXPECT_EQ(reading.CurrentState(), TextFile::State::kReading);

  TextFile writing;
  writing.Bind("g.txt");
  writing.OpenForWriting();
  EXPECT_EQ(CodeAfter([&] { writing.AtEnd(); }), 104);
  EXPECT_EQ(CodeAfter([&] { writing.Close(); }), 0);
  EXPECT_EQ(CodeAfter([&] { writing.Close(); }), 103);
}

// Two readers may hold a file together; in the other pairs here the second open is refused with
// 32, whichever side writes.
TEST_F(TextFileTest, SharingBetweenTwoTextFiles) {
  struct Case {
    void (TextFile::*first)();
    void (TextFile::*second)();
    int code;
  };
  const Case cases[] = {
      {&TextFile::OpenForReading, &TextFile::OpenForReading, 0},
      {&TextFile::OpenForReading, &TextFile::OpenForWriting, 32},
      {&TextFile::OpenForReading, &TextFile::OpenForAppending, 32},
      {&TextFile::OpenForWriting, &TextFile::OpenForReading, 32},
      {&TextFile::OpenForWriting, &TextFile::OpenForWriting, 32},
      {&TextFile::OpenForAppending, &TextFile::OpenForReading, 32},
      {&TextFile::OpenForAppending, &TextFile::OpenForAppending, 32},
  };
  for (const auto& c : cases) {
    // Written anew for each row, because a first open for writing empties the file.
    WriteBytes("shared.txt", "content\r\n");
    TextFile one, two;
    one.Bind("shared.txt");
    two.Bind("shared.txt");
    ASSERT_EQ(CodeAfter([&] { (one.*c.first)(); }), 0);
    EXPECT_EQ(CodeAfter([&] { (two.*c.second)(); }), c.code);
    one.Close();
    // The refused second open must not spoil the first file, whose close still succeeds.
    EXPECT_EQ(CodeAfter([] {}), 0);
    // An open that is refused must not have emptied the file first.
    if (c.first == &TextFile::OpenForReading) {
      EXPECT_EQ(ReadBytes("shared.txt"), "content\r\n");
    }
  }
}

// The flush is asked for by how the file was opened, not by what was written: no row writes a
// line, yet both writing modes flush. Comparing with a list of one also demands that the host
// noted just one close.
TEST_F(TextFileTest, ClosingAWrittenFileFlushesItToDisk) {
  WriteBytes("f.txt", "x\r\n");
  struct Case {
    void (TextFile::*open)();
    bool flushed;
  };
  const Case cases[] = {
      {&TextFile::OpenForReading, false},
      {&TextFile::OpenForWriting, true},
      {&TextFile::OpenForAppending, true},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    TextFile file(host);
    file.Bind("f.txt");
    (file.*c.open)();
    file.Close();
    EXPECT_EQ(CodeAfter([] {}), 0);
    EXPECT_EQ(host.flushes, std::vector<bool>{c.flushed}) << c.flushed;
  }

  // A written file let go by rebinding, after a failure say, reaches the disk too.
  RecordingHost host;
  TextFile file(host);
  file.Bind("f.txt");
  file.OpenForAppending();
  file.Bind("f.txt");
  // Checked while the text file still lives, so the flush comes from the second Bind and not from
  // its end.
  EXPECT_EQ(host.flushes, std::vector<bool>{true});
}

// The failure comes after the output was passed on, so the close reports it yet lets the file go.
// A close whose output cannot be passed differs: it leaves the text file in the writing state.
TEST_F(TextFileTest, AFailingFlushFailsTheCloseAndStillReleasesTheFile) {
  RecordingHost host;
  host.flush_failure = files::code::kIoDevice;
  TextFile file(host);
  file.Bind("record.txt");
  file.OpenForWriting();
  file.WriteLine("pupil");
  int code = CodeAfter([&] { file.Close(); });
  EXPECT_EQ(code, 1117);
  EXPECT_EQ(files::MessageFor(code), "I/O error 1117");
  EXPECT_EQ(file.CurrentState(), TextFile::State::kClosed);
  EXPECT_EQ(ReadBytes("record.txt"), "pupil\r\n");  // passed to the file before the flush
  TextFile other;
  other.Bind("record.txt");
  // Would give 32 if the failed close still held the file.
  EXPECT_EQ(CodeAfter([&] { other.OpenForAppending(); }), 0);
}

TEST_F(TextFileTest, RebindingReleasesAnOpenFile) {
  WriteBytes("f.txt", "x\r\n");
  TextFile file;
  file.Bind("f.txt");
  file.OpenForWriting();
  // Six bytes with the line end, too few to fill the buffer, so they reach the disk only if
  // rebinding passes them on.
  file.WriteLine("kept");
  file.Bind("f.txt");
  EXPECT_EQ(file.CurrentState(), TextFile::State::kClosed);
  EXPECT_EQ(CodeAfter([] {}), 0);  // rebinding raises nothing
  EXPECT_EQ(ReadBytes("f.txt"), "kept\r\n");
  TextFile other;
  other.Bind("f.txt");
  EXPECT_EQ(CodeAfter([&] { other.OpenForWriting(); }), 0);
}

// Names come in as Windows-1251 and have to find files whose names are UTF-8 on disk, with case
// ignored for Cyrillic letters as well as Latin ones.
TEST_F(TextFileTest, Windows1251NamesFindTheirUtf8FilesWhateverTheCase) {
  WriteBytes("Имя.txt", "title\r\n");
  WriteBytes("chapter1.txt", "bank\r\n");
  WriteBytes("ПРОМЕЖУТОК.TXT", "record\r\n");
  EXPECT_EQ(ReadLines("Имя.txt"_cp1251), Lines{"title"});
  EXPECT_EQ(ReadLines("Chapter1.txt"), Lines{"bank"});
  EXPECT_EQ(ReadLines("Промежуток.txt"_cp1251), Lines{"record"});

  // Writing to a name whose file exists under another case writes that file.
  TextFile file;
  file.Bind("Промежуток.txt"_cp1251);
  file.OpenForWriting();
  file.WriteLine("new");
  file.Close();
  EXPECT_NO_THROW(IOCheck());
  EXPECT_EQ(ReadBytes("ПРОМЕЖУТОК.TXT"), "new\r\n");
#ifndef _WIN32
  // On a file system that tells case apart, no second file was made, and two
  // entries that differ in case alone can both be there.
  EXPECT_FALSE(FileExists("Промежуток.txt"));

  // A name matching two entries but neither exactly finds neither.
  WriteBytes("TWIN.txt", "a");
  WriteBytes("twin.TXT", "b");
  // Neither entry is picked for the caller; the read ends in a file error.
  EXPECT_THROW(ReadLines("Twin.txt"), FileError);
#endif
}

TEST_F(TextFileTest, TheReadingLoopLeavesTheFileFree) {
  WriteBytes("f.txt", "a\r\n");
  // The lines are not wanted here; the call is made for what it leaves behind. A reader still open
  // would make the next open fail with 32.
  ReadLines("f.txt");
  TextFile writer;
  writer.Bind("f.txt");
  EXPECT_EQ(CodeAfter([&] { writer.OpenForWriting(); }), 0);
}

}  // namespace
