// A second copy of the quiz, as far as the result record is concerned: it
// holds the record in the current folder open for appending, as the finishing
// step does, says "held" on its standard output, and lets go once its
// standard input is closed.
#include <cstdio>
#include <iostream>
#include <string>

#include "files/text_file.h"
#include "files/title_and_record.h"

int main() {
  files::TextFile record;
  record.Bind(files::kRecordName);
  record.OpenForAppending();
  try {
    files::IOCheck();
  } catch (const files::FileError& error) {
    std::cerr << "record_holder: " << error.what() << '\n';
    return 1;
  }
  std::cout << "held" << std::endl;
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  record.Close();
  return 0;
}
