// What DOS would hand the program: the command tail made from the host's arguments, and the
// program's path in DOS form.
#pragma once

#include <string>
#include <vector>

// The longest command tail DOS keeps in the program segment prefix.
constexpr size_t kMaxCommandTail = 127;
// The longest program path the program reads after its environment.
constexpr size_t kMaxProgramPath = 255;

struct CommandTail {
    std::string text;
    bool cut;  // the arguments did not fit and were cut at kMaxCommandTail characters
};

// The arguments as COMMAND.COM passes them: each one after a blank (so the tail keeps the blank
// that separated it from the program name), cut at kMaxCommandTail characters. No arguments
// give the empty tail.
CommandTail MakeCommandTail(const std::vector<std::string>& arguments);

// An absolute host path in DOS form: "C:" and the path with "\" between directories, case kept,
// cut at kMaxProgramPath characters.
std::string DosProgramPath(const std::string& absoluteHostPath);

// The absolute path of the running executable; argv0 made absolute when the system does not
// tell.
std::string ExecutablePath(const char* argv0);
