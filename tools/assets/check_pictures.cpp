/*
 * Checks that the sixteen drawing scripts of MORVANTE.TXT do not depend on what was drawn before
 * them. Each script is drawn once alone for reference, then again after every possible
 * predecessor, and the page and the pen's end point must match. drawAfter does the drawing on a
 * new Screen, so the predecessor's script is the only thing that differs between two runs.
 */
#include <array>
#include <optional>

#include "check_parts.h"
#include "services/files.h"

namespace seaward::assets {
namespace {

constexpr int kPictures = 16;

// The page and the end point are compared between runs; the scale and angle are tested on the
// reference run alone.
struct Drawn {
    Page page;
    Point end;
    int colour, scale, angle;
    bool operator==(const Drawn&) const = default;
};

// Picture n on a clear page from (0,100), after `before` has set the pen's state.
std::optional<Drawn> drawAfter(const std::string& script, const std::string& before,
                               std::string& error) {
    // Returns nothing and sets error when the script itself stops; otherwise error is left as it
    // was.
    Screen screen;
    try {
        screen.drawScript(before);
    } catch (const RunEnded&) {
        // The predecessor's own fault is reported with it; the pen is as it left it.
    }
    try {
        // The page and the pen's place are reset, but colour, scale and angle are not: they are
        // the leftovers whose effect is being tested.
        screen.page().fill(0);
        screen.lastPoint = {0, 100};
        screen.drawScript(script);
    } catch (const RunEnded& e) {
        error = e.what();
        return std::nullopt;
    }
    return Drawn{screen.page(), screen.lastPoint, screen.drawColour, screen.drawScale,
                 screen.drawAngle};
}

}  // namespace

void checkPictures(const std::filesystem::path& dataDir, Findings& out) {
    const auto file = dataDir / "MORVANTE.TXT";
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // A wrong size is reported without ending the check, so records that can still be read are
    // drawn all the same.
    if (ec || size != static_cast<std::uintmax_t>(kPictures) * 255)
        out.push_back("MORVANTE.TXT: " + (ec ? ec.message() : std::to_string(size) + " bytes") +
                      ", sixteen " + "records of 255 bytes are 4080");
    std::array<std::string, kPictures> scripts;
    try {
        for (int n = 1; n <= kPictures; ++n)
            scripts[static_cast<std::size_t>(n - 1)] = readRecord(file, n);
    } catch (const RunEnded& e) {
        out.push_back(std::string("MORVANTE.TXT: ") + e.what());
        return;
    }
    // Whatever a picture leaves behind is what the next one starts with: any colour, and
    // the scale and angle every picture must restore.
    std::vector<std::pair<std::string, std::string>> befores = {
        {"a fresh screen", ""}, {"C0", "C0"}, {"C1", "C1"}, {"C2", "C2"}, {"C3", "C3"}};
    // Together with the five above this makes 21 predecessors for each picture, the picture itself
    // among them.
    for (int m = 1; m <= kPictures; ++m)
        befores.push_back(
            {"picture " + std::to_string(m), scripts[static_cast<std::size_t>(m - 1)]});
    for (int n = 1; n <= kPictures; ++n) {
        const std::string& script = scripts[static_cast<std::size_t>(n - 1)];
        const std::string name = "picture " + std::to_string(n);
        std::string error;
        const auto alone = drawAfter(script, "", error);
        if (!alone) {
            out.push_back(name + ": " + error);
            continue;
        }
        if (alone->scale != 4 || alone->angle != 0)
            out.push_back(name + ": ends with S" + std::to_string(alone->scale) + " A" +
                          std::to_string(alone->angle) + ", the next picture needs S4 A0");
        for (const auto& [label, before] : befores) {
            const auto after = drawAfter(script, before, error);
            // A script that stops only after some predecessor counts as different too. The first
            // difference ends the loop, so a picture gets one such line and not up to 21.
            if (after && after->page == alone->page && after->end == alone->end) continue;
            out.push_back(name + ": draws differently after " + label +
                          " (set the colour with C before drawing)");
            break;
        }
    }
}

}  // namespace seaward::assets
