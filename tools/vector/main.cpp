// seaward-vector: runs one case of the machine-layer vectors through the services.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "services/files.h"
#include "services/number_format.h"
#include "services/rnd.h"
#include "services/run_end.h"
#include "vector_script.h"

namespace {

using namespace seaward;

constexpr const char* kUsage =
    "usage: seaward-vector VECTOR.vec OUT          graphics vector, page to OUT\n"
    "       seaward-vector --cells VECTOR.vec OUT  graphics vector, text cells to OUT\n"
    "       seaward-vector --write VECTOR.vec OUT  write vector, file to OUT\n"
    "       seaward-vector --item FILE             first item of FILE (or its error)\n"
    "       seaward-vector --number DECIMAL        the value as printNumber writes it\n"
    "       seaward-vector --load IMAGE OUT        screen image loaded, page to OUT\n"
    "       seaward-vector --rnd N                 first N random values as k (k/2^24)\n";

// Replaces whatever the file held. Binary mode keeps newline bytes from being translated, so the
// output matches the bytes given.
void writeOut(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails at that late point still shows in the test
    // below.
    out.close();
    if (!out) throw RunEnded::error("cannot write " + path);
}

// A view of the screen's page that owns no bytes; use it while the screen is alive.
std::string_view pageBytes(const Screen& screen) {
    return {reinterpret_cast<const char*>(screen.page().data()), screen.page().size()};
}

int run(const std::vector<std::string>& args) {
    // The "--" test keeps the two-argument modes, such as --number 5, from being taken for a
    // vector and its output. A vector path starting with "--" therefore does not fit this form.
    if (args.size() == 2 && args[0].rfind("--", 0) != 0) {
        vector::GraphicsRun g;
        vector::runGraphics(vector::readVectorFile(args[0]), g);
        writeOut(args[1], pageBytes(g.screen));
    } else if (args.size() == 3 && args[0] == "--cells") {
        vector::GraphicsRun g;
        vector::runGraphics(vector::readVectorFile(args[1]), g);
        writeOut(args[2], vector::readCells(g.screen));
    } else if (args.size() == 3 && args[0] == "--write") {
        writeOut(args[2], vector::runWrite(vector::readVectorFile(args[1])));
    } else if (args.size() == 2 && args[0] == "--item") {
        // A failed reading is an answer too, written as the .expected files write it.
        try {
            const std::string item = readItem(args[1]);
            // The length comes first, so a reader can tell where the item ends even if it holds
            // newlines or trailing spaces.
            std::cout << "item " << item.size() << '\n' << item << '\n';
        } catch (const RunEnded& e) {
            // The interpreter's words alone, as the vectors hold them.
            std::cout << "error\n" << e.text() << '\n';
            // The error text went to standard output as the answer; the exit code still tells it
            // from an item that was read.
            return 1;
        }
    } else if (args.size() == 2 && args[0] == "--number") {
        std::cout << formatNumber(vector::parseSingle(args[1])) << '\n';
    } else if (args.size() == 3 && args[0] == "--load") {
        Screen screen;
        loadScreenImage(args[1], screen);
        writeOut(args[2], pageBytes(screen));
    } else if (args.size() == 2 && args[0] == "--rnd") {
        long count = 0;
        try {
            std::size_t used = 0;
            count = std::stol(args[1], &used);
            // stol stops at the first character it cannot use: for "12x" it returns 12 with used
            // at 2, while the argument has 3 characters, so the count is refused.
            if (used != args[1].size() || count < 0) throw std::invalid_argument(args[1]);
        } catch (const std::logic_error&) {
            // invalid_argument and out_of_range, the exceptions of stol, both derive from
            // logic_error, so text without a number, a number too large and the throw above end in
            // the same message.
            throw RunEnded::error("bad count '" + args[1] + "'");
        }
        Rnd rnd;
        // The state is printed after the step, so the starting state does not appear; a count of 0
        // prints nothing.
        for (long i = 0; i < count; ++i) {
            rnd.next();
            std::cout << rnd.state() << '\n';
        }
    } else {
        std::cerr << kUsage;
        // Wrong usage exits with 2, which sets it apart from a run that failed with 1.
        return 2;
    }
    // Output that could not be written to standard output turns an otherwise good run into a
    // failure.
    return std::cout.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const RunEnded& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
