/*
 * Passes the program's start and its launch questions on to the backend, and holds the host object
 * made at the start until destruction.
 */
#include "toolkit/program.h"

#include "toolkit/backend.h"

namespace tk {

Program::Program(int& argc, char** argv, ProgramOptions options)
    : argc_(argc), argv_(argv), host_(backend::StartProgram(argc, argv, options)) {}

Program::~Program() = default;

std::optional<int> Program::LaunchShowCode() const { return backend::LaunchShowCode(); }

std::vector<std::string> Program::Arguments() const { return backend::ProgramArguments(argc_, argv_); }

}  // namespace tk
