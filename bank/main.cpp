// quiz-bank: checks a question bank or title file of the quiz and imports
// one written in any editor. See bank/cli.h.
#include <iostream>
#include <string>
#include <vector>

#include "bank/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return bank::Main(args, std::cout, std::cerr);
}
