// The quiz program, on every platform. The one outside input it takes is the
// show code the system started it with, where the system has one (a Windows
// shortcut's "Run: Minimised", say).
#include "toolkit/program.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  tk::Program program(argc, argv);
  return ui::RunQuiz(program.LaunchShowCode());
}
