// quiz-bank: checks a question bank or title file of the quiz and imports
// one written in any editor. See bank/cli.h. `quiz-bank --window [FILE]`
// hands over to the bank window, a program of its own, so that the command
// line never loads the window system.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bank/cli.h"

namespace {

// The bank window: installed in the package's program folder, built beside
// quiz-bank.
std::filesystem::path WindowProgram() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  std::filesystem::path installed = folder / "../libexec/quiz/quiz-bank-window";
  return std::filesystem::exists(installed, error) ? installed : folder / "quiz-bank-window";
}

int StartWindow(const std::vector<std::string>& args) {
  if (args.size() > 2) {
    std::cerr << "Использование: quiz-bank --window [ФАЙЛ]\n";
    return 2;
  }
  std::string program = WindowProgram().string();
  std::vector<char*> argv{program.data()};
  std::string file = args.size() == 2 ? args[1] : "";
  if (args.size() == 2) argv.push_back(file.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  std::cerr << "quiz-bank: " << program << ": " << std::strerror(errno) << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--window") return StartWindow(args);
  return bank::Main(args, std::cout, std::cerr);
}
