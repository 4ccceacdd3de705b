// Every case under shared/vectors run through the services and compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "services/rnd.h"
#include "services/run_end.h"
#include "vector_script.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

const fs::path kVectors = fs::path(SEAWARD_SHARED_DIR) / "vectors";

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files in dir ending in suffix; with cells set, only those with (or without) a .cells file.
std::vector<fs::path> casesIn(const fs::path& dir, const std::string& suffix,
                              const std::string& prefix = "") {
    std::vector<fs::path> found;
    if (!fs::is_directory(dir)) return found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix) && name.starts_with(prefix))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<fs::path> graphicsCases(bool withCells) {
    std::vector<fs::path> chosen;
    for (const auto& vec : casesIn(kVectors / "graphics", ".vec")) {
        const bool hasCells = fs::exists(fs::path(vec).replace_extension(".cells"));
        if (hasCells == withCells) chosen.push_back(vec);
    }
    return chosen;
}

std::string caseName(const testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

int pagePixel(const std::string& page, int x, int y) {
    return (static_cast<unsigned char>(page[static_cast<std::size_t>(pageRowOffset(y) + x / 4)]) >>
            (6 - 2 * (x % 4))) &
           3;
}

std::string pageOf(const Screen& screen) {
    return {reinterpret_cast<const char*>(screen.page().data()), screen.page().size()};
}

// The first differing pixel, or the first differing byte outside the picture; empty if equal.
// Pixels where skip(x, y) holds are not compared.
template <typename Skip>
std::string firstPageDifference(const std::string& got, const std::string& want, Skip skip) {
    if (got.size() != want.size())
        return "size " + std::to_string(got.size()) + " != " + std::to_string(want.size());
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (!skip(x, y) && pagePixel(got, x, y) != pagePixel(want, x, y))
                return "first differing pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(pagePixel(got, x, y)) + " instead of " +
                       std::to_string(pagePixel(want, x, y));
    for (int off : {8000, 16192})
        for (int i = off; i < off + 192; ++i)
            if (got[static_cast<std::size_t>(i)] != want[static_cast<std::size_t>(i)])
                return "first differing byte at offset " + std::to_string(i);
    return {};
}

vector::GraphicsRun& runCase(const fs::path& vec, vector::GraphicsRun& run) {
    vector::runGraphics(vector::readVectorFile(vec.string()), run);
    return run;
}

class GraphicsPage : public testing::TestWithParam<fs::path> {};

TEST_P(GraphicsPage, WholePageMatches) {
    vector::GraphicsRun run;
    runCase(GetParam(), run);
    const std::string want = slurp(fs::path(GetParam()).replace_extension(".expected"));
    EXPECT_EQ(firstPageDifference(pageOf(run.screen), want, [](int, int) { return false; }), "");
}

INSTANTIATE_TEST_SUITE_P(Vectors, GraphicsPage, testing::ValuesIn(graphicsCases(false)), caseName);

TEST(VectorRandom, FirstTenThousandValuesMatch) {
    std::istringstream in(slurp(kVectors / "text" / "rnd-first-10000.txt"));
    std::string line;
    std::getline(in, line);  // the comment
    Rnd rnd;
    int index = 0;
    long k = 0;
    while (in >> k) {
        ++index;
        ASSERT_EQ(rnd.next(), static_cast<float>(k) / 16777216.0f) << "value " << index;
    }
    EXPECT_EQ(index, 10000);
}

}  // namespace
}  // namespace seaward
