// Every machine vector run through the services and compared byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "services/files.h"
#include "services/number_format.h"
#include "services/rnd.h"
#include "services/run_end.h"
#include "support/temp_files.h"
#include "vector_script.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// Shared root of every lookup below. The directory comes from a build-time macro, so the tests do
// not depend on the working directory they are started from.
const fs::path kVectors = fs::path(SEAWARD_TEST_DATA_DIR) / "vectors";

// Files in dir ending in suffix; with cells set, only those with (or without) a .cells file.
std::vector<fs::path> casesIn(const fs::path& dir, const std::string& suffix,
                              const std::string& prefix = "") {
    std::vector<fs::path> found;
    // The directory_iterator constructor throws on a missing directory, and the suites below call
    // this outside any test body, where no test could report the exception. A missing directory
    // yields an empty list instead.
    if (!fs::is_directory(dir)) return found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The strict size test leaves out a file whose whole name is the suffix, such as ".vec",
        // which would have no case name.
        if (name.size() > suffix.size() && name.ends_with(suffix) && name.starts_with(prefix))
            found.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the order of the cases the same from run to
    // run.
    std::sort(found.begin(), found.end());
    return found;
}

// Splits the graphics vectors between two suites: each .vec file falls in exactly one list,
// depending on whether a .cells file with the same stem stands beside it.
std::vector<fs::path> graphicsCases(bool withCells) {
    std::vector<fs::path> chosen;
    for (const auto& vec : casesIn(kVectors / "graphics", ".vec")) {
        // replace_extension changes the path in place, so it works on a copy and vec keeps its own
        // extension for push_back.
        const bool hasCells = fs::exists(fs::path(vec).replace_extension(".cells"));
        if (hasCells == withCells) chosen.push_back(vec);
    }
    return chosen;
}

// GoogleTest accepts only letters, digits and underscores here, so "draw-lastpoint.vec" becomes
// "draw_lastpoint". Names must also be unique within a suite: two stems that differ only in
// punctuation, such as "a-b" and "a_b", would clash.
std::string caseName(const testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Four pixels share a byte, the leftmost in the top two bits. For x = 5 the byte is one past the
// row's start and the shift is 6 - 2 * 1 = 4, which selects bits 5 and 4. Coordinates are not
// checked, so the page must be full size.
int pagePixel(const std::string& page, int x, int y) {
    return (static_cast<unsigned char>(page[static_cast<std::size_t>(pageRowOffset(y) + x / 4)]) >>
            (6 - 2 * (x % 4))) &
           3;
}

// Copies the page into a string so that it compares directly with file contents. The explicit
// length keeps zero bytes, which are ordinary page data.
std::string pageOf(const Screen& screen) {
    return {reinterpret_cast<const char*>(screen.page().data()), screen.page().size()};
}

// The first differing pixel, or the first differing byte outside the picture; empty if equal.
// Pixels where skip(x, y) holds are not compared.
template <typename Skip>
std::string firstPageDifference(const std::string& got, const std::string& want, Skip skip) {
    // This has to come first: callers pass a complete page as got, so equal sizes also prove that
    // want is long enough for the unchecked indexing below.
    if (got.size() != want.size())
        return "size " + std::to_string(got.size()) + " != " + std::to_string(want.size());
    // Goes row by row in screen order, so the reported pixel is the topmost, then leftmost,
    // difference rather than the one that comes first in memory.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (!skip(x, y) && pagePixel(got, x, y) != pagePixel(want, x, y))
                return "first differing pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(pagePixel(got, x, y)) + " instead of " +
                       std::to_string(pagePixel(want, x, y));
    // Covers bytes 8000 to 8191 and 16192 to 16383, which the pixel loop does not report. The skip
    // predicate has no say here: these bytes must match in every case.
    for (int off : {8000, 16192})
        for (int i = off; i < off + 192; ++i)
            if (got[static_cast<std::size_t>(i)] != want[static_cast<std::size_t>(i)])
                return "first differing byte at offset " + std::to_string(i);
    return {};
}

// The four-iterator form of mismatch stops at the shorter string, so the two are equal only if
// both ends were reached. For "abc" against "abcd" it reports offset 3 and sizes 3 and 4.
std::string firstByteDifference(const std::string& got, const std::string& want) {
    const auto mismatch = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    if (mismatch.first == got.end() && mismatch.second == want.end()) return {};
    return "first differing byte at offset " + std::to_string(mismatch.first - got.begin()) +
           " (sizes " + std::to_string(got.size()) + ", " + std::to_string(want.size()) + ")";
}

vector::GraphicsRun& runCase(const fs::path& vec, vector::GraphicsRun& run) {
    vector::runGraphics(vector::readVectorFile(vec.string()), run);
    return run;
}

class GraphicsPage : public testing::TestWithParam<fs::path> {};

TEST_P(GraphicsPage, WholePageMatches) {
    vector::GraphicsRun run;
    runCase(GetParam(), run);
    const std::string want =
        test::readWholeFile(fs::path(GetParam()).replace_extension(".expected"));
    // The predicate is false everywhere, so no pixel is exempt. Comparing the description with an
    // empty string makes a failure print the place of the difference instead of a dump of the
    // page.
    EXPECT_EQ(firstPageDifference(pageOf(run.screen), want, [](int, int) { return false; }), "");
}

INSTANTIATE_TEST_SUITE_P(Vectors, GraphicsPage, testing::ValuesIn(graphicsCases(false)), caseName);

// Outside the non-blank cells the page must match; each non-blank cell must read as its
// character with our own font.
class GraphicsCells : public testing::TestWithParam<fs::path> {};

TEST_P(GraphicsCells, PageOutsideCellsAndEveryCellMatch) {
    vector::GraphicsRun run;
    runCase(GetParam(), run);
    const std::string want =
        test::readWholeFile(fs::path(GetParam()).replace_extension(".expected"));
    const std::string cells = test::readWholeFile(fs::path(GetParam()).replace_extension(".cells"));
    // Each row is kTextColumns characters plus one separator. The check is fatal because cellAt
    // indexes without bounds checks.
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kTextRows * (kTextColumns + 1)));
    // Rows and columns count from 1, as in readCell. Row 2, column 1 maps to index kTextColumns +
    // 1, just past the first row's separator.
    const auto cellAt = [&](int row, int column) {
        return cells[static_cast<std::size_t>((row - 1) * (kTextColumns + 1) + column - 1)];
    };
    // Turns a pixel into its 8 by 8 cell: x = 17, y = 9 lies in row 2, column 3. Blank cells are
    // not skipped, so stray pixels inside them still fail.
    const auto inLetterCell = [&](int x, int y) { return cellAt(y / 8 + 1, x / 8 + 1) != ' '; };
    EXPECT_EQ(firstPageDifference(pageOf(run.screen), want, inLetterCell), "");
    for (int row = 1; row <= kTextRows; ++row)
        for (int column = 1; column <= kTextColumns; ++column)
            if (cellAt(row, column) != ' ') {
                EXPECT_EQ(Text::readCell(run.screen, row, column), cellAt(row, column))
                    << "cell at row " << row << ", column " << column;
            }
}

INSTANTIATE_TEST_SUITE_P(Vectors, GraphicsCells, testing::ValuesIn(graphicsCases(true)), caseName);

// The tables: the plain formats, values whose digits sit near a rounding step, and exact
// ties of that step.
class VectorNumbers : public testing::TestWithParam<std::string> {};
// Indexed by parameter position, so the names must keep the order and number of the files given to
// the instantiation below; a further file without a name would read past the end.
constexpr const char* kNumberTableNames[] = {"Plain", "NearCarry", "Ties"};

TEST_P(VectorNumbers, EveryValuePrintsAsTheVectorsRecord) {
    std::istringstream in(test::readWholeFile(kVectors / "text" / GetParam()));
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string decimal;
        std::string bitsHex;
        fields >> decimal >> bitsHex;
        // The first and last quotes enclose the printed text, spaces included, which stream
        // extraction would drop. The positions are equal when the line has no quote or only one,
        // and the assertion stops before substr. Quotes at 10 and 14 give substr(11, 3).
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        ASSERT_NE(open, close) << line;
        const std::string printed = line.substr(open + 1, close - open - 1);
        // The value is built from its recorded bits, not from the decimal column, so no parsing or
        // rounding can move it to a neighbouring float. The decimal serves only the failure
        // message.
        const float value =
            std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(bitsHex, nullptr, 16)));
        EXPECT_EQ(formatNumber(value), printed) << "value " << decimal << " (" << bitsHex << ")";
        ++checked;
    }
    // Without this, a table holding only comments or blank lines would pass without testing
    // anything.
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Vectors, VectorNumbers,
                         testing::Values("print-numbers.txt", "print-numbers-near-carry.txt",
                                         "print-numbers-ties.txt"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return std::string(kNumberTableNames[info.index]);
                         });

class WriteFile : public testing::TestWithParam<fs::path> {};

TEST_P(WriteFile, ClosedFileMatches) {
    const std::string got = vector::runWrite(vector::readVectorFile(GetParam().string()));
    EXPECT_EQ(firstByteDifference(
                  got, test::readWholeFile(fs::path(GetParam()).replace_extension(".expected"))),
              "");
}

// The prefix matters: only the "write-" scripts in this directory are given to runWrite.
INSTANTIATE_TEST_SUITE_P(Vectors, WriteFile,
                         testing::ValuesIn(casesIn(kVectors / "text", ".vec", "write-")), caseName);

class FirstItem : public testing::TestWithParam<fs::path> {};

// Builds the same two text forms that the expected files hold. An item "abc" gives "item 3", then
// "abc"; a RunEnded gives "error", then its text. The length makes trailing blanks visible. Any
// other exception type fails the test.
TEST_P(FirstItem, ItemOrErrorMatches) {
    std::string got;
    try {
        const std::string item = readItem(GetParam());
        got = "item " + std::to_string(item.size()) + "\n" + item + "\n";
    } catch (const RunEnded& e) {
        got = std::string("error\n") + e.text() + "\n";
    }
    EXPECT_EQ(got, test::readWholeFile(fs::path(GetParam()).replace_extension(".expected")));
}

INSTANTIATE_TEST_SUITE_P(Vectors, FirstItem,
                         testing::ValuesIn(casesIn(kVectors / "text" / "input", ".in")), caseName);

TEST(VectorRandom, FirstTenThousandValuesMatch) {
    std::istringstream in(test::readWholeFile(kVectors / "text" / "rnd-first-10000.txt"));
    std::string line;
    // If this line stayed in the stream, the first numeric extraction would fail and the loop
    // would end at once.
    std::getline(in, line);  // the comment
    Rnd rnd;
    int index = 0;
    long k = 0;
    while (in >> k) {
        ++index;
        // Exact equality is sound: integers up to 16777216, which is 2 to the 24th, fit a float
        // exactly, and dividing by a power of two adds no rounding. The assertion is fatal because
        // one lost step would shift all later values.
        ASSERT_EQ(rnd.next(), static_cast<float>(k) / 16777216.0f) << "value " << index;
    }
    // Extraction also stops at a malformed number or an early end of file, so the count proves
    // that the whole table was compared.
    EXPECT_EQ(index, 10000);
}

TEST(VectorScreenImage, LoadedPageMatches) {
    Screen screen;
    loadScreenImage(kVectors / "text" / "bsave-screen.bin", screen);
    EXPECT_EQ(firstPageDifference(pageOf(screen),
                                  test::readWholeFile(kVectors / "text" / "bsave-screen.expected"),
                                  [](int, int) { return false; }),
              "");
}

// The runner as others use it: its modes, its exit status and its message.
struct RunnerResult {
    // Stays -1 when the pipe cannot be opened, and is also -1 when the command did not exit
    // normally, so it never looks like success.
    int status = -1;
    std::string out;
};

// The arguments go to the shell as they stand, so callers must quote paths themselves. Standard
// error is merged into the captured output.
RunnerResult runRunner(const std::string& args) {
    const fs::path tool = fs::path(SEAWARD_BINARY_DIR) / "tools" / "seaward-vector";
    const std::string command = "'" + tool.string() + "' " + args + " 2>&1";
    RunnerResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
    // Closed only after reading to end of file, so the child can finish writing. pclose returns a
    // wait status, not an exit code, hence the macros.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Protects spaces and shell characters in a path; the path itself must not contain a single quote.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

TEST(VectorRunner, WritesThePageTheCellsAndTheRandomValues) {
    const fs::path out = fs::path(testing::TempDir()) / "seaward-vector-page.bin";
    const fs::path vec = kVectors / "graphics" / "draw-lastpoint.vec";
    ASSERT_EQ(runRunner(quoted(vec) + " " + quoted(out)).status, 0);
    // Runs the same script in-process, so the runner's file is compared with the page the library
    // produces here.
    vector::GraphicsRun run;
    runCase(vec, run);
    EXPECT_EQ(test::readWholeFile(out), pageOf(run.screen));
    // Reuses the output path, so the cells must fully replace the page written before.
    ASSERT_EQ(runRunner("--cells " + quoted(vec) + " " + quoted(out)).status, 0);
    EXPECT_EQ(test::readWholeFile(out),
              test::readWholeFile(kVectors / "graphics" / "draw-lastpoint.cells"));
    fs::remove(out);
    const RunnerResult rnd = runRunner("--rnd 3");
    EXPECT_EQ(rnd.status, 0);
    EXPECT_EQ(rnd.out, "2035917\n10936412\n14577071\n");
}

TEST(VectorRunner, FailsWithTheServiceMessage) {
    const RunnerResult missing =
        runRunner("--item '" + (fs::path(testing::TempDir()) / "no-such-file").string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "error\nFile not found\n");
    // For a failed load and an unknown option only a nonzero status is required; the exact code
    // and message are left open.
    EXPECT_NE(runRunner("--load '" + (fs::path(testing::TempDir()) / "no-such-file").string() +
                        "' '" + (fs::path(testing::TempDir()) / "out").string() + "'")
                  .status,
              0);
    EXPECT_NE(runRunner("--frobnicate").status, 0);
}

// Every input case read by the runner gives its .expected file byte for byte.
TEST(VectorRunner, ItemOutputIsTheExpectedFile) {
    int checked = 0;
    for (const auto& in : casesIn(kVectors / "text" / "input", ".in")) {
        const RunnerResult got = runRunner("--item " + quoted(in));
        const std::string want = test::readWholeFile(fs::path(in).replace_extension(".expected"));
        EXPECT_EQ(got.out, want) << in.filename();
        // The expected status follows from the expected file itself: one that begins with "error"
        // calls for exit status 1, any other for 0.
        EXPECT_EQ(got.status, want.starts_with("error") ? 1 : 0) << in.filename();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace seaward
