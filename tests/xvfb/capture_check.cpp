// Reads window captures for the Xvfb test.
//   capture_check runs CAPTURE.png OUT.png   every page pixel the same whole block of columns
//                                            and rows; prints them, writes the 320x200 picture
//   capture_check overlay card|help|paused|demo|replay PICTURE.png
//   capture_check overlay notice PICTURE.png TEXT
//   capture_check overlay folder-wait|folder-wait-closing PICTURE.png TEXT
//                                            the overlay shows in the 320x200 picture
#include <png.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

#include "frontend/common/overlay.h"
#include "frontend/common/png_file.h"
#include "frontend/sdl/sdl_host.h"

using namespace seaward;

namespace {

// Pixels lie row by row from the top left. The accessor checks no bounds, so callers must keep x
// below w and y below h.
struct Image {
    int w = 0, h = 0;
    std::vector<Rgb> pixels;
    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
};

bool same(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

Image readPng(const char* file) {
    png_image image;
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call, or it refuses to begin.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file)) {
        throw std::runtime_error(std::string("cannot read ") + file);
    }
    // Has to be chosen after the header is read and before decoding: libpng then converts whatever
    // the file holds to 8-bit red, green and blue.
    image.format = PNG_FORMAT_RGB;
    Image out;
    out.w = static_cast<int>(image.width);
    out.h = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.w * out.h));
    // Decodes straight into the vector, a stride of 0 meaning rows with no padding. This relies on
    // Rgb being exactly three bytes in the order r, g, b.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("cannot decode ") + file);
    }
    return out;
}

// The greatest common length of the runs of equal pixels along every line; lines(i) gives
// the i-th pixel of line n.
template <typename At>
int runGcd(int lines, int length, At at) {
    // The gcd of 0 and a number is that number, so the first run sets the value and later ones can
    // only lower it.
    int g = 0;
    for (int n = 0; n < lines; ++n) {
        int run = 1;
        // Goes one past the last pixel so that the run touching the edge is closed and counted
        // too; the test of i against length comes first and keeps at() inside the line.
        for (int i = 1; i <= length; ++i) {
            if (i < length && same(at(n, i), at(n, i - 1))) {
                ++run;
                continue;
            }
            // Neighbouring blocks of one colour merge, but their run is still a multiple of the
            // block size: runs of 6, 3 and 9 give 3.
            g = std::gcd(g, run);
            run = 1;
        }
    }
    return g;
}

int runs(const char* capture, const char* out) {
    const Image img = readPng(capture);
    // Columns are measured along each row and rows down each column, hence the swapped arguments
    // of the two lambdas.
    const int columns = runGcd(img.h, img.w, [&](int y, int x) { return img.at(x, y); });
    const int rows = runGcd(img.w, img.h, [&](int x, int y) { return img.at(x, y); });
    std::cout << columns << " " << rows << "\n";
    // A 960x600 capture passes with 3 and 3. Uneven scaling leaves runs with a smaller common
    // length, and a capture of one flat colour gives its whole width and height, so both fail
    // here.
    if (img.w != kScreenWidth * columns || img.h != kScreenHeight * rows) {
        std::cerr << "runs of " << columns << " columns and " << rows << " rows do not make "
                  << img.w << "x" << img.h << " from 320x200\n";
        return 1;
    }
    Picture p;
    p.pixels.resize(kScreenWidth * kScreenHeight);
    // One pixel from each block is enough: every run is a multiple of the block size, so colours
    // change only at block edges.
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            p.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] =
                img.at(x * columns, y * rows);
        }
    }
    writePng(out, p);
    return 0;
}

int overlay(const std::string& which, const char* file, const std::string& text) {
    // A name that matches none of these draws nothing. The two pictures then differ everywhere, no
    // pixel counts as the overlay's own, and the check fails instead of passing unseen.
    const auto draw = [&](Picture& p) {
        if (which == "card") drawStartCard(p, windowStartCard(Settings{}));
        if (which == "card-bound") {
            Settings bound;
            bound.gameKeys = {"A", "D", "W", "X", "Z", "J", "K"};
            drawStartCard(p, windowStartCard(bound));
        }
        if (which == "help") {
            StartCard card{gameKeys(true), windowKeys()};
            card.prompt = "press any key to go on";
            drawStartCard(p, card);
        }
        if (which == "paused") drawPaused(p, pauseHint({}));
        if (which == "demo") drawDemo(p);
        if (which == "replay") drawReplay(p);
        if (which == "practice") drawPractice(p);
        if (which == "notice") drawNotice(p, text);
        if (which == "folder-wait") drawMessage(p, folderWaitMessage(text, false));
        if (which == "folder-wait-closing") drawMessage(p, folderWaitMessage(text, true));
    };
    // The overlay's own pixels: what it draws the same over any picture.
    Picture black, white;
    black.pixels.assign(kScreenWidth * kScreenHeight, Rgb{0, 0, 0});
    white.pixels.assign(kScreenWidth * kScreenHeight, Rgb{255, 255, 255});
    draw(black);
    draw(white);
    const Image img = readPng(file);
    if (img.w != kScreenWidth || img.h != kScreenHeight) {
        std::cerr << file << " is not 320x200\n";
        return 1;
    }
    int own = 0, differing = 0;
    for (std::size_t i = 0; i < black.pixels.size(); ++i) {
        // A pixel the overlay left alone is still black in one picture and white in the other, so
        // it says nothing about the overlay and is skipped.
        if (!same(black.pixels[i], white.pixels[i])) continue;
        ++own;
        if (!same(black.pixels[i], img.pixels[i])) ++differing;
    }
    // Without the test for 0, an overlay that drew nothing would match any picture.
    if (own == 0 || differing != 0) {
        std::cerr << differing << " of the " << which << "'s " << own << " pixels differ in "
                  << file << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A failed check or an unreadable file ends with 1, and arguments that fit neither form with
    // 2, so a calling script can tell them apart.
    try {
        if (argc == 4 && std::string(argv[1]) == "runs") return runs(argv[2], argv[3]);
        if ((argc == 4 || argc == 5) && std::string(argv[1]) == "overlay")
            return overlay(argv[2], argv[3], argc == 5 ? argv[4] : "");
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: capture_check runs CAPTURE OUT | overlay card|paused|demo PICTURE\n";
    return 2;
}
