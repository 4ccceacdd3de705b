#include "frontend/common/png_file.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace seaward {

void writePng(const std::filesystem::path& file, const Picture& picture) {
    writePng(file, picture, 1, 1);
}

void writePng(const std::filesystem::path& file, const Picture& picture, int columns, int rows) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!f) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + file.string());
    }
    // Made before the jump point, which skips destructors.
    std::vector<Rgb> row(static_cast<std::size_t>(kScreenWidth * columns));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + file.string());
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(kScreenWidth * columns),
                 static_cast<png_uint_32>(kScreenHeight * rows), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y) {
        const Rgb* from = &picture.pixels[static_cast<std::size_t>(y * kScreenWidth)];
        for (int x = 0; x < kScreenWidth; ++x) {
            std::fill_n(row.begin() + x * columns, columns, from[x]);
        }
        for (int r = 0; r < rows; ++r) png_write_row(png, reinterpret_cast<png_bytep>(row.data()));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace seaward
