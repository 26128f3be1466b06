// The fuzz targets read their files through the memory host: it must cut
// and share files as the system's host does, or their properties would hold
// of another file layer than the program's.
#include "files/memory_host.h"

#include <string>

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "tests/support/recording.h"
#include "tests/support/temp_folder.h"
#include "text_file_fixture.h"

namespace {

using files::MemoryHost;
using testing_support::ReadLines;
using text_file_tests::CodeAfter;

TEST(MemoryHost, ReadsTheLinesTheSystemHostReads) {
  testing_support::TempFolder folder;
  const std::string long_line(300, 'x');
  const std::string cases[] = {
      "",
      "one",
      "a\r\nb\nc\rd\r\n\r\n",
      std::string("before\r\n\x1A") + "after\r\n",
      "after\r\n",
      long_line + "\r\n" + long_line,
      std::string(127, 'y') + "\r\n" + "z",  // a line end split by the buffer
  };
  for (const auto& bytes : cases) {
    testing_support::WriteBytes("lines.txt", bytes);
    MemoryHost host;
    host.files["lines.txt"] = bytes;
    EXPECT_EQ(ReadLines("lines.txt", host), ReadLines("lines.txt")) << bytes;
    EXPECT_EQ(host.OpenCount(), 0u);
  }
}

// The codes of the opens that the program's files meet, through each host.
TEST(MemoryHost, OpensGiveTheSystemHostsCodes) {
  testing_support::TempFolder folder;
  MemoryHost memory;
  for (files::Host* host : {static_cast<files::Host*>(&memory), &files::SystemHost()}) {
    files::TextFile writer(*host), reader(*host), other_reader(*host);
    for (auto* file : {&writer, &reader, &other_reader}) file->Bind("held.txt");
    EXPECT_EQ(CodeAfter([&] { reader.OpenForReading(); }), 2) << "a missing file";
    EXPECT_EQ(CodeAfter([&] { writer.OpenForWriting(); }), 0);
    EXPECT_EQ(CodeAfter([&] { reader.OpenForReading(); }), 32) << "a writer excludes a reader";
    writer.WriteLine("kept");
    EXPECT_EQ(CodeAfter([&] { writer.Close(); }), 0);
    EXPECT_EQ(CodeAfter([&] { reader.OpenForReading(); }), 0);
    EXPECT_EQ(CodeAfter([&] { other_reader.OpenForReading(); }), 0) << "readers share";
    EXPECT_EQ(CodeAfter([&] { writer.OpenForAppending(); }), 32) << "a reader excludes a writer";
    EXPECT_EQ(CodeAfter([&] { reader.Close(); }), 0);
    EXPECT_EQ(CodeAfter([&] { other_reader.Close(); }), 0);
    EXPECT_EQ(CodeAfter([&] { writer.OpenForAppending(); }), 0);
    writer.WriteLine("added");
    EXPECT_EQ(CodeAfter([&] { writer.Close(); }), 0);
    EXPECT_EQ(ReadLines("held.txt", *host), (testing_support::Lines{"kept", "added"}));
  }
  EXPECT_EQ(memory.OpenCount(), 0u);
}

}  // namespace
