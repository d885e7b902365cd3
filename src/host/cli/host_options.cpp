// SPDX-License-Identifier: MIT
// The Linux program's own options, its usage and its version.
#include "host/cli/host_options.h"

#include <string_view>

#include "host/cli/hosted_program.h"
#include "host/font_notice.h"
#include "host/revision.h"

// The header's extern declaration gives this const array external linkage, which the
// TheHostedProgram definitions need to build their version lines from it.
const char kTextpalVersion[] = "0.10 (beta)";

namespace {

// Every argument that starts with "--" counts, known or not, so a mistyped long option ends in a
// usage error instead of reaching the DOS program. "-h" is compared whole: "-hx" and "-h=1" go to
// the DOS program.
bool IsHostArgument(std::string_view argument) {
    return argument.starts_with("--") || argument == "-h";
}

// The result starts from fresh options, so nothing read before the error survives in it: "--reset
// --bogus" comes back with reset false.
HostOptions UsageError(std::string error) {
    HostOptions options;
    options.action = HostOptions::Action::kUsageError;
    options.error = std::move(error);
    return options;
}

}  // namespace

HostOptions ParseHostOptions(const std::vector<std::string>& arguments) {
    HostOptions options;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--") {
            // When "--" is the last argument, index + 1 equals the size and the inserted range is
            // empty.
            options.dosArguments.insert(options.dosArguments.end(), arguments.begin() + index + 1,
                                        arguments.end());
            break;
        }
        if (!IsHostArgument(argument)) {
            options.dosArguments.push_back(argument);
            continue;
        }
        const size_t equals = argument.find('=');
        // Only the first "=" splits, so "--png=a=b.png" names the file "a=b.png". Without one,
        // equals is npos and substr returns the whole argument.
        const std::string name = argument.substr(0, equals);
        const bool hasValue = equals != std::string::npos;
        if (name == "--png") {
            if (hasValue) {
                options.pngFile = argument.substr(equals + 1);
            } else if (index + 1 < arguments.size()) {
                // The next argument is taken as the file name whatever it looks like, even
                // "--reset". Advancing index keeps the loop from reading it again as an option.
                options.pngFile = arguments[++index];
            }
            // An empty name, as from "--png=", has to be refused because an empty pngFile means
            // that no picture is asked for.
            if (options.pngFile.empty()) return UsageError("option '--png' needs a file name");
            continue;
        }
        if (name == "--color") {
            // "--color" alone is "--color=always", as GNU tools take it.
            const std::string when = hasValue ? argument.substr(equals + 1) : "always";
            if (when == "auto") {
                options.colour = ColourWhen::Auto;
            } else if (when == "always") {
                options.colour = ColourWhen::Always;
            } else if (when == "never") {
                options.colour = ColourWhen::Never;
            } else {
                // "--color=" ends here too: it has an "=", so its value is the empty string and
                // not the default "always".
                return UsageError("option '--color' takes auto, always or never, not '" + when +
                                  "'");
            }
            continue;
        }
        HostOptions::Action action = HostOptions::Action::kRun;
        // The options left are of two kinds: those that set a flag and let the reading go on, and
        // those that end it with an action. flag stays null for the second kind, which is how the
        // code below tells them apart.
        bool* flag = nullptr;
        if (name == "--help" || name == "-h") {
            action = HostOptions::Action::kHelp;
        } else if (name == "--version") {
            action = HostOptions::Action::kVersion;
        } else if (name == "--emulated") {
            flag = &options.emulated;
        } else if (name == "--reset") {
            flag = &options.reset;
        } else {
            return UsageError("unknown option '" + name + "'");
        }
        // This comes before the flag or the action is stored, so "--help=x" is an error and shows
        // no help as asked.
        if (hasValue) return UsageError("option '" + name + "' takes no value");
        if (flag != nullptr) {
            *flag = true;
            continue;
        }
        // Later arguments are not looked at: "--help --bogus" gives the help, while "--bogus
        // --help" gives a usage error.
        options.action = action;
        return options;
    }
    return options;
}

std::string HostUsage() {
    const HostedProgram& program = TheHostedProgram();
    // An empty switches text changes the usage in two places: the first line says "arguments"
    // instead of "switches", and the closing section is left out together with its blank line.
    const bool switches = !program.switches.empty();
    return "usage: " + program.name + " [host options] [" + (switches ? "switches" : "arguments") +
           "]\n" + program.description +
           "\n"
           "Host options:\n"
           "  -h, --help    show this help and exit\n"
           "  --version     show the version and exit\n"
           "  --emulated    run on a fresh emulated VGA and show its screen afterwards\n"
           "  --reset       put the terminal's colours back to its defaults and exit\n"
           "  --png FILE    also write the screen at the end of the run as a PNG picture\n"
           "  --color=WHEN  colour the screen: auto (the default), always (into a pipe or a\n"
           "                file too) or never; --color alone is always\n"
           "  --            hand every argument after it to the program\n" +
           (switches ? "\n" + program.switches : "");
}

std::string VersionText() {
    const std::string revision = kTextpalRevision;
    return TheHostedProgram().version + "\n" +
           (revision.empty() ? "" : "revision " + revision + "\n") +
           "\nCopyright (c) 2021-2026 textpal developers; free software under the MIT "
           "licence.\n\n" +
           kFontNotice;
}
