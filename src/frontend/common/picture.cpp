#include "frontend/common/picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "services/machine.h"

namespace seaward {

const std::array<Rgb, 16>& backgroundPalette() {
    static const std::array<Rgb, 16> palette{{
        {0, 0, 0},
        {0, 0, 170},
        {0, 170, 0},
        {0, 170, 170},
        {170, 0, 0},
        {170, 0, 170},
        {170, 85, 0},
        {170, 170, 170},
        {85, 85, 85},
        {85, 85, 255},
        {85, 255, 85},
        {85, 255, 255},
        {255, 85, 85},
        {255, 85, 255},
        {255, 255, 85},
        {255, 255, 255},
    }};
    return palette;
}

Picture renderPicture(const Page& page, int background, int crtSync, int crtRows) {
    const Rgb bg = backgroundPalette()[static_cast<std::size_t>(background & 15)];
    const std::array<Rgb, 4> colours{bg, Rgb{85, 255, 255}, Rgb{255, 85, 255}, Rgb{255, 255, 255}};
    Picture out;
    out.pixels.assign(kScreenWidth * kScreenHeight, Rgb{0, 0, 0});
    if (crtSync == 0) return out;  // no horizontal sync: nothing viewable
    // An earlier sync moves the picture right on the tube, a later one left.
    const int shift = (kCrtNormalSync - crtSync) * 8;
    const int shownRows = crtRows >= 100 ? kScreenHeight : crtRows * 2;
    for (int y = 0; y < kScreenHeight; ++y) {
        Rgb* to = &out.pixels[static_cast<std::size_t>(y * kScreenWidth)];
        std::fill(to, to + kScreenWidth, bg);
        if (y >= shownRows) continue;
        const std::uint8_t* row = &page[static_cast<std::size_t>(pageRowOffset(y))];
        // The shift is whole character cells, so each byte's four pixels stay together.
        for (int b = 0; b < kScreenWidth / 4; ++b) {
            const int x = 4 * b + shift;
            if (x < 0 || x >= kScreenWidth) continue;
            const std::uint8_t v = row[b];
            to[x] = colours[v >> 6];
            to[x + 1] = colours[(v >> 4) & 3];
            to[x + 2] = colours[(v >> 2) & 3];
            to[x + 3] = colours[v & 3];
        }
    }
    return out;
}

void writePng(const std::filesystem::path& file, const Picture& picture) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!f) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + file.string());
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + file.string());
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y) {
        auto* row = const_cast<Rgb*>(&picture.pixels[static_cast<std::size_t>(y * kScreenWidth)]);
        png_write_row(png, reinterpret_cast<png_bytep>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace seaward
