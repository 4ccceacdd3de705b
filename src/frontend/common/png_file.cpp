/*
 * Encodes a picture in memory with libpng, enlarging it by whole pixels, and passes the finished
 * bytes on to be written as a file. The output string travels through libpng as its I/O pointer,
 * and appendBytes adds each chunk to it. Failures inside libpng jump back into encodePng, which
 * frees the structures and throws.
 */
#include "frontend/common/png_file.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/file_replace.h"

namespace seaward {

void writePng(const std::filesystem::path& file, const Picture& picture) {
    writePng(file, picture, 1, 1);
}

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

// Memory needs no flush, but a null here would make libpng fall back on its own, which expects a
// FILE.
void flushNothing(png_structp) {}

}  // namespace

std::string encodePng(const Picture& picture, int columns, int rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode a PNG");
    }
    // Made before the jump point, which skips destructors.
    std::string bytes;
    std::vector<Rgb> row(static_cast<std::size_t>(kScreenWidth * columns));
    // Returns zero when first reached; a libpng error in the calls below comes back here with
    // another value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode a PNG");
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(kScreenWidth * columns),
                 static_cast<png_uint_32>(kScreenHeight * rows), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y) {
        const Rgb* from = &picture.pixels[static_cast<std::size_t>(y * kScreenWidth)];
        // With columns 2, pixel 3 fills places 6 and 7. The widened row is built once and written
        // rows times.
        for (int x = 0; x < kScreenWidth; ++x) {
            std::fill_n(row.begin() + x * columns, columns, from[x]);
        }
        for (int r = 0; r < rows; ++r) png_write_row(png, reinterpret_cast<png_bytep>(row.data()));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

void writePng(const std::filesystem::path& file, const Picture& picture, int columns, int rows) {
    // Written beside and renamed: a crash never leaves half a picture under the name.
    writeFileAtomically(file, encodePng(picture, columns, rows));
}

}  // namespace seaward
