/*
 * Turns text pixel art into the page of one sprite picture. readSpriteArt parses the files into
 * SpriteArt records, and spritePage then stamps those records onto a fresh screen and returns its
 * page. Both append problems to the caller's errors list and carry on, so one run can report
 * several faults. A page comes back even for faulty art, so the caller has to look at errors
 * before using it.
 */
#include "sprite_art.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace seaward::assets {
namespace {

std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& dir,
                                                      const std::string& ext) {
    std::vector<std::filesystem::path> files;
    // With an error code passed in, a directory that cannot be opened yields an empty list instead
    // of an exception, and readSpriteArt reports that as no sprite files.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ext) files.push_back(entry);
    // Directory iteration has no defined order; sorting keeps the sprites and the messages in the
    // same order from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Removes the carriage return that getline leaves on CRLF files, which would otherwise make a row
// one pixel too wide.
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

}  // namespace

int pixelColour(char c) {
    switch (c) {
        case '.':
        case '0':
            return 0;
        case 'c':
        case '1':
            return 1;
        case 'm':
        case '2':
            return 2;
        case 'w':
        case '3':
            return 3;
        default:
            return -1;
    }
}

std::vector<SpriteArt> readSpriteArt(const std::filesystem::path& dir,
                                     std::vector<std::string>& errors) {
    std::vector<SpriteArt> all;
    const auto files = filesWithExtension(dir, ".txt");
    if (files.empty()) errors.push_back(dir.string() + ": no sprite files (*.txt)");
    for (const auto& file : files) {
        std::ifstream in(file);
        SpriteArt art;
        art.source = file.filename().string();
        bool header = false;
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            line = trimRight(line);
            // '#' is no pixel character, so comments and blank lines may also stand between rows
            // without being counted as rows.
            if (line.empty() || line[0] == '#') continue;
            const std::string where = art.source + ":" + std::to_string(lineNo) + ": ";
            if (!header) {
                std::istringstream words(line);
                std::string keyword;
                words >> keyword >> art.name >> art.x1 >> art.y1 >> art.x2 >> art.y2;
                // The stream fails when the name or a number is missing or unreadable. Equal
                // corners are accepted, as they make a rectangle one pixel wide or high.
                if (keyword != "sprite" || !words || art.x2 < art.x1 || art.y2 < art.y1) {
                    errors.push_back(where + "expected \"sprite NAME X1 Y1 X2 Y2\"");
                    // Leaves header false, so the file is dropped below and its remaining lines
                    // are not read as rows.
                    break;
                }
                header = true;
                continue;
            }
            if (static_cast<int>(line.size()) != art.width())
                errors.push_back(where + "row is " + std::to_string(line.size()) +
                                 " pixels wide, the rectangle " + std::to_string(art.width()));
            for (std::size_t i = 0; i < line.size(); ++i)
                if (pixelColour(line[i]) < 0) {
                    errors.push_back(where + "'" + std::string(1, line[i]) + "' at column " +
                                     std::to_string(i) + " is no colour (use . c m w or 0-3)");
                    break;
                }
            // A faulty row is kept too, so that one bad row does not also cause a wrong row count.
            art.rows.push_back(line);
        }
        if (!header) {
            // A bad header has already left a message starting with the file name, such as
            // "a.txt:3: ", so a second one is added just for files that ran out without a header.
            if (errors.empty() || errors.back().rfind(art.source, 0) != 0)
                errors.push_back(art.source + ": no \"sprite\" header line");
            continue;
        }
        if (static_cast<int>(art.rows.size()) != art.height())
            errors.push_back(art.source + ": " + std::to_string(art.rows.size()) +
                             " rows, the rectangle is " + std::to_string(art.height()) + " high");
        all.push_back(std::move(art));
    }
    return all;
}

Page spritePage(const std::vector<SpriteArt>& art, std::vector<std::string>& errors) {
    Screen screen;
    for (std::size_t i = 0; i < art.size(); ++i) {
        const SpriteArt& a = art[i];
        if (a.x1 < 0 || a.y1 < 0 || a.x2 >= kScreenWidth || a.y2 >= kScreenHeight)
            errors.push_back(a.source + ": rectangle of " + a.name + " leaves the screen");
        // Comparing with earlier sprites alone reports a clashing pair once.
        for (std::size_t j = 0; j < i; ++j) {
            const SpriteArt& b = art[j];
            // Corners belong to the rectangle, so columns 10 to 42 and 42 to 50 do overlap, in
            // column 42.
            if (a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2)
                errors.push_back(a.source + ": rectangle of " + a.name + " overlaps " + b.name);
        }
        // Walks the rows as read, not the rectangle, so a short row leaves its remaining pixels as
        // they were. A character without a colour is drawn as 0.
        for (std::size_t y = 0; y < a.rows.size(); ++y)
            for (std::size_t x = 0; x < a.rows[y].size(); ++x)
                screen.setPixel(a.x1 + static_cast<int>(x), a.y1 + static_cast<int>(y),
                                std::max(0, pixelColour(a.rows[y][x])));
    }
    return screen.page();
}

}  // namespace seaward::assets
