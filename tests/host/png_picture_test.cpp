// SPDX-License-Identifier: MIT
// The picture of the screen that --png FILE writes, read back with libpng.
#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/fresh_pc.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/run/host_run.h"
#include "host/picture/png_file.h"
#include "platform/emu/machine.h"

namespace {

// Pixels lie row by row from the top, so pixel (x, y) is at y * width + x. At checks no bounds,
// and a picture that could not be opened is 0 by 0, so the size has to be known before cells are
// looked up.
struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<Rgb8> pixels;
    Rgb8 At(unsigned x, unsigned y) const { return pixels[y * width + x]; }
};

// Reads in libpng's two steps: the first call takes the size from the header, the second decodes
// into a buffer made to that size. A failure is recorded with ADD_FAILURE, since the ASSERT macros
// cannot be used in a function that returns a value.
Picture ReadPng(const std::string& path) {
    png_image image{};
    // libpng checks this field and refuses an image structure in which it is not set.
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    // Set between the two calls: it makes libpng convert whatever the file holds to three bytes a
    // pixel, the layout the Rgb8 buffer is filled with.
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.pixels.resize(size_t{image.width} * image.height);
    // A row stride of 0 means rows packed without gaps, as At expects.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
    }
    return picture;
}

class PngPicture : public ::testing::Test {
protected:
    void TearDown() override { unlink(path.c_str()); }

    // Gives back the run's exit code and leaves its messages in notes. What the run shows on the
    // screen is dropped, as these tests look at the picture alone.
    int Run(const std::vector<std::string>& arguments, const std::string& pngFile) {
        std::ostringstream screen;
        return RunOnEmulatedPc(FreshPc(), {arguments, "C:\\TEXTPAL.COM", ColourDepth::None, pngFile}, screen,
                               notes);
    }

    // The colours in the 9x16 cell at column, row.
    static std::set<std::vector<uint8_t>> CellColours(const Picture& picture, unsigned column,
                                                      unsigned row) {
        // Held as vectors because those have the ordering a set needs. A cell with a glyph yields
        // two entries, ink and background, and a blank cell one, so the tests need not know the
        // glyph's shape.
        std::set<std::vector<uint8_t>> colours;
        for (unsigned y = row * 16; y < row * 16 + 16; ++y) {
            for (unsigned x = column * 9; x < column * 9 + 9; ++x) {
                const Rgb8 pixel = picture.At(x, y);
                colours.insert({pixel.red, pixel.green, pixel.blue});
            }
        }
        return colours;
    }

    // The process number keeps test programs that run at the same time from using each other's
    // file.
    const std::string path = testing::TempDir() + "textpal-picture-" + std::to_string(getpid()) + ".png";
    std::ostringstream notes;
};

// The sixteen text colours of the VGA's power-on palette, 8 bits a component.
const std::vector<uint8_t> kTextColours[16] = {
    {0, 0, 0},      {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},    {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},   {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},  {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};
const std::vector<uint8_t> kBlack = {0, 0, 0};

TEST_F(PngPicture, TheTableShowsEachSampleInItsColourOnItsBackground) {
    ASSERT_EQ(Run({"/T"}, path), 0);
    EXPECT_EQ(notes.str(), "");
    const Picture picture = ReadPng(path);
    // 80 columns of 9 dots and 25 rows of 16. The cell lookups below rely on this size, so a wrong
    // one ends the test here.
    ASSERT_EQ(picture.width, 720u);
    ASSERT_EQ(picture.height, 400u);
    for (unsigned colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        // "DEMO TEXT" starts in column 65: its "D" in the colour, on black or, for the dark
        // colour 0, on light grey.
        const std::vector<uint8_t> background = colour == 0 ? kTextColours[7] : kBlack;
        const std::set<std::vector<uint8_t>> expected = {kTextColours[colour], background};
        EXPECT_EQ(CellColours(picture, 64, colour), expected);
        EXPECT_EQ(CellColours(picture, 63, colour), std::set{background});  // blank before it
        EXPECT_EQ(CellColours(picture, 1, colour), (std::set{kTextColours[7], kBlack}));  // "C"
    }
}

TEST_F(PngPicture, AColourWrittenBeforeTheTableShowsInItsSample) {
    // A DAC component of 63 is full intensity, so colour 1 becomes 255, 0, 0 in the picture, while
    // colour 2 keeps its power-on value.
    ASSERT_EQ(Run({"/W", "1", "63", "0", "0", "/T"}, path), 0);
    const Picture picture = ReadPng(path);
    EXPECT_EQ(CellColours(picture, 64, 1), (std::set<std::vector<uint8_t>>{{255, 0, 0}, kBlack}));
    EXPECT_EQ(CellColours(picture, 64, 2), (std::set{kTextColours[2], kBlack}));
}

TEST_F(PngPicture, APictureThatCannotBeWrittenIsReportedAndFailsTheRun) {
    // The same /T run ends with 0 when its picture can be written, so this exit code comes from
    // the picture alone.
    EXPECT_EQ(Run({"/T"}, "/nonexistent-directory/screen.png"), kPictureNotWrittenExit);
    EXPECT_EQ(notes.str(),
              "textpal: cannot write /nonexistent-directory/screen.png: No such file or directory\n");
}

// A small picture (a screen of one short line) stays in the file's buffer until it is closed:
// only the close finds the disk full.
TEST_F(PngPicture, APictureOnAFullDiskIsReportedAndFailsTheRun) {
    EXPECT_EQ(Run({"/R", "1"}, "/dev/full"), kPictureNotWrittenExit);
    EXPECT_EQ(notes.str(), "textpal: cannot write /dev/full: No space left on device\n");
}

TEST_F(PngPicture, ARunThatEndsInAGraphicsModeSaysThatItHasNoPicture) {
    // A file left by an earlier run would make the check for "no file made" fail.
    unlink(path.c_str());
    emu::Machine& pc = FreshPc();
    // Mode 13h is the VGA's 320x200 graphics mode, which has no text cells to draw.
    pc.SetModeForTest(0x13);
    EXPECT_FALSE(WritePictureIfAsked(pc, {{}, "C:\\TEXTPAL.COM", ColourDepth::None, path}, notes));
    EXPECT_EQ(notes.str(), "textpal: no picture written to " + path + ": the screen is in graphics mode\n");
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "no file made";
}

TEST(PngFile, WritesEveryPixelOfTheImage) {
    ScreenImage image;
    image.width = 3;
    image.height = 2;
    // Width and height differ, and so do all six pixels, so swapped sides or rows show up; {1, 2,
    // 3} and {9, 8, 7} show swapped channels.
    image.pixels = {{1, 2, 3}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}, {255, 255, 255}};
    const std::string path = testing::TempDir() + "textpal-pixels-" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(WritePngFile(image, path, error)) << error;
    const Picture picture = ReadPng(path);
    // This test has no fixture to tidy up after it, so the file goes as soon as it is read, before
    // a check can fail.
    unlink(path.c_str());
    EXPECT_EQ(picture.width, 3u);
    EXPECT_EQ(picture.height, 2u);
    EXPECT_EQ(picture.pixels, image.pixels);
}

}  // namespace
