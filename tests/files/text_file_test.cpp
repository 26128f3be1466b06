#include "files/text_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "tests/files/temp_folder.h"
#include "text/cp1251.h"

namespace {

using files::FileError;
using files::IOCheck;
using files::TextFile;
using testing_support::FileExists;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// Reads `name` the way the system does and returns its lines.
std::vector<std::string> ReadLines(std::string_view name) {
  std::vector<std::string> lines;
  files::ReadEveryLine(name, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

// The code that the I/O check raises after `step`, or 0.
template <typename Step>
int CodeAfter(Step step) {
  step();
  try {
    IOCheck();
  } catch (const FileError& error) {
    return error.Code();
  }
  return 0;
}

class TextFileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

using Lines = std::vector<std::string>;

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
  for (const auto& c : cases) {
    WriteBytes("f.txt", c.bytes);
    EXPECT_EQ(ReadLines("f.txt"), c.lines) << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(TextFileTest, LinesLongerThanTheBufferAndSplitLineEndsAreReadWhole) {
  // The CR of each line end falls on the last byte of a 128-byte buffer fill.
  std::string line127(127, 'x');
  std::string line1000(1000, 'y');
  WriteBytes("f.txt", line127 + "\r\n" + line1000 + "\r\nend");
  EXPECT_EQ(ReadLines("f.txt"), (Lines{line127, line1000, "end"}));
}

TEST_F(TextFileTest, EndOfFileTestConsumesNothing) {
  WriteBytes("f.txt", "a\r\nb");
  TextFile file;
  file.Bind("f.txt");
  file.OpenForReading();
  std::string line;
  EXPECT_FALSE(file.AtEnd());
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
  file.WriteLine(std::string("\xE0\r\n\0", 4));
  file.WriteLine(std::string(300, 'z'));
  EXPECT_NO_THROW(IOCheck());
  file.Close();
  EXPECT_NO_THROW(IOCheck());
  EXPECT_EQ(ReadBytes("out.txt"), std::string("\r\n\xE0\r\n\0\r\n", 8) + std::string(300, 'z') + "\r\n");
}

TEST_F(TextFileTest, OutputIsPassedOnlyWhenTheBufferFills) {
  TextFile file;
  file.Bind("out.txt");
  file.OpenForWriting();
  file.WriteLine("short");
  EXPECT_EQ(ReadBytes("out.txt"), "");
  file.WriteLine(std::string(200, 'q'));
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
  EXPECT_EQ(CodeAfter([] {}), 103);
}

TEST_F(TextFileTest, OpenFailuresGiveTheHostsCodes) {
  WriteBytes("readonly.txt", "keep\r\n");
  chmod("readonly.txt", 0444);
  std::filesystem::create_directory("folder");
  struct Case {
    const char* name;
    void (TextFile::*open)();
    int code;
  };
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
      {"bad\x98name.txt", &TextFile::OpenForWriting, 123},
  };
  for (const auto& c : cases) {
    TextFile file;
    file.Bind(c.name);
    EXPECT_EQ(CodeAfter([&] { (file.*c.open)(); }), c.code) << c.name;
    EXPECT_EQ(file.CurrentState() == TextFile::State::kClosed, c.code != 0) << c.name;
  }
  EXPECT_FALSE(FileExists("missing.txt"));  // appending creates nothing
  EXPECT_EQ(ReadBytes("readonly.txt"), "keep\r\n");
  EXPECT_EQ(files::MessageFor(3), "Invalid filename");
}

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
  EXPECT_TRUE(at_end);
  std::string line = "stale";
  EXPECT_EQ(CodeAfter([&] { closed.ReadLine(line); }), 104);
  EXPECT_EQ(line, "");

  TextFile reading;
  reading.Bind("f.txt");
  reading.OpenForReading();
  EXPECT_EQ(CodeAfter([&] { reading.WriteLine("x"); }), 105);
  EXPECT_EQ(reading.CurrentState(), TextFile::State::kReading);

  TextFile writing;
  writing.Bind("g.txt");
  writing.OpenForWriting();
  EXPECT_EQ(CodeAfter([&] { writing.AtEnd(); }), 104);
  EXPECT_EQ(CodeAfter([&] { writing.Close(); }), 0);
  EXPECT_EQ(CodeAfter([&] { writing.Close(); }), 103);
}

TEST_F(TextFileTest, TooManyOpenFiles) {
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  int probe = open("/dev/null", O_RDONLY);
  ASSERT_GE(probe, 0);
  close(probe);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(probe);  // the next descriptor is out of range
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  TextFile file;
  file.Bind("new.txt");
  file.OpenForWriting();
  setrlimit(RLIMIT_NOFILE, &saved);  // before raising: the runtime may need a descriptor
  int code = CodeAfter([] {});
  EXPECT_EQ(code, 4);
  EXPECT_EQ(files::MessageFor(code), "Too many open files");
}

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
    WriteBytes("shared.txt", "content\r\n");
    TextFile one, two;
    one.Bind("shared.txt");
    two.Bind("shared.txt");
    ASSERT_EQ(CodeAfter([&] { (one.*c.first)(); }), 0);
    EXPECT_EQ(CodeAfter([&] { (two.*c.second)(); }), c.code);
    one.Close();
    EXPECT_EQ(CodeAfter([] {}), 0);
    // An open that is refused must not have emptied the file first.
    if (c.first == &TextFile::OpenForReading) {
      EXPECT_EQ(ReadBytes("shared.txt"), "content\r\n");
    }
  }
}

TEST_F(TextFileTest, ASecondProgramHoldingTheFileExcludesEveryOpen) {
  WriteBytes("record.txt", "pupil\r\n");
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TextFile held;
    held.Bind("record.txt");
    held.OpenForAppending();
    char byte = files::PendingFailure() == 0 ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    (void)!read(done[0], &byte, 1);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  for (auto open : {&TextFile::OpenForReading, &TextFile::OpenForWriting, &TextFile::OpenForAppending}) {
    TextFile file;
    file.Bind("record.txt");
    EXPECT_EQ(CodeAfter([&] { (file.*open)(); }), 32);
  }
  EXPECT_EQ(ReadBytes("record.txt"), "pupil\r\n");
  (void)!write(done[1], "x", 1);
  int status = 0;
  waitpid(child, &status, 0);
  TextFile after;
  after.Bind("record.txt");
  EXPECT_EQ(CodeAfter([&] { after.OpenForAppending(); }), 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST_F(TextFileTest, FullDiskFailsAtClosePassOrWriteLine) {
  ASSERT_EQ(symlink("/dev/full", "full.txt"), 0);
  {
    TextFile file;
    file.Bind("full.txt");
    ASSERT_EQ(CodeAfter([&] { file.OpenForWriting(); }), 0);
    TextFile second;  // a device is no ordinary file: nobody holds it alone
    second.Bind("full.txt");
    EXPECT_EQ(CodeAfter([&] { second.OpenForWriting(); }), 0);
    EXPECT_EQ(CodeAfter([&] { file.WriteLine("short"); }), 0);  // still in the buffer
    EXPECT_EQ(CodeAfter([&] { file.Close(); }), 112);
    EXPECT_EQ(files::MessageFor(112), "I/O error 112");
    EXPECT_EQ(file.CurrentState(), TextFile::State::kWriting);
    // The buffer was emptied by the failed pass: the next close has nothing to pass.
    EXPECT_EQ(CodeAfter([&] { file.Close(); }), 0);
  }
  TextFile file;
  file.Bind("full.txt");
  file.OpenForAppending();
  EXPECT_EQ(CodeAfter([&] { file.WriteLine(std::string(300, 'x')); }), 112);
}

// Mended: in the original a file error left the file open, and locked, until
// the program ended. Here the text file releases it when it goes away.
TEST_F(TextFileTest, AFailedCloseDoesNotHoldTheFileOnceTheTextFileIsGone) {
  // A file size limit of 0 makes every pass of output to an ordinary file fail.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_IGN);
  rlimit none = saved;
  none.rlim_cur = 0;
  int close_code = 0;
  int code_while_held = 0;
  {
    TextFile file;
    file.Bind("record.txt");
    ASSERT_EQ(CodeAfter([&] { file.OpenForWriting(); }), 0);
    file.WriteLine("pupil");
    setrlimit(RLIMIT_FSIZE, &none);
    file.Close();
    setrlimit(RLIMIT_FSIZE, &saved);
    close_code = CodeAfter([] {});
    EXPECT_EQ(file.CurrentState(), TextFile::State::kWriting);
    TextFile other;
    other.Bind("record.txt");
    code_while_held = CodeAfter([&] { other.OpenForReading(); });
  }
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(close_code, 112);  // the file size limit reads as a full disk
  EXPECT_EQ(code_while_held, 32);
  TextFile again;
  again.Bind("record.txt");
  EXPECT_EQ(CodeAfter([&] { again.OpenForWriting(); }), 0);
  EXPECT_EQ(ReadBytes("record.txt"), "");
}

TEST_F(TextFileTest, RebindingReleasesAnOpenFile) {
  WriteBytes("f.txt", "x\r\n");
  TextFile file;
  file.Bind("f.txt");
  file.OpenForWriting();
  file.WriteLine("kept");
  file.Bind("f.txt");
  EXPECT_EQ(file.CurrentState(), TextFile::State::kClosed);
  EXPECT_EQ(CodeAfter([] {}), 0);  // rebinding raises nothing
  EXPECT_EQ(ReadBytes("f.txt"), "kept\r\n");
  TextFile other;
  other.Bind("f.txt");
  EXPECT_EQ(CodeAfter([&] { other.OpenForWriting(); }), 0);
}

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
  EXPECT_FALSE(FileExists("Промежуток.txt"));

  // A name matching two entries but neither exactly finds neither.
  WriteBytes("TWIN.txt", "a");
  WriteBytes("twin.TXT", "b");
  EXPECT_THROW(ReadLines("Twin.txt"), FileError);
}

TEST_F(TextFileTest, TheReadingLoopLeavesTheFileFree) {
  WriteBytes("f.txt", "a\r\n");
  ReadLines("f.txt");
  TextFile writer;
  writer.Bind("f.txt");
  EXPECT_EQ(CodeAfter([&] { writer.OpenForWriting(); }), 0);
}

}  // namespace
