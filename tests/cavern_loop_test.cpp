/*
 * Runs caveLoop for a fixed number of frames and checks the diver's movement, the floor, the
 * screen edges, the tones and the way a visit ends. CaveRun turns the key reading limit into a
 * frame count, because the loop reads the keyboard once a frame; the limit ends the run with
 * Stopped, while a visit that finishes returns normally. place must come before run, since it sets
 * the position and draws the diver.
 */
#include <gtest/gtest.h>

#include "finale/finale.h"
#include "frontend/common/key_script.h"
#include "services/run_end.h"
#include "support/hazard_scene.h"

namespace seaward {
namespace {

using test::HazardScene;

// The cavern's frame loop on an empty screen, where the diver touches nothing, stopped
// after a number of frames (keyboard readings) unless the visit ends first.
struct CaveRun {
    CaveRun(const std::string& script, std::uint64_t frames)
        : sc(parseKeyScript(script), limitedTo(frames)) {}
    static MachineSettings limitedTo(std::uint64_t frames) {
        MachineSettings settings;
        // The reading after the last allowed one is refused, so the loop has begun frame frames +
        // 1 when it stops: its tone has sounded but its move has not been made.
        settings.maxKeyReads = frames;
        return settings;
    }
    HazardScene sc;

    void place(float x, float y) {
        sc.g.s.shipX = x, sc.g.s.shipY = y;
        sc.m.putSprite(x, y, sc.g.spr.sprDiver);
    }
    // True when the visit ended, false when the frames ran out.
    bool run() {
        try {
            caveLoop(sc.g);
            return true;
        } catch (const RunEnded& end) {
            // Another outcome, such as a run ended by losing the last ship, is passed on and fails
            // the test.
            if (end.outcome() != Outcome::Stopped) throw;
            return false;
        }
    }
};

TEST(CavernLoop, OneMovePerFrameInTheGivenOrder) {
    struct Case {
        const char* script;
        float x, y;
    };
    // The diver sinks 0.5 a frame on top of its move: up takes 2 off, so 160 - 2 + 0.5 = 158.5,
    // down adds 1, giving 161.5, and sideways is 2 either way.
    for (const Case c : {
             Case{"", 265, 160.5f},
             Case{"1 4", 263, 160.5f},
             Case{"1 6", 267, 160.5f},
             Case{"1 2", 265, 161.5f},
             Case{"1 8", 265, 158.5f},
             Case{"1 stick 200 100\n1 4", 263, 160.5f},  // the key "4" wins over the stick
             Case{"1 stick 100 10\n1 6", 267, 160.5f},
             Case{"1 stick 10 100", 263, 160.5f},
             Case{"1 stick 100 200", 265, 161.5f},
             Case{"1 stick 100 10", 265, 158.5f},
             Case{"1 stick 200 100\n1 Q", 267, 160.5f},  // "Q" only when no move applies
             Case{"1 q", 265, 160.5f},
             // A reading at a limit is rest; one past it moves.
             Case{"1 stick 50 100", 265, 160.5f},
             Case{"1 stick 49 100", 263, 160.5f},
             Case{"1 stick 150 100", 265, 160.5f},
             Case{"1 stick 151 100", 267, 160.5f},
             Case{"1 stick 100 150", 265, 160.5f},
             Case{"1 stick 100 151", 265, 161.5f},
             Case{"1 stick 100 50", 265, 160.5f},
             Case{"1 stick 100 49", 265, 158.5f},
         }) {
        SCOPED_TRACE(c.script);
        CaveRun r(c.script, 1);
        r.place(265, 160);
        EXPECT_FALSE(r.run());
        EXPECT_EQ(r.sc.g.s.shipX, c.x);
        EXPECT_EQ(r.sc.g.s.shipY, c.y);
        EXPECT_EQ(r.sc.g.s.shipsLeft, 5);
    }
}

TEST(CavernLoop, TheFloorHoldsTheDiverBeforeAHit) {
    struct Case {
        const char* script;
        float startY;
        std::uint64_t frames;
        float y;
    };
    // From 172.5 the first frame reaches 173 and the next two stay there. Moving up still works
    // from the floor: 173 - 2 + 0.5 = 171.5.
    for (const Case c : {Case{"", 173, 3, 173}, Case{"1 2", 173, 1, 173},
                         Case{"1 8", 173, 1, 171.5f}, Case{"", 172.5f, 3, 173}}) {
        SCOPED_TRACE(testing::Message() << c.script << " from " << c.startY);
        CaveRun r(c.script, c.frames);
        r.place(265, c.startY);
        EXPECT_FALSE(r.run());
        EXPECT_EQ(r.sc.g.s.shipY, c.y);
    }
}

TEST(CavernLoop, AfterAHitTheVisitEndsBelowTheFloor) {
    // The limit of 100 is far above the 27 frames needed, so run can return true only by the visit
    // ending.
    CaveRun r("", 100);
    r.sc.g.s.caveTargetHit = 1;
    r.place(265, 160);
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.sc.m.keyReads(), 27u);  // 160 + 27 x 0.5 = 173.5
    EXPECT_EQ(r.sc.g.s.shipX, 150);
    EXPECT_EQ(r.sc.g.s.shipY, 50);
}

TEST(CavernLoop, EachFrameSoundsTheDiversHeight) {
    CaveRun r("1 8\n2 8", 3);
    r.place(265, 160);
    EXPECT_FALSE(r.run());
    // 5 x shipY as the previous frame left it: 160, 158.5, 157, then 157.5 in the frame
    // whose reading is refused.
    EXPECT_EQ(r.sc.toneFrequencies(), (std::vector<int>{800, 793, 785, 788}));
    for (const ToneRecord& t : r.sc.host.tones) EXPECT_EQ(t.durationUnits, 2);
}

TEST(CavernLoop, TheCavernKeepsTheSeasKeyAndSharesTheStick) {
    CaveRun r("1 stick 10 30\n1 8", 1);
    // The script types "8" in this frame; a loop that stored its key in the shared field would
    // overwrite the blank.
    r.sc.g.s.key = " ";
    r.place(265, 160);
    EXPECT_FALSE(r.run());
    EXPECT_EQ(r.sc.g.s.key, " ");
    EXPECT_EQ(r.sc.g.s.joyX, 10);
    EXPECT_EQ(r.sc.g.s.joyY, 30);
}

TEST(CavernLoop, TheScreenEdgeHoldsADiverThePictureDoesNotStop) {
    struct Case {
        const char* script;
        float startX, startY, x, y;
    };
    // A full move would pass the edge: 1 - 2 = -1, 299 + 2 = 301, 8 - 2 = 6. The height is checked
    // as a lower limit because the diver goes on sinking.
    for (const Case c : {Case{"1 4", 1, 100, 1, 100}, Case{"1 6", 299, 100, 299, 100},
                         Case{"1 8", 100, 8, 100, 8}}) {
        SCOPED_TRACE(c.script);
        CaveRun r(c.script, 2);
        r.place(c.startX, c.startY);
        EXPECT_FALSE(r.run());
        EXPECT_EQ(r.sc.g.s.shipX, c.x);
        EXPECT_GE(r.sc.g.s.shipY, c.y);
    }
}

}  // namespace
}  // namespace seaward
