// SPDX-License-Identifier: MIT
// The DOS command tail and program path made from the host's arguments.
#include "host/cli/command_line.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/shared/cp437.h"

// An empty argument still adds its blank, so the arguments "/R" and "" give the tail " /R ".
CommandTail MakeCommandTail(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += ' ';
        // Converting before the length is measured makes the limit count CP437 bytes, not UTF-8
        // ones: "é" takes one byte of the tail instead of two.
        text += Cp437FromUtf8(argument);
    }
    const bool cut = text.size() > kMaxCommandTail;
    if (cut) text.resize(kMaxCommandTail);
    return {text, cut};
}

std::string DosProgramPath(const std::string& absoluteHostPath) {
    std::string path = "C:" + absoluteHostPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    // The "C:" prefix counts toward the limit, so at most 253 characters of the host path are
    // kept.
    if (path.size() > kMaxProgramPath) path.resize(kMaxProgramPath);
    return path;
}

std::string ExecutablePath(const char* argv0) {
    std::error_code error;
    // The error_code overload reports a failed lookup in error instead of throwing, which lets the
    // fallback to argv0 run.
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) path = std::filesystem::absolute(argv0, error);
    return path.string();
}
