// The file services against the interpreter's own files: written text files, first items,
// the screen image and the random sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "services/files.h"
#include "services/rnd.h"
#include "services/run_end.h"

namespace seaward {
namespace {

const std::filesystem::path kText = std::filesystem::path(SEAWARD_SHARED_DIR) / "vectors" / "text";

// A file that cannot be opened is recorded as a failure but does not stop the test; the caller
// goes on with an empty string.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), {}};
}

// The extension includes its dot. The folder is listed in no fixed order, so cases must not depend
// on one another.
std::vector<std::filesystem::path> casesIn(const std::filesystem::path& dir, const std::string& ext,
                                           const std::string& prefix = "") {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ext && entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path());
    return found;
}

// Takes the next word from the stream, so it must be called after the value has been read. With no
// word left, sep stays empty and the result is None.
Separator separatorOf(std::istringstream& words) {
    std::string sep;
    words >> sep;
    return sep == "," ? Separator::Comma : sep == ";" ? Separator::Semicolon : Separator::None;
}

// Runs a write vector: printText, printNumber and newline on a fresh text file.
std::string runWriteVector(const std::filesystem::path& vec) {
    std::istringstream lines(slurp(vec));
    TextFile file;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string call;
        words >> call;
        if (call == "printText") {
            // The text lies between the first and the last quote of the line, so it may itself
            // hold blanks, separators and quotes. Only what follows the last quote is searched for
            // the separator.
            const auto open = line.find('"'), close = line.rfind('"');
            std::istringstream rest(line.substr(close + 1));
            file.printText(line.substr(open + 1, close - open - 1), separatorOf(rest));
        } else if (call == "printNumber") {
            std::string number;
            words >> number;
            file.printNumber(std::stof(number), separatorOf(words));
        } else if (call == "newline") {
            file.newLine();
        } else {
            ADD_FAILURE() << vec << ": unknown call " << call;
        }
    }
    return file.closedBytes();
}

TEST(FileVectors, WrittenTextFilesMatchByteForByte) {
    const auto cases = casesIn(kText, ".vec", "write-");
    // A minimum, because an empty folder would let the loop pass without comparing anything.
    ASSERT_GE(cases.size(), 4u);
    for (const auto& vec : cases) {
        auto expected = vec;
        expected.replace_extension(".expected");
        EXPECT_EQ(runWriteVector(vec), slurp(expected)) << vec.filename();
    }
}

TEST(FileVectors, FirstItemsAndTheirErrorsMatch) {
    const auto cases = casesIn(kText / "input", ".in");
    ASSERT_GE(cases.size(), 10u);
    for (const auto& in : cases) {
        auto expectedFile = in;
        expectedFile.replace_extension(".expected");
        std::string got;
        try {
            const std::string item = readItem(in);
            // The length stands in front of the item, so a difference in trailing blanks is easy
            // to see.
            got = "item " + std::to_string(item.size()) + "\n" + item + "\n";
        } catch (const RunEnded& e) {
            got = std::string("error\n") + e.what() + "\n";
        }
        EXPECT_EQ(got, slurp(expectedFile)) << in.filename();
    }
}

TEST(FileVectors, ScreenImageLoadsOntoTheCleanPage) {
    Screen screen;
    loadScreenImage(kText / "bsave-screen.bin", screen);
    const std::string expected = slurp(kText / "bsave-screen.expected");
    // Has to stop the test on a mismatch: std::equal below takes as many bytes from expected as
    // the page has and would run past the end of a shorter one.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kPageBytes));
    EXPECT_TRUE(
        std::equal(screen.page().begin(), screen.page().end(), expected.begin(),
                   [](std::uint8_t a, char b) { return a == static_cast<unsigned char>(b); }));
}

TEST(FileVectors, RandomSequenceMatchesTheFirstTenThousand) {
    std::istringstream lines(slurp(kText / "rnd-first-10000.txt"));
    std::string line;
    std::getline(lines, line);  // comment
    Rnd rnd;
    int n = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        const float value = rnd.next();
        // 16777216 is 2 to the 24th. Scaling a float by a power of two loses no digits here, so
        // the values can be compared exactly: 0.5 becomes 8388608. The sequence depends on order,
        // so the first difference ends the test.
        ASSERT_EQ(value * 16777216.0f, std::stof(line)) << "value " << n + 1;
        ++n;
    }
    // Without this count a vector file cut short would pass.
    EXPECT_EQ(n, 10000);
}

}  // namespace
}  // namespace seaward
