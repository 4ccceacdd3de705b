#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/key_script.h"
#include "frontend/headless/headless_host.h"
#include "run/run.h"
#include "support/temp_files.h"

namespace seaward::sea {

// A filled rectangle of scenery, drawn into every screen the stand-in builder makes.
struct Rock {
    int x1, y1, x2, y2, colour;
};

// A sea without a picture: the game's own start-up over the shared fixture's sprites, then
// section 10 with enemy ships where a test puts them and rocks where it wants scenery.
// The game's activities run as the game runs them; a small stand-in draws the section screens.
class SeaRig {
  public:
    explicit SeaRig(const std::string& keyScript = "", std::uint64_t maxReads = 200);
    SeaRig(const SeaRig&) = delete;
    SeaRig& operator=(const SeaRig&) = delete;

    // Puts enemy k of a section at (x, y) and its map dot in the strip.
    void placeEnemy(int section, int k, float x, float y);
    // Every enemy of every section far below the ship's lane (bombs then fall below it too).
    void placeEnemiesOutOfTheWay();
    // Every enemy ship of every section destroyed, for tests about something else.
    void sinkEveryEnemy();

    // What the builder leaves: a fresh play area with the live enemies and the ship.
    void newScreen();
    // The screen this state should show: the rocks, the live enemies in the image of the
    // state's animation frame, and the ship.
    Screen expectedScreen() const;
    // The activities in turn, from the frame loop, until the run ends.
    RunResult play(Next first = Next::FrameLoop);

    void writeFile(const std::string& name, const std::string& bytes) const;
    std::optional<std::string> readFile(const std::string& name) const;

    test::TempFolder scratch{"seaward-sea"};
    std::filesystem::path dir = scratch.path();
    std::vector<Rock> rocks;
    HeadlessHost host;
    Machine m;
    Game g;
    // The state as the previous pass left it, at each keyboard reading (index 0: reading 1).
    std::vector<GameState> atReads;
    int screensBuilt = 0;
};

// The bytes of a file, or "(missing)".
std::string fileBytes(const std::filesystem::path& file);

// The result line of the hand-over's DATA.TXT from its three number items as written:
// each padded to the next zone of 14 columns, the last one not.
std::string resultLine(const std::string& score, const std::string& level,
                       const std::string& section);

inline const std::string kEndOfFile(1, '\x1a');
// CHK.GME as the hand-over writes it, whatever the result.
inline const std::string kCheckFile = " 1 \r\n" + kEndOfFile;

// "" when the pages are the same, else where they first differ.
std::string pageDifference(const Screen& a, const Screen& b);

// Counts pixels of a colour other than 0 in a rectangle of the page.
int litPixels(const Screen& screen, int x1, int y1, int x2, int y2);
int litPixels(const Sprite& sprite);

}  // namespace seaward::sea
