// The Linux program's own options, its usage and its version.
#include "host/cli/host_options.h"

#include <string_view>

#include "host/font_notice.h"

#ifndef TEXTPAL_REVISION
#define TEXTPAL_REVISION "unknown"
#endif

const char kTextpalVersion[] = "0.10 (beta)";

namespace {

bool IsHostArgument(std::string_view argument) {
    return argument.starts_with("--") || argument == "-h";
}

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
            options.dosArguments.insert(options.dosArguments.end(), arguments.begin() + index + 1,
                                        arguments.end());
            break;
        }
        if (!IsHostArgument(argument)) {
            options.dosArguments.push_back(argument);
            continue;
        }
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const bool hasValue = equals != std::string::npos;
        if (name == "--png") {
            if (hasValue) {
                options.pngFile = argument.substr(equals + 1);
            } else if (index + 1 < arguments.size()) {
                options.pngFile = arguments[++index];
            }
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
                return UsageError("option '--color' takes auto, always or never, not '" + when +
                                  "'");
            }
            continue;
        }
        HostOptions::Action action = HostOptions::Action::kRun;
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
        if (hasValue) return UsageError("option '" + name + "' takes no value");
        if (flag != nullptr) {
            *flag = true;
            continue;
        }
        options.action = action;
        return options;
    }
    return options;
}

std::string HostUsage() {
    return "usage: textpal [host options] [switches]\n"
           "Runs the DOS palette utility TEXTPAL on an emulated VGA PC and shows its screen.\n"
           "\n"
           "Host options:\n"
           "  -h, --help    show this help and exit\n"
           "  --version     show the version and exit\n"
           "  --emulated    run on a fresh emulated VGA and show its screen afterwards\n"
           "  --reset       put the terminal's colours back to its defaults and exit\n"
           "  --png FILE    also write the screen at the end of the run as a PNG picture\n"
           "  --color=WHEN  colour the screen: auto (the default), always (into a pipe or a\n"
           "                file too) or never; --color alone is always\n"
           "  --            hand every argument after it to the program\n"
           "\n"
           "Switches (the program's own; textpal '/?' shows its help screen):\n"
           "  /T            display the colour palette table (also with no switches)\n"
           "  /I            enable background intensity\n"
           "  /B            enable blinking text\n"
           "  /R n          read colour n's palette value and red, green, blue (0-15)\n"
           "  /W n r g b    set colour n's red, green and blue (0-63 each)\n"
           "  /F n          fade to black and clear the screen, n (0-5) slows it\n"
           "  /D            show all 256 text attributes\n"
           "Numbers are decimal or hexadecimal ('$1F', 0x1F, 1Fh).\n";
}

std::string VersionText() {
    return std::string("textpal ") + kTextpalVersion + "\nrevision " + TEXTPAL_REVISION +
           "\n\nCopyright (c) 2021-2026 textpal developers; free software under the MIT "
           "licence.\n\n" +
           kFontNotice;
}
