// SPDX-License-Identifier: MIT
// The help screen: the banner, the usage line with the program's file name, the switches.
#include "front/help.h"

#include "front/arguments.h"
#include "runtime/process.h"
#include "runtime/text_stream.h"
#include "text/text_ops.h"

constexpr BoundedText<sizeof kVersionCharacters - 1> VersionText = kVersionCharacters;
constexpr BoundedText<5> YearText = "2021";
constexpr BoundedText<3> LineBreak = "\r\n";

namespace {

// Four blanks of indent, the switch filled to 12 characters, then its description.
void WriteOptionLine(const char* switchText, const char* description) {
    WriteLine(StandardOutput(), Spaces(4), PadRight(Text(switchText), 12), description);
}

void WriteEmptyLine() { WriteLine(StandardOutput()); }

// The part of the program's path after its last "\".
Text ProgramName() {
    const Text path = ArgumentText(0);
    return Piece(path, LastPos(Text("\\"), path) + 1, 255);
}

}  // namespace

void ShowHelp() {
    TextStream& out = StandardOutput();
    WriteLine(out, "DAV Ivoz Irer Uzerevi Vuzevuz ", VersionText, LineBreak, "(c) ", YearText,
              " textpal developers", LineBreak);
    WriteLine(out, "usage: ", ProgramName(), " [options]", LineBreak);
    WriteOptionLine("/?", "Display help and exit");
    WriteEmptyLine();
    WriteOptionLine("/T", "Display color palette table");
    WriteEmptyLine();
    WriteOptionLine("/I", "Enable background intensity");
    WriteOptionLine("/B", "Enable blinking text");
    WriteEmptyLine();
    WriteOptionLine("/R n", "Read color palette n (0-15)");
    WriteOptionLine("/W n r g b", "Write color palette n (0-15). r, g and b (0-63)");
    WriteEmptyLine();
    WriteOptionLine("/F n", "Fade to black and clear screen, with n (0-5) step slow down");
    WriteEmptyLine();
    Halt(kExitNormal);
}
