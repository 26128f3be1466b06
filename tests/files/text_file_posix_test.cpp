// Text-file failures that only a POSIX system lets a test bring about: a
// descriptor limit, a second process made by fork, the device /dev/full and
// a file size limit; the folder claim of a second process that is killed;
// and links planted where the quiz writes.
// Their Windows counterparts, where there are any, are in
// text_file_windows_test.cpp.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "files/folder_claim.h"
#include "files/journal_file.h"
#include "files/text_file.h"
#include "files/title_and_record.h"
#include "folder_claim_fixture.h"
#include "tests/support/temp_folder.h"
#include "text_file_fixture.h"

namespace {

using namespace text_file_tests;

TEST_F(TextFileTest, TooManyOpenFiles) {
  // The host is called once before the limit: under UndefinedBehaviorSanitizer
  // the first check of a virtual call needs a file descriptor of its own.
  TextFile warm_up;
  warm_up.Bind("new.txt");
  ASSERT_EQ(CodeAfter([&] { warm_up.OpenForReading(); }), 2);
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
  {
    TextFile file;
    file.Bind("/dev/full");
    ASSERT_EQ(CodeAfter([&] { file.OpenForWriting(); }), 0);
    TextFile second;  // a device is no ordinary file: nobody holds it alone
    second.Bind("/dev/full");
    EXPECT_EQ(CodeAfter([&] { second.OpenForWriting(); }), 0);
    EXPECT_EQ(CodeAfter([&] { file.WriteLine("short"); }), 0);  // still in the buffer
    EXPECT_EQ(CodeAfter([&] { file.Close(); }), 112);
    EXPECT_EQ(files::MessageFor(112), "I/O error 112");
    EXPECT_EQ(file.CurrentState(), TextFile::State::kWriting);
    // The buffer was emptied by the failed pass: the next close has nothing to pass.
    EXPECT_EQ(CodeAfter([&] { file.Close(); }), 0);
  }
  TextFile file;
  file.Bind("/dev/full");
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

// A copy that crashes or is killed must not keep its folder from the next.
TEST_F(TextFileTest, AFolderClaimedByAnotherProgramIsFreeOnceThatProgramIsKilled) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    files::FolderClaim claim;
    char byte = claim.Holds() ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    for (;;) pause();
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_EQ(folder_claim_tests::RefusalOfAClaim().code, 32);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(folder_claim_tests::RefusalOfAClaim().code, 0);
  for (int fd : ready) close(fd);
}

// A link planted in the lesson folder under the name of a file the quiz
// writes, pointing at another file or at none: the write is refused with 5,
// as the error box shows it, and the other file is neither changed nor
// made. The claim, refused likewise, leaves the copy unclaimed as any other
// failure of it does. Reading still follows a link.
TEST(PlantedLinkTest, NothingIsWrittenThroughALink) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::string_view name;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"registration", files::kRecordName, [] { files::StartRecord("A", "B"); }},
      {"the finish's record lines", files::kRecordName, [] { files::AppendResult("4", "80", "4"); }},
      {"the journal's row", files::kJournalName,
       [] {
         files::AppendJournalRow({"a", "b"});
       }},
      {"a new journal (quiz-bank journal)", files::kJournalName,
       [] {
         files::Host::Handle file{};
         int failure =
             files::SystemHost().Open(files::kJournalName, files::Access::kWrite, files::Sharing::kReading,
                                      files::Creation::kCreateOrEmpty, file);
         if (failure != 0) throw files::FileError(files::MessageFor(failure), failure);
         files::SystemHost().Close(file, false);
       }},
      {"the folder claim", files::kClaimName, [] { EXPECT_FALSE(files::FolderClaim().Holds()); }},
  };
  for (const auto& c : cases) {
    for (bool target_exists : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (target_exists ? ", link to a file" : ", dangling link"));
      testing_support::TempFolder folder;
      const std::string name = testing_support::HostName(c.name);
      if (target_exists) testing_support::WriteBytes("elsewhere.txt", "keep\r\n");
      fs::create_symlink("elsewhere.txt", name);
      try {
        c.write();
        if (c.name != files::kClaimName) ADD_FAILURE() << "written through the link";
      } catch (const files::FileError& error) {
        EXPECT_EQ(error.Code(), 5);
        EXPECT_STREQ(error.what(), "File access denied");
      }
      EXPECT_EQ(files::PendingFailure(), 0);
      EXPECT_TRUE(fs::is_symlink(name));
      EXPECT_EQ(testing_support::FileExists("elsewhere.txt"), target_exists);
      if (target_exists) {
        EXPECT_EQ(testing_support::ReadBytes("elsewhere.txt"), "keep\r\n");
      }
    }
  }

  testing_support::TempFolder folder;
  testing_support::WriteBytes("elsewhere.txt", "A B\r\n");
  fs::create_symlink("elsewhere.txt", testing_support::HostName(files::kRecordName));
  struct Labels : files::ResultLabels {
    void ShowLine(int, const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
  } labels;
  files::ReadRecord(labels);
  EXPECT_EQ(labels.lines, std::vector<std::string>{"A B"});
}

// A FIFO under the bank's name: the quiz once froze at Start, waiting for
// a writer. It is refused at once, with 5, as a folder is.
TEST_F(TextFileTest, AFifoIsRefusedAtOnceNotWaitedOn) {
  ASSERT_EQ(mkfifo("Chapter1.txt", 0600), 0);
  TextFile file;
  file.Bind("Chapter1.txt");
  EXPECT_EQ(CodeAfter([&] { file.OpenForReading(); }), 5);
  EXPECT_EQ(CodeAfter([&] { file.OpenForAppending(); }), 5);
  EXPECT_EQ(file.CurrentState(), TextFile::State::kClosed);
}

}  // namespace
