#include "files/case_insensitive_entry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "text/cp1251.h"

namespace {

using testing_support::PathOf;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// A folder's entries (UTF-8 names), a Windows-1251 name looked up in it, and
// the entry taken for it, if any.
TEST(CaseInsensitiveEntry, TheOneEntryThatMatchesRegardlessOfCase) {
  struct Case {
    std::vector<std::string> entries;
    std::string_view name;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {{"Chapter1.txt"}, "Chapter1.txt", "Chapter1.txt"},
      {{"CHAPTER1.TXT", "other.txt"}, "Chapter1.txt", "CHAPTER1.TXT"},
      {{"ИМЯ.TXT"}, "Имя.txt"_cp1251, "ИМЯ.TXT"},
      {{"Ёлка.txt"}, "ёлка.txt"_cp1251, "Ёлка.txt"},
      {{"Имя.txt"}, "Ими.txt"_cp1251, std::nullopt},
      {{"Chapter1.txt.bak"}, "Chapter1.txt", std::nullopt},
      {{}, "Chapter1.txt", std::nullopt},
      // A name the code page cannot hold is no spelling of any Windows-1251 name.
      {{"Имя\u2116\u0301.txt"}, "Имя№?.txt"_cp1251, std::nullopt},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    std::filesystem::create_directory(PathOf("lesson"));
    for (const auto& entry : c.entries) WriteBytes("lesson/" + entry, "x");
    EXPECT_EQ(files::CaseInsensitiveEntry("lesson", c.name), c.found) << c.name;
  }
}

TEST(CaseInsensitiveEntry, AFolderThatCannotBeReadHasNoEntry) {
  TempFolder folder;
  WriteBytes("file.txt", "x");
  EXPECT_EQ(files::CaseInsensitiveEntry("missing", "file.txt"), std::nullopt);
  EXPECT_EQ(files::CaseInsensitiveEntry("file.txt", "file.txt"), std::nullopt);
}

#ifndef _WIN32
// Only a file system that tells case apart holds two such names.
TEST(CaseInsensitiveEntry, OfTwoThatDifferOnlyInCaseNeitherIsTheOne) {
  TempFolder folder;
  WriteBytes("chapter1.txt", "x");
  WriteBytes("CHAPTER1.TXT", "x");
  EXPECT_EQ(files::CaseInsensitiveEntry(".", "Chapter1.txt"), std::nullopt);
  EXPECT_EQ(files::CaseInsensitiveEntry(".", "chapter1.txt"), std::nullopt);
}
#endif

}  // namespace
