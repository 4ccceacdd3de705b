/*
 * Locates the golden files, loads them and compares pages with them. Every load goes through one
 * whole-file reader that throws when the file cannot be opened, and the page loader and the asset
 * check build on it. The two comparison functions report a mismatch as text instead, so an empty
 * string means agreement.
 */
#include "support/golden_data.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "support/sha256.h"

namespace seaward::golden {

namespace fs = std::filesystem;

fs::path goldenDir() {
    return fs::path(SEAWARD_TEST_DATA_DIR) / "golden";
}

fs::path goldenAssetsDir() {
    return fs::path(SEAWARD_TEST_DATA_DIR) / "golden-assets";
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // Stream buffer iterators take the bytes unformatted, so bytes equal to blanks or line ends
    // are kept.
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

Page readPage(const fs::path& file) {
    const std::string bytes = readBytes(file);
    // The copy below indexes the bytes by page position, so a shorter file must be rejected first.
    if (bytes.size() != kPageBytes)
        throw std::runtime_error(file.string() + " is not a " + std::to_string(kPageBytes) +
                                 "-byte page");
    Page page{};
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(bytes[i]);
    return page;
}

std::string assetsMismatch() {
    std::istringstream list(readBytes(goldenDir() / "assets.sha256"));
    std::string digest, name, problems;
    int files = 0;
    while (list >> digest >> name) {
        ++files;
        const fs::path packed = goldenAssetsDir() / name;
        std::string actual;
        try {
            actual = fixture::sha256Hex(readBytes(packed));
        } catch (const std::runtime_error& e) {
            // An unreadable file is noted and the loop goes on, so one message covers all listed
            // files.
            problems += std::string("; ") + e.what();
            continue;
        }
        if (actual != digest)
            problems += "; " + packed.string() + " has SHA-256 " + actual + ", not " + digest;
    }
    // Without this, an empty list would count as a match.
    if (files == 0) problems += "; " + (goldenDir() / "assets.sha256").string() + " lists no file";
    if (problems.empty()) return {};
    return "the golden runs' own assets are not the ones they were made with" + problems;
}

std::string firstPixelDifference(const Page& page, const Page& goldenPage,
                                 const std::vector<TextCells>& skipped) {
    Screen ours, theirs;
    ours.page() = page;
    theirs.page() = goldenPage;
    const auto isSkipped = [&](int x, int y) {
        // Cells are 8 by 8 pixels and count from 1: pixel (319, 199) gives row 25, column 40.
        for (const TextCells& c : skipped)
            if (y / 8 + 1 == c.row && x / 8 + 1 >= c.firstColumn && x / 8 + 1 <= c.lastColumn)
                return true;
        return false;
    };
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            if (isSkipped(x, y)) continue;
            const int a = ours.pixel(x, y), b = theirs.pixel(x, y);
            if (a != b)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(a) + ", the golden page has " + std::to_string(b);
        }
    return {};
}

}  // namespace seaward::golden
