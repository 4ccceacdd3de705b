/*
 * Reads vector scripts, one call per line, and plays them against the drawing and text services or
 * a text file. parseVector cuts the text into lines and parseLine cuts a line into a name and
 * arguments, which stay strings until runGraphics or runWrite picks the call and converts them. A
 * Call carries its line number so that a late failure can still point into the script. Errors are
 * thrown, so the calls before a bad one have already taken effect.
 */
#include "vector_script.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "services/files.h"
#include "services/run_end.h"

namespace seaward::vector {

namespace {

// Being noreturn lets separator end on a call to this without a return value.
[[noreturn]] void fail(int line, const std::string& what) {
    throw RunEnded::error("vector line " + std::to_string(line) + ": " + what);
}

// The text must hold a non-blank character, or there is no first word to take as the name.
// parseVector ensures this by skipping blank lines and cutting leading blanks.
Call parseLine(std::string_view text, int line) {
    Call call;
    call.line = line;
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) fail(line, "unterminated string");
            // The characters between the quotes are taken as they are, without escapes, so a
            // string cannot contain a quote. An empty pair of quotes still adds an empty argument.
            words.emplace_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = i;
            // A quote also ends a bare word, so AB"C D" gives two words, AB and C D.
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' &&
                   text[end] != '\r' && text[end] != '"')
                ++end;
            words.emplace_back(text.substr(i, end - i));
            i = end;
        }
    }
    call.name = words.front();
    call.args.assign(words.begin() + 1, words.end());
    return call;
}

// Arguments count from 0, after the name.
int integer(const Call& call, std::size_t i) {
    if (i >= call.args.size()) fail(call.line, call.name + ": missing argument");
    const std::string& word = call.args[i];
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first unusable character, so "12.5" ends at the dot and is refused,
    // as are "+5" and a value beyond int. "-5" is accepted.
    if (ec != std::errc() || end != word.data() + word.size())
        fail(call.line, call.name + ": bad number '" + word + "'");
    return value;
}

// Just an absent argument gives no value; one that is present but malformed still fails in
// integer.
std::optional<int> optionalInteger(const Call& call, std::size_t i) {
    if (i >= call.args.size()) return std::nullopt;
    return integer(call, i);
}

void expectArgs(const Call& call, std::size_t least, std::size_t most) {
    if (call.args.size() < least || call.args.size() > most)
        fail(call.line, call.name + ": wrong number of arguments");
}

Separator separator(const Call& call, std::size_t i) {
    if (i >= call.args.size()) return Separator::None;
    if (call.args[i] == ";") return Separator::Semicolon;
    if (call.args[i] == ",") return Separator::Comma;
    fail(call.line, call.name + ": bad separator '" + call.args[i] + "'");
}

// The name must already be in the run, put there by an earlier getSprite or by the caller; using a
// sprite before taking it is an error of the script.
const Sprite& sprite(const Call& call, const GraphicsRun& run, const std::string& name) {
    const auto found = run.sprites.find(name);
    if (found == run.sprites.end()) fail(call.line, "unknown sprite " + name);
    return found->second;
}

}  // namespace

std::vector<Call> parseVector(std::string_view text) {
    std::vector<Call> calls;
    int line = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so messages give the line number as
        // an editor shows it.
        ++line;
        const std::size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        // A last line without a newline is still read; after that the empty view ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t first = row.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || row[first] == '#') continue;
        calls.push_back(parseLine(row.substr(first), line));
    }
    return calls;
}

std::vector<Call> readVectorFile(const std::string& path) {
    // Binary mode leaves carriage returns in the text; the parser treats them as blanks outside
    // quotes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RunEnded::error(std::string(kFileNotFound) + ": " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseVector(text);
}

float parseSingle(const std::string& decimal) {
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // be mistaken for a failure.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(decimal.c_str(), &end);
    // Empty text needs its own test, because the end pointer then equals the end of the string
    // although nothing was read. Trailing characters, as in "1.5x", are refused too.
    if (decimal.empty() || end != decimal.c_str() + decimal.size() || errno == ERANGE)
        throw RunEnded::error("bad number '" + decimal + "'");
    return value;
}

// Works on the run as handed in and does not reset it, so the drawing adds to whatever the screen,
// text and sprites already hold. The argument count is checked before an argument is used, which
// is what makes the direct uses of args[0] and args[2] valid.
void runGraphics(const std::vector<Call>& calls, GraphicsRun& run) {
    Screen& s = run.screen;
    for (const Call& c : calls) {
        const std::string& n = c.name;
        if (n == "setPoint") {
            expectArgs(c, 2, 3);
            s.setPoint(integer(c, 0), integer(c, 1), optionalInteger(c, 2));
        } else if (n == "line") {
            expectArgs(c, 4, 5);
            s.line(integer(c, 0), integer(c, 1), integer(c, 2), integer(c, 3),
                   optionalInteger(c, 4));
        } else if (n == "filledBox") {
            expectArgs(c, 4, 5);
            s.filledBox(integer(c, 0), integer(c, 1), integer(c, 2), integer(c, 3),
                        optionalInteger(c, 4));
        } else if (n == "circle") {
            expectArgs(c, 3, 4);
            s.circle(integer(c, 0), integer(c, 1), integer(c, 2), optionalInteger(c, 3));
        } else if (n == "paint") {
            expectArgs(c, 3, 4);
            s.paint(integer(c, 0), integer(c, 1), integer(c, 2), optionalInteger(c, 3));
        } else if (n == "drawScript") {
            expectArgs(c, 1, 1);
            s.drawScript(c.args[0]);
        } else if (n == "getSprite") {
            expectArgs(c, 5, 5);
            // Taking a sprite under a name already in use replaces the earlier one for later
            // putSprite calls.
            run.sprites[c.args[0]] =
                s.getSprite(integer(c, 1), integer(c, 2), integer(c, 3), integer(c, 4));
        } else if (n == "putSprite") {
            expectArgs(c, 3, 3);
            s.putSprite(integer(c, 0), integer(c, 1), sprite(c, run, c.args[2]));
        } else if (n == "clearScreen") {
            expectArgs(c, 0, 0);
            s.clear();
            // The text position is kept apart from the pixels, so it has to be sent home in its
            // own step.
            run.text.home();
        } else if (n == "locate") {
            expectArgs(c, 2, 2);
            run.text.locate(integer(c, 0), integer(c, 1));
        } else if (n == "printText") {
            expectArgs(c, 1, 2);
            run.text.printText(c.args[0], separator(c, 1));
        } else if (n == "printNumber") {
            expectArgs(c, 1, 2);
            run.text.printNumber(parseSingle(c.args[0]), separator(c, 1));
        } else if (n == "newline") {
            expectArgs(c, 0, 0);
            run.text.newLine();
        } else {
            fail(c.line, "unknown call " + n);
        }
    }
}

// Starts from a new TextFile on each call. It knows just the three printing calls, so a graphics
// call in a write vector is an error and not ignored.
std::string runWrite(const std::vector<Call>& calls) {
    TextFile file;
    for (const Call& c : calls) {
        if (c.name == "printText") {
            expectArgs(c, 1, 2);
            file.printText(c.args[0], separator(c, 1));
        } else if (c.name == "printNumber") {
            expectArgs(c, 1, 2);
            file.printNumber(parseSingle(c.args[0]), separator(c, 1));
        } else if (c.name == "newline") {
            expectArgs(c, 0, 0);
            file.newLine();
        } else {
            fail(c.line, "unknown call in a write vector: " + c.name);
        }
    }
    return file.closedBytes();
}

std::string readCells(const Screen& screen) {
    std::string cells;
    // The extra column makes room for the newline that ends a row.
    cells.reserve(kTextRows * (kTextColumns + 1));
    // Text rows and columns count from 1, so both loops include their upper bound.
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column)
            cells.push_back(Text::readCell(screen, row, column));
        cells.push_back('\n');
    }
    return cells;
}

}  // namespace seaward::vector
