/*
 * Writes rows of pixels through libpng as an 8-bit RGB file, returning false if the file cannot be
 * opened or libpng reports an error.
 */
#include "rgb_png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace seaward::assets {

bool writeRgbPng(const std::filesystem::path& file, int width, int height,
                 const std::vector<Rgb>& pixels) {
    // The pointer closes the file on every return, since libpng only borrows the handle.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // An error in any later libpng call jumps back to this setjmp, which then returns non-zero and
    // leads to the clean-up.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The pixels are handed over as raw bytes, so Rgb has to stay three bytes in the order r,
        // g, b without padding, and pixels has to hold width * height of them.
        auto* row = const_cast<Rgb*>(&pixels[static_cast<std::size_t>(y * width)]);
        png_write_row(png, reinterpret_cast<png_bytep>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace seaward::assets
