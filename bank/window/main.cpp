// The bank window's program: quiz-bank-window on Linux (quiz-bank --window
// [FILE] starts it), QuizBank.exe on Windows. The file is the first argument,
// which a bank dropped onto the program file gives too. The system's open
// dialog speaks Russian like the window, whatever the system's language.
#include <optional>
#include <string>
#include <vector>

#include "bank/window/bank_form.h"
#include "toolkit/program.h"

int main(int argc, char** argv) {
  tk::Program program(argc, argv, {.russian_dialogs = true});
  std::vector<std::string> arguments = program.Arguments();
  std::optional<std::string> file;
  if (!arguments.empty()) file = arguments.front();
  return bank::window::Run(file, program.LaunchShowCode());
}
