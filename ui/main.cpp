// The quiz program. The host has no launch show code, so the stored window
// states apply.
#include <QApplication>
#include <optional>

#include "ui/startup.h"

int main(int argc, char** argv) {
  QApplication host(argc, argv);
  return ui::RunQuiz(std::nullopt);
}
