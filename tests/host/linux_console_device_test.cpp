// SPDX-License-Identifier: MIT
// The Linux console as the program finds it: not on a pipe or a pseudo-terminal, and the
// kernel's state read from a proc and sysfs tree made by the test.
#include "host/terminal/linux_console/linux_console_device.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr Rgb8 kBlack = {0, 0, 0};
// Green is half of red here. With the full AAh in green the colour would be a dark yellow, so this
// entry tells the kernel's brown from a plain mix of red and green.
constexpr Rgb8 kBrown = {0xaa, 0x55, 0};
constexpr Rgb8 kBlue = {0, 0, 0xaa};
constexpr Rgb8 kWhite = {0xff, 0xff, 0xff};

// The map is worked out from the text alone, so no device and no file is needed. Slots are in the
// console's order, where red is bit 0 and blue is bit 2: brown is 3 and blue is 4, while the VGA
// has them at 6 and 1.
TEST(BootColourMapFrom, TheKernelsOwnColoursUnlessTheCommandLineGivesOthers) {
    const ConsoleColourMap builtIn = BootColourMapFrom("BOOT_IMAGE=/vmlinuz root=/dev/sda1 quiet");
    EXPECT_EQ(builtIn[0], kBlack);
    EXPECT_EQ(builtIn[3], kBrown) << "colour 3 in the console's order";
    EXPECT_EQ(builtIn[4], kBlue);
    EXPECT_EQ(builtIn[15], kWhite);

    // One slot is checked for each command line, and its colour mixes the channel that was given
    // with the built-in values of the other two.
    struct Case {
        const char* commandLine;
        size_t slot;
        Rgb8 colour;
    };
    // A list fills the slots from 0 up and leaves the rest built in. With "1,2,3" slot 2 gets red
    // 3 and keeps green AAh and blue 0. Numbers follow C notation, so 0x10 is 16 and 010 is octal
    // 8, and 300 is cut to its low byte, 44. Sixteen values reach slot 15, while seventeen make
    // the whole list void.
    const Case cases[] = {
        {"quiet vt.default_red=1,2,3", 2, {3, 0xaa, 0}},
        {"vt.default_grn=0x10,0x20 vt.default_blu=010", 0, {0, 0x10, 8}},
        {"vt.default-blu=9 splash", 0, {0, 0, 9}},  // a dash for the underscore
        {"vt.default_red=300", 0, {300 & 0xFF, 0, 0}},
        {"vt.default_red=1 vt.default_red=7", 0, {7, 0, 0}},  // the last one counts
        {"vt.default_red=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 15, {1, 0xff, 0xff}},
        // Lists the kernel refuses leave the channel alone.
        {"vt.default_red=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 0, kBlack},
        {"vt.default_blu=1,,2", 0, kBlack},
        {"vt.default_blu=1,x", 0, kBlack},
        {"vt.default_blu=", 4, kBlue},
        {"vt.default_blu", 4, kBlue},
        {"xvt.default_blu=1", 0, kBlack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BootColourMapFrom(c.commandLine)[c.slot], c.colour) << c.commandLine;
    }
}

// A proc and sysfs tree in a folder of its own, removed at the end.
class KernelTree : public testing::Test {
protected:
    // The process id keeps test processes that run side by side apart. Removing the folder first
    // clears what an interrupted run with the same id may have left.
    void SetUp() override {
        root_ = testing::TempDir() + "textpal-kernel-" + std::to_string(getpid());
        std::filesystem::remove_all(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // Creates the parent folders first, because a file stream does not. The stream is a temporary
    // that closes at the end of its statement, so the text is in the file before a device reads
    // it.
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = root_ + "/" + path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The consoles bound as Linux lists them: the VGA console and the framebuffer console.
    void Consoles(bool framebufferBound, const std::string& depth) {
        // The bound console is never the first entry, so the device has to match names with their
        // bind files and cannot go by number.
        Write("sys/class/vtconsole/vtcon0/name", "(S) dummy device\n");
        Write("sys/class/vtconsole/vtcon0/bind", "0\n");
        Write("sys/class/vtconsole/vtcon1/name", "(M) frame buffer device\n");
        Write("sys/class/vtconsole/vtcon1/bind", framebufferBound ? "1\n" : "0\n");
        Write("sys/class/vtconsole/vtcon2/name", "(S) VGA+\n");
        Write("sys/class/vtconsole/vtcon2/bind", framebufferBound ? "0\n" : "1\n");
        // An empty depth leaves the file out altogether, which stands for a framebuffer whose
        // depth cannot be read.
        if (!depth.empty()) Write("sys/class/graphics/fb0/bits_per_pixel", depth + "\n");
    }
    std::string root_;
};

TEST_F(KernelTree, TheBootMapComesFromTheKernelsCommandLine) {
    // No descriptor is needed, as only files are read. The device exists before the command line
    // is written, so the later call succeeds only if the file is read at the call and not at
    // construction.
    LinuxConsoleDevice device(-1, root_ + "/proc", root_ + "/sys");
    EXPECT_FALSE(device.BootColourMap().has_value()) << "no command line to read";
    Write("proc/cmdline", "root=/dev/vda vt.default_blu=1,2,3,4,5\n");
    const std::optional<ConsoleColourMap> map = device.BootColourMap();
    ASSERT_TRUE(map.has_value());
    // Five values cover slots 0 to 4. Slot 4 takes the last one, and slot 5 still has its built-in
    // magenta.
    EXPECT_EQ((*map)[4], (Rgb8{0, 0, 5}));
    EXPECT_EQ((*map)[5], (Rgb8{0xaa, 0, 0xaa}));
}

TEST_F(KernelTree, DrawnColoursStayOnlyOnAFramebufferConsoleDeeperThan8Bits) {
    struct Case {
        bool framebufferBound;
        const char* depth;
        bool keeps;
    };
    // Both conditions must hold: 16 bits is enough and 8 is not, an unknown depth counts as no,
    // and a depth of 32 does not help while the VGA console is the bound one.
    const Case cases[] = {
        {true, "32", true}, {true, "16", true}, {true, "8", false},
        {true, "", false},  {false, "32", false},
    };
    for (const Case& c : cases) {
        // Without this, the case with no depth would read the 8 left by the case before it.
        std::filesystem::remove_all(root_);
        Consoles(c.framebufferBound, c.depth);
        LinuxConsoleDevice device(-1, root_ + "/proc", root_ + "/sys");
        EXPECT_EQ(device.KeepsDrawnColours(), c.keeps)
            << "framebuffer bound " << c.framebufferBound << ", depth " << c.depth;
    }
}

TEST(LinuxConsoleDevice, APipeOrAPseudoTerminalIsNoConsole) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    LinuxConsoleDevice pipeDevice(pipeEnds[1]);
    EXPECT_EQ(pipeDevice.ConsoleMode(), ConsoleDevice::Mode::NotConsole);
    EXPECT_FALSE(pipeDevice.ReadColourMap().has_value());
    // The answer is Failed and not Refused, which is kept apart as a separate outcome of a write.
    EXPECT_EQ(pipeDevice.WriteColourMap(ConsoleColourMap{}), ConsoleDevice::MapWrite::Failed);
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    // A pseudo-terminal passes for a terminal, unlike the pipe, so this shows that being a
    // terminal is not enough to count as the console.
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    LinuxConsoleDevice ptyDevice(slave);
    EXPECT_EQ(ptyDevice.ConsoleMode(), ConsoleDevice::Mode::NotConsole);
    close(master);
    close(slave);
}

}  // namespace
