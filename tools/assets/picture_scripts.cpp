/*
 * Reads the numbered picture sources, strips each to the characters the game runs, and lays them
 * out as records of equal length. Reading goes on after a fault, so that one run can list them
 * all, and the faulty scripts are still returned; the caller has to look at the errors before
 * using them. A picture's number alone decides its place, so the order in which the folder lists
 * its files does not matter.
 */
#include "picture_scripts.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace seaward::assets {
namespace {

bool isDigit(char c) {
    // isdigit is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string packScript(std::string_view source, const std::string& name,
                       std::vector<std::string>& errors) {
    std::string packed;
    bool inComment = false;
    bool blankSeen = false;
    int line = 1;
    for (const char c : source) {
        // The newline ends the comment and then goes on to the blank test, so a comment between
        // two digits separates them just as a space would.
        if (c == '\n') {
            ++line;
            inComment = false;
        }
        if (inComment) continue;
        if (c == '#') {
            inComment = true;
            continue;
        }
        if (isBlank(c)) {
            blankSeen = true;
            continue;
        }
        // The test looks at the last character kept, however many blanks or comments lie between.
        // "10 20" is reported because it would become 1020, while "10,20" and "10 U5" pass.
        if (blankSeen && isDigit(c) && !packed.empty() && isDigit(packed.back()))
            errors.push_back(name + ":" + std::to_string(line) +
                             ": a blank between two digits would join two numbers");
        blankSeen = false;
        packed += c;
    }
    return packed;
}

std::array<std::string, kPictureCount> readPictures(const std::filesystem::path& dir,
                                                    std::vector<std::string>& errors) {
    std::array<std::string, kPictureCount> scripts;
    std::array<std::string, kPictureCount> names;
    std::error_code ec;
    // If the folder cannot be opened the loop does not run; the error is reported after it,
    // followed by all the pictures as missing.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".draw") continue;
        if (file.size() < 3 || !isDigit(file[0]) || !isDigit(file[1]) || file[2] != '-') {
            errors.push_back(file + ": a picture file is named NN-name.draw");
            continue;
        }
        const int n = (file[0] - '0') * 10 + (file[1] - '0');
        // Two digits can give 0 to 99, so 00 and 17 upwards are turned away before the number is
        // used as an index.
        if (n < 1 || n > kPictureCount) {
            errors.push_back(file + ": picture number " + std::to_string(n) +
                             " is outside 1 to 16");
            continue;
        }
        // The file name marks a place as taken, not the script, so a picture that packs to nothing
        // still counts as present and a double can name the file it clashes with.
        auto& slot = names[static_cast<std::size_t>(n - 1)];
        if (!slot.empty()) {
            errors.push_back(file + ": picture " + std::to_string(n) + " is also " + slot);
            continue;
        }
        slot = file;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string packed = packScript(text.str(), file, errors);
        // The limit applies to the packed text, so comments and blanks in the source cost nothing.
        if (packed.size() > kRecordBytes)
            errors.push_back("picture " + std::to_string(n) + " (" + file + ") is " +
                             std::to_string(packed.size()) + " characters long, a record holds " +
                             std::to_string(kRecordBytes));
        scripts[static_cast<std::size_t>(n - 1)] = std::move(packed);
    }
    if (ec) errors.push_back(dir.string() + ": " + ec.message());
    for (int n = 1; n <= kPictureCount; ++n)
        if (names[static_cast<std::size_t>(n - 1)].empty())
            errors.push_back("picture " + std::to_string(n) + " is missing (" + dir.string() + "/" +
                             (n < 10 ? "0" : "") + std::to_string(n) + "-name.draw)");
    return scripts;
}

std::string recordFile(const std::array<std::string, kPictureCount>& scripts) {
    std::string bytes;
    for (const std::string& s : scripts) {
        // Cutting and padding make each record exactly 255 bytes, so picture n starts at (n - 1) *
        // 255 and the file is 16 * 255 = 4080 bytes with nothing between records.
        std::string record = s.substr(0, kRecordBytes);
        record.resize(kRecordBytes, ' ');
        bytes += record;
    }
    return bytes;
}

}  // namespace seaward::assets
