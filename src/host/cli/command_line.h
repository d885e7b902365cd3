// SPDX-License-Identifier: MIT
// What DOS would hand the program: the command tail made from the host's arguments, and the
// program's path in DOS form.
#pragma once

#include <string>
#include <vector>

// The longest command tail DOS passes: the program segment prefix holds 127 bytes after the
// length, and the carriage return that ends the tail takes the last of them.
constexpr size_t kMaxCommandTail = 126;
// The longest program path the program reads after its environment.
constexpr size_t kMaxProgramPath = 255;

struct CommandTail {
    std::string text;
    bool cut;  // the arguments did not fit and were cut at kMaxCommandTail characters
};

// The arguments as COMMAND.COM passes them: each one converted from UTF-8 to CP437 and put
// after a blank (so the tail keeps the blank that separated it from the program name), cut at
// kMaxCommandTail characters. No arguments give the empty tail.
CommandTail MakeCommandTail(const std::vector<std::string>& arguments);

// An absolute host path in DOS form: "C:" and the path with "\" between directories, case kept,
// cut at kMaxProgramPath characters.
std::string DosProgramPath(const std::string& absoluteHostPath);

// The absolute path of the running executable; argv0 made absolute when the system does not
// tell.
std::string ExecutablePath(const char* argv0);
