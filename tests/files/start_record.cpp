// Starts the record in the current folder as many times as asked, as a
// registration tried again does, and says how each try went: "ok" or the
// error's message, one line each.
#include <cstdlib>
#include <iostream>

#include "files/text_file.h"
#include "files/title_and_record.h"

int main(int argc, char** argv) {
  int tries = argc > 1 ? std::atoi(argv[1]) : 1;
  for (int attempt = 0; attempt < tries; ++attempt) {
    try {
      files::StartRecord("a", "b");
      std::cout << "ok\n";
    } catch (const files::FileError& error) {
      std::cout << error.what() << '\n';
    }
  }
  return 0;
}
