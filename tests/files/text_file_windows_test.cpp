// Text files on Windows: sharing with other programs as the system itself
// enforces it, the names Windows refuses, and the UTF-16 names the
// Windows-1251 names become whatever the system's ANSI code page; and the
// folder claim's file as the system shows it; and links planted where the
// quiz writes.
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "files/folder_claim.h"
#include "files/journal_file.h"
#include "files/text_file.h"
#include "files/title_and_record.h"
#include "folder_claim_fixture.h"
#include "tests/support/temp_folder.h"
#include "text/cp1251.h"
#include "text_file_fixture.h"

namespace {

using namespace text_file_tests;

// Another program's hold on a file: a handle of its own, with its own access
// and sharing. Windows judges sharing by the handles open on a file, not by
// the process holding them, so a handle of this process stands for it.
class Holder {
 public:
  Holder(const wchar_t* name, DWORD access, DWORD sharing)
      : handle_(CreateFileW(name, access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Holder() {
    if (Holds()) CloseHandle(handle_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool Holds() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST_F(TextFileTest, AnotherProgramsAccessAndSharingDecideEachOpen) {
  constexpr DWORD kRead = GENERIC_READ;
  constexpr DWORD kWrite = GENERIC_WRITE;
  constexpr DWORD kShareRead = FILE_SHARE_READ;
  constexpr DWORD kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;
  struct Open {
    void (TextFile::*way)();
    int code;
  };
  struct Case {
    const char* holder;
    DWORD access;
    DWORD sharing;
    int reading, writing, appending;
  };
  const Case cases[] = {
      {"a copy of the quiz appending", kRead | kWrite, kShareRead, 32, 32, 32},
      {"a writer letting others read", kWrite, kShareRead, 32, 32, 32},
      {"a reader letting others read", kRead, kShareRead, 0, 32, 32},
      {"a reader letting nobody in", kRead, 0, 32, 32, 32},
      {"a reader letting others write", kRead, kShareBoth, 0, 0, 0},
      {"a writer letting others write", kWrite, kShareBoth, 32, 32, 32},
  };
  for (const auto& c : cases) {
    WriteBytes("held.txt", "content\r\n");
    {
      Holder holder(L"held.txt", c.access, c.sharing);
      ASSERT_TRUE(holder.Holds()) << c.holder << ": " << GetLastError();
      const Open opens[] = {
          {&TextFile::OpenForReading, c.reading},
          {&TextFile::OpenForWriting, c.writing},
          {&TextFile::OpenForAppending, c.appending},
      };
      for (const auto& open : opens) {
        TextFile file;
        file.Bind("held.txt");
        EXPECT_EQ(CodeAfter([&] { (file.*open.way)(); }), open.code) << c.holder;
      }
    }
    // A refused open for writing must not have emptied the file.
    if (c.writing != 0) {
      EXPECT_EQ(ReadBytes("held.txt"), "content\r\n") << c.holder;
    }
  }
  TextFile after;
  after.Bind("held.txt");
  EXPECT_EQ(CodeAfter([&] { after.OpenForAppending(); }), 0);
}

TEST_F(TextFileTest, EveryCharacterWindowsRefusesInANameGives123) {
  for (const char* name : {"a<b.txt", "a>b.txt", "a|b.txt", "a\"b.txt", "a?b.txt", "a*b.txt"}) {
    TextFile file;
    file.Bind(name);
    EXPECT_EQ(CodeAfter([&] { file.OpenForWriting(); }), 123) << name;
  }
}

// The entries of the current folder as Windows names them.
std::set<std::wstring> FolderEntries() {
  std::set<std::wstring> entries;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(L"*", &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") entries.insert(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

// Through the ANSI code page of a Windows that is not Russian, the bytes of
// "Промежуток.txt" would spell another name, such as "Ïðîìåæóòîê.txt".
TEST_F(TextFileTest, CyrillicNamesAreCreatedUnderTheirUtf16NamesWhateverTheAnsiCodePage) {
  for (std::string_view name : {"Промежуток.txt"_cp1251, "Имя.txt"_cp1251, "Ёлка ё№.txt"_cp1251}) {
    TextFile file;
    file.Bind(name);
    file.OpenForWriting();
    file.WriteLine("x");
    file.Close();
    EXPECT_EQ(CodeAfter([] {}), 0);
  }
  EXPECT_EQ(FolderEntries(), (std::set<std::wstring>{L"Промежуток.txt", L"Имя.txt", L"Ёлка ё№.txt"}))
      << "ANSI code page " << GetACP();
}

// What a teacher sees of the claim in the folder: a hidden file while the
// copy runs, which no other program can open, and nothing once it ends.
TEST_F(TextFileTest, TheFolderClaimIsAHiddenFileNobodyElseOpensAndGoneWhenLetGo) {
  {
    files::FolderClaim claim;
    ASSERT_TRUE(claim.Holds());
    DWORD attributes = GetFileAttributesW(L".quiz-lock");
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    HANDLE reader =
        CreateFileW(L".quiz-lock", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  }
  EXPECT_EQ(GetFileAttributesW(L".quiz-lock"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(folder_claim_tests::RefusalOfAClaim().code, 0);
}

// A symbolic link planted under the name of a file the quiz writes: the
// write is refused with 5 and the file it points to is left as it was; the
// claim is refused too, and the link stays. Making a symbolic link needs a
// right Windows gives administrators and developer mode; where the system
// does not make one (Wine 8 makes none), there is no case to try.
TEST(PlantedLinkTest, NothingIsWrittenThroughALink) {
  struct Case {
    const char* what;
    std::string_view name;
    void (*write)();
  };
  const Case cases[] = {
      {"registration", files::kRecordName, [] { files::StartRecord("A", "B"); }},
      {"the finish's record lines", files::kRecordName, [] { files::AppendResult("4", "80", "4"); }},
      {"the journal's row", files::kJournalName,
       [] {
         files::AppendJournalRow({"a", "b"});
       }},
      {"the folder claim", files::kClaimName, [] { EXPECT_FALSE(files::FolderClaim().Holds()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    testing_support::WriteBytes("elsewhere.txt", "keep\r\n");
    std::wstring link = std::filesystem::path(testing_support::HostName(c.name)).wstring();
    // Wine 8 answers success and makes nothing.
    BOOL made =
        CreateSymbolicLinkW(link.c_str(), L"elsewhere.txt", SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    DWORD made_attributes = GetFileAttributesW(link.c_str());
    if (!made || made_attributes == INVALID_FILE_ATTRIBUTES ||
        (made_attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      GTEST_SKIP() << "this system makes no symbolic link here";
    }
    try {
      c.write();
      if (c.name != files::kClaimName) ADD_FAILURE() << "written through the link";
    } catch (const files::FileError& error) {
      EXPECT_EQ(error.Code(), 5);
    }
    EXPECT_EQ(files::PendingFailure(), 0);
    EXPECT_EQ(testing_support::ReadBytes("elsewhere.txt"), "keep\r\n");
    DWORD attributes = GetFileAttributesW(link.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  }
}

}  // namespace
