// quiz-bank-window, the bank window on Linux: quiz-bank --window [FILE]
// starts it. The host has no launch show code.
#include <QApplication>
#include <optional>
#include <string>

#include "bank/window/bank_form.h"

int main(int argc, char** argv) {
  QApplication host(argc, argv);
  std::optional<std::string> file;
  if (argc > 1) file = argv[1];
  return bank::window::Run(file, std::nullopt);
}
