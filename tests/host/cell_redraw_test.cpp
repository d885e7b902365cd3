// SPDX-License-Identifier: MIT
// The console's cells device found from the console's number, and the cells written back as they
// are, on a file made by the test in the device's layout (seen written through inotify).
#include "host/terminal/linux_console/cell_redraw.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(CellRedraw, EachNumberedConsoleHasItsCellsDevice) {
    struct Case {
        unsigned major;
        unsigned minor;
        const char* path;  // nullptr: none
    };
    const Case cases[] = {
        {4, 1, "/dev/vcsa1"},  {4, 63, "/dev/vcsa63"},
        {4, 0, nullptr},    // tty0: whichever console is in front
        {4, 64, nullptr},   // ttyS0
        {5, 1, nullptr},    // /dev/console
        {136, 2, nullptr},  // a pseudo-terminal
    };
    for (const Case& c : cases) {
        const std::optional<std::string> path =
            cell_redraw::CellsDevicePath(makedev(c.major, c.minor));
        EXPECT_EQ(path.value_or("none"), c.path ? c.path : "none") << c.major << ":" << c.minor;
    }
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(CellRedraw, TheCellsAreWrittenBackAsTheyAre) {
    // Rows, columns, cursor column and row, then the cells: character and attribute.
    std::string screen = "\x19\x50\x03\x02";
    for (int cell = 0; cell < 80 * 25; ++cell) {
        screen += static_cast<char>('A' + cell % 26);
        screen += static_cast<char>(cell % 256);
    }
    struct Case {
        const char* what;
        std::string contents;
        bool written;
    };
    const Case cases[] = {
        {"a screen of 2000 cells, in blocks", screen, true},
        {"the header alone: nothing to write", screen.substr(0, 4), false},
    };
    const std::string path = testing::TempDir() + "textpal-vcsa-" + std::to_string(getpid());
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary) << c.contents;
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_MODIFY), 0);

        ASSERT_TRUE(cell_redraw::Open(path)) << c.what;
        cell_redraw::RedrawNow();
        cell_redraw::Close();

        inotify_event events[8];
        EXPECT_EQ(read(watch, events, sizeof events) > 0, c.written) << c.what;
        EXPECT_EQ(Contents(path), c.contents) << c.what;
        close(watch);
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(cell_redraw::Open(path)) << "no such device";
}

}  // namespace
