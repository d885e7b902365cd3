// SPDX-License-Identifier: MIT
// The Linux console through its ioctls, and the kernel's state in /proc and /sys.
#include "host/terminal/linux_console/linux_console_device.h"

#include <dirent.h>
#include <errno.h>
#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/terminal/linux_console/cell_redraw.h"
#include "host/terminal/tty/terminal_restore.h"

namespace {

// Reads and sets the console's 16 colours, works out the colours it booted with and has its cells
// drawn again. The map in use passes through ioctls as 48 bytes, while the boot map is the
// built-in one with the channel lists of the kernel command line laid over it. RedrawCells does
// nothing until OpenCells has succeeded; OpenCells also registers the redraw with
// terminal_restore, and the destructor withdraws it before closing the device.
constexpr size_t kMapBytes = 48;  // red, green and blue of 16 colours

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The kernel's built-in colour map.
constexpr ConsoleColourMap kBuiltInMap = {{
    {0x00, 0x00, 0x00}, {0xaa, 0x00, 0x00}, {0x00, 0xaa, 0x00}, {0xaa, 0x55, 0x00},
    {0x00, 0x00, 0xaa}, {0xaa, 0x00, 0xaa}, {0x00, 0xaa, 0xaa}, {0xaa, 0xaa, 0xaa},
    {0x55, 0x55, 0x55}, {0xff, 0x55, 0x55}, {0x55, 0xff, 0x55}, {0xff, 0xff, 0x55},
    {0x55, 0x55, 0xff}, {0xff, 0x55, 0xff}, {0x55, 0xff, 0xff}, {0xff, 0xff, 0xff},
}};

// A list of 1 to 16 integers separated by commas, as the kernel reads an array parameter;
// nothing when it would refuse it. Each value is kept as the console keeps it, in a byte.
std::optional<std::vector<uint8_t>> ParseChannelList(const std::string& text) {
    std::vector<uint8_t> values;
    size_t at = 0;
    while (true) {
        // With no comma left, find gives npos and min turns it into the text's end, which ends the
        // loop below. For "0,170" end is 1, then 5.
        const size_t end = std::min(text.find(',', at), text.size());
        const std::string number = text.substr(at, end - at);
        // An empty item refuses "", "1,,2" and a trailing comma alike; the size test refuses a
        // 17th value.
        if (number.empty() || values.size() == 16) return std::nullopt;
        errno = 0;
        char* rest = nullptr;
        // Base 0 takes the prefixes of C: 170, 0xaa and 0252 are the same value.
        const long value = std::strtol(number.c_str(), &rest, 0);
        // strtol skips leading white space, so that is refused separately, and long may be wider
        // than 32 bits, so the range is tested too.
        if (errno != 0 || *rest != '\0' || std::isspace(static_cast<unsigned char>(number[0])) ||
            value < INT32_MIN || value > INT32_MAX) {
            return std::nullopt;
        }
        // The cast keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
        values.push_back(static_cast<uint8_t>(value));
        if (end == text.size()) return values;
        at = end + 1;
    }
}

// Whether a console driver bound to the virtual consoles draws on a framebuffer (fbcon calls
// itself a "frame buffer device" in /sys/class/vtconsole).
bool FramebufferConsoleBound(const std::string& vtconsoles) {
    DIR* dir = opendir(vtconsoles.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("vtcon", 0) != 0) continue;
        const auto bound = ReadFile(vtconsoles + "/" + name + "/bind");
        const auto driver = ReadFile(vtconsoles + "/" + name + "/name");
        // Several drivers can be listed, bound or not, so both files must agree for the same
        // entry. The values are matched by prefix and by part because the files end in a newline.
        if (bound && bound->rfind("1", 0) == 0 && driver &&
            driver->find("frame buffer") != std::string::npos) {
            found = true;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

ConsoleColourMap BootColourMapFrom(const std::string& kernelCommandLine) {
    ConsoleColourMap map = kBuiltInMap;
    std::istringstream words(kernelCommandLine);
    std::string word;
    while (words >> word) {
        const size_t equals = word.find('=');
        if (equals == std::string::npos) continue;
        std::string name = word.substr(0, equals);
        // Just the name is changed, so a minus sign in the value stays.
        std::replace(name.begin(), name.end(), '-', '_');  // the kernel takes either
        // The member pointer picks the one channel that the loop below fills; other words of the
        // command line give null and are passed over.
        uint8_t Rgb8::*channel = name == "vt.default_red"   ? &Rgb8::red
                                 : name == "vt.default_grn" ? &Rgb8::green
                                 : name == "vt.default_blu" ? &Rgb8::blue
                                                            : nullptr;
        if (channel == nullptr) continue;
        const auto values = ParseChannelList(word.substr(equals + 1));
        if (!values) continue;
        // A short list changes the first colours alone: vt.default_red=0,255 sets the red of
        // colours 0 and 1 and leaves the other 14. A later list for the same channel writes over
        // an earlier one.
        for (size_t i = 0; i < values->size(); ++i) map[i].*channel = (*values)[i];
    }
    return map;
}

ConsoleDevice::Mode LinuxConsoleDevice::ConsoleMode() {
    // The mode is asked once and kept, a failed ioctl as NotConsole, so later calls do not see a
    // change of mode.
    if (!mode_) {
        int mode = 0;
        mode_ = ioctl(fd_, KDGETMODE, &mode) != 0 ? Mode::NotConsole
                : mode == KD_TEXT                 ? Mode::Text
                                                  : Mode::Graphics;
    }
    return *mode_;
}

std::optional<ConsoleColourMap> LinuxConsoleDevice::ReadColourMap() {
    unsigned char bytes[kMapBytes];
    if (ioctl(fd_, GIO_CMAP, bytes) != 0) return std::nullopt;
    ConsoleColourMap map{};
    for (size_t i = 0; i < map.size(); ++i) {
        // Colour i takes three bytes from 3 * i: colour 5 is bytes 15, 16 and 17.
        map[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    }
    return map;
}

ConsoleDevice::MapWrite LinuxConsoleDevice::WriteColourMap(const ConsoleColourMap& map) {
    unsigned char bytes[kMapBytes];
    for (size_t i = 0; i < map.size(); ++i) {
        bytes[3 * i] = map[i].red;
        bytes[3 * i + 1] = map[i].green;
        bytes[3 * i + 2] = map[i].blue;
    }
    if (ioctl(fd_, PIO_CMAP, bytes) == 0) return MapWrite::Done;
    // EPERM is told apart so that the caller can tell a lack of permission from other failures.
    return errno == EPERM ? MapWrite::Refused : MapWrite::Failed;
}

std::optional<ConsoleColourMap> LinuxConsoleDevice::BootColourMap() {
    const std::optional<std::string> commandLine = ReadFile(procRoot_ + "/cmdline");
    // An unreadable command line gives nothing, whereas one that sets no colours gives the
    // built-in map.
    if (!commandLine) return std::nullopt;
    return BootColourMapFrom(*commandLine);
}

bool LinuxConsoleDevice::KeepsDrawnColours() {
    if (!FramebufferConsoleBound(sysfsRoot_ + "/class/vtconsole")) return false;
    const auto depth = ReadFile(sysfsRoot_ + "/class/graphics/fb0/bits_per_pixel");
    // Above 8 bits a pixel holds its colour itself, so cells already drawn keep theirs when the
    // map changes. Text that is no number reads as 0 and gives false.
    return depth && std::atoi(depth->c_str()) > 8;
}

LinuxConsoleDevice::~LinuxConsoleDevice() {
    // The cells device is one for the whole process, so an object that did not open it leaves it
    // alone.
    if (!cellsOpened_) return;
    const SignalsHeld held;
    // The redraw is withdrawn first, so that it is not left registered for a closed device.
    terminal_restore::SetRedraw(nullptr);
    cell_redraw::Close();
}

bool LinuxConsoleDevice::OpenCells() {
    if (cellsOpened_) return true;
    // The terminal's own device number, also through /dev/tty or /dev/console.
    unsigned int console = 0;
    if (ioctl(fd_, TIOCGDEV, &console) != 0) return false;
    const std::optional<std::string> path = cell_redraw::CellsDevicePath(console);
    if (!path || !cell_redraw::Open(*path)) return false;
    cellsOpened_ = true;
    const SignalsHeld held;
    // Registered only once the device is open, so the redraw has cells to work on from the start.
    terminal_restore::SetRedraw(cell_redraw::RedrawNow);
    return true;
}

void LinuxConsoleDevice::RedrawCells() {
    if (cellsOpened_) cell_redraw::RedrawNow();
}
