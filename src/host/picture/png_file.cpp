// SPDX-License-Identifier: MIT
// A screen image written as a PNG file with libpng.
#include "host/picture/png_file.h"

#include <png.h>
#include <stdio.h>
#include <string.h>

#include <cerrno>

namespace {

// libpng reports an error by calling this and expects it not to return: it keeps the message
// and jumps back to the setjmp in WritePngFile.
void KeepPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePngFile(const ScreenImage& image, const std::string& path, std::string& error) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = strerror(errno);
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, KeepPngError, IgnorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        fclose(file);
        error = "out of memory";
        return false;
    }
    static_assert(sizeof(Rgb8) == 3, "the pixels are handed to libpng as RGB rows");
    volatile bool written = false;  // read again after a longjmp
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (unsigned y = 0; y < image.height; ++y) {
            png_write_row(png, reinterpret_cast<png_const_bytep>(&image.pixels[size_t{y} * image.width]));
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    if (fclose(file) != 0 && written) {
        error = strerror(errno);
        written = false;
    }
    return written;
}
