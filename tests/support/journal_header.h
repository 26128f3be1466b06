// The class journal's header row as the quiz writes it, made from the
// journal's column table, so that no test keeps a copy of its text.
#pragma once

#include <string>

#include "files/journal_file.h"
#include "text/cp1251.h"

namespace testing_support {

// The header row with its CR LF, as UTF-8 for tests that write their
// expected files in UTF-8.
inline std::string JournalHeaderUtf8() {
  return cp1251::ToUtf8(files::CsvRow(files::JournalHeader()) + "\r\n").value();
}

}  // namespace testing_support
