// What the text-file tests of every platform share: a fresh current folder
// for each test, the code the I/O check raises after a step, and the names
// every one of them uses.
#pragma once

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "tests/support/temp_folder.h"

namespace text_file_tests {

using files::TextFile;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The code that the I/O check raises after `step`, or 0.
template <typename Step>
int CodeAfter(Step step) {
  step();
  try {
    files::IOCheck();
  } catch (const files::FileError& error) {
    return error.Code();
  }
  return 0;
}

class TextFileTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder_;
};

}  // namespace text_file_tests
