// The program's start on the window system: the one object a program's entry
// makes before anything else, and what the system tells a program at launch.
// A program's `main` is the same on every platform:
//
//   int main(int argc, char** argv) {
//     tk::Program program(argc, argv);
//     return ui::RunQuiz(program.LaunchShowCode());
//   }
//
// The window system is up for as long as the Program lives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tk {

struct ProgramOptions {
  // The system's own dialogs (the open dialog) speak Russian like the
  // program's windows, whatever the system's language. Windows' dialogs
  // follow the system's language, so this changes nothing there.
  bool russian_dialogs = false;
};

class Program {
 public:
  // `argc` and `argv` are main's, and must outlive the Program.
  Program(int& argc, char** argv, ProgramOptions options = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The launch show code the system started the program with, where the
  // system has one (a Windows shortcut's "Run: Minimised" gives 7).
  std::optional<int> LaunchShowCode() const;
  // The arguments after the program's own name: on Windows in UTF-8, on
  // other systems as the system passed them.
  std::vector<std::string> Arguments() const;

  class Host {
   public:
    virtual ~Host() = default;
  };

 private:
  int& argc_;
  char** argv_;
  std::unique_ptr<Host> host_;
};

}  // namespace tk
