#include <gtest/gtest.h>

#include "finale/finale.h"
#include "sea_harness.h"

namespace seaward::sea {
namespace {

// endGame leaves by throwing RunEnded, in success as in failure, so the result is taken from the
// exception; a plain return would give a default RunResult.
RunResult endTheGame(SeaRig& rig) {
    try {
        endGame(rig.g);
    } catch (const RunEnded& end) {
        return {end.outcome(), end.what()};
    }
    return {};
}

// A stand-in main program the hand-over can start.
void writeMainProgram(const SeaRig& rig) {
    rig.writeFile("MORVANTE.EXE", "#!/bin/sh\nexit 0\n");
    // The script needs its execute bit to start; the add option keeps the permissions it already
    // has.
    std::filesystem::permissions(rig.dir / "MORVANTE.EXE", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

TEST(SeaGameEnd, CarriesTheFirstItemOverAndWritesTheResult) {
    struct Case {
        const char* name;
        std::string oldData;
        float score;
        int level, caveSection;
        std::string newData;
    };
    const std::string& eof = kEndOfFile;
    // A bare item runs to the first comma or line end, and the rest of the old file is dropped.
    // Numbers get a blank or a minus sign in front and a blank behind, so 700 becomes " 700 " and
    // -1 becomes "-1 ".
    const Case cases[] = {
        {"blanks around digits", "   4711   \r\nold result\r\n" + eof, 700, 1, 3,
         "4711\r\n" + resultLine(" 700 ", " 1 ", " 3 ") + eof},
        {"text before a comma", "Anna, 12\r\n" + eof, 0, 1, -1,
         "Anna\r\n" + resultLine(" 0 ", " 1 ", "-1 ") + eof},
        // Written back bare, the item would read as "a" next time: it keeps its quotes.
        {"a quoted item keeps commas and blanks", "\" a, b \",9\r\n" + eof, 12300, 2, 5,
         "\" a, b \"\r\n" + resultLine(" 12300 ", " 2 ", " 5 ") + eof},
        {"a quoted name with a comma", "\"SMITH, JOHN\"\r\n" + eof, 100, 1, -1,
         "\"SMITH, JOHN\"\r\n" + resultLine(" 100 ", " 1 ", "-1 ") + eof},
        {"a quoted item with a blank in front", "\" X\"\r\n" + eof, 100, 1, -1,
         "\" X\"\r\n" + resultLine(" 100 ", " 1 ", "-1 ") + eof},
        {"a quoted item with a blank behind", "\"X \"\r\n" + eof, 100, 1, -1,
         "\"X \"\r\n" + resultLine(" 100 ", " 1 ", "-1 ") + eof},
        {"a quoted item with no need of them", "\"ANNE\"\r\n" + eof, 100, 1, -1,
         "ANNE\r\n" + resultLine(" 100 ", " 1 ", "-1 ") + eof},
        {"a quote inside a bare item", "O\"NEIL\r\n" + eof, 100, 1, -1,
         "O\"NEIL\r\n" + resultLine(" 100 ", " 1 ", "-1 ") + eof},
        {"an empty first line", "\r\nsecond\r\n" + eof, 9999900, 3, 0,
         "\r\n" + resultLine(" 9999900 ", " 3 ", " 0 ") + eof},
        {"no line end at all", "last", 100, 1, -1,
         "last\r\n" + resultLine(" 100 ", " 1 ", "-1 ") + eof},
    };
    for (const Case& c : cases) {
        SeaRig rig;
        rig.writeFile("DATA.TXT", c.oldData);
        writeMainProgram(rig);
        rig.g.s.score = c.score;
        rig.g.s.level = c.level;
        rig.g.s.caveSection = c.caveSection;
        const RunResult result = endTheGame(rig);
        EXPECT_EQ(result.outcome, Outcome::HandedOver) << c.name << ": " << result.message;
        EXPECT_EQ(rig.readFile("DATA.TXT"), c.newData) << c.name;
        EXPECT_EQ(rig.readFile("CHK.GME"), kCheckFile) << c.name;
    }
}

TEST(SeaGameEnd, FailuresEndTheRunWithTheServicesMessage) {
    struct Case {
        const char* name;
        // std::nullopt means there is no file, which differs from a file of zero bytes.
        std::optional<std::string> oldData;
        bool mainProgram;
        const char* file;
        const char* message;
        bool filesWritten;
    };
    // Trouble reading DATA.TXT stops the hand-over before anything is written, while a missing
    // main program is found after both files are in place.
    const Case cases[] = {
        {"no DATA.TXT", std::nullopt, true, "DATA.TXT", "File not found", false},
        {"an empty DATA.TXT", "", true, "DATA.TXT", "Input past end", false},
        {"only the end-of-file byte", kEndOfFile, true, "DATA.TXT", "Input past end", false},
        {"no main program", "42\r\n", false, "MORVANTE", "File not found", true},
    };
    for (const Case& c : cases) {
        SeaRig rig;
        if (c.oldData) rig.writeFile("DATA.TXT", *c.oldData);
        if (c.mainProgram) writeMainProgram(rig);
        const RunResult result = endTheGame(rig);
        EXPECT_EQ(result.outcome, Outcome::Error) << c.name;
        EXPECT_EQ(result.message, (rig.dir / c.file).string() + ": " + c.message) << c.name;
        EXPECT_EQ(rig.readFile("CHK.GME").has_value(), c.filesWritten) << c.name;
        if (c.filesWritten) {
            EXPECT_EQ(rig.readFile("CHK.GME"), kCheckFile) << c.name;
            EXPECT_EQ(rig.readFile("DATA.TXT"),
                      "42\r\n" + resultLine(" 0 ", " 1 ", "-1 ") + kEndOfFile)
                << c.name;
        } else {
            // readFile gives std::nullopt for a missing file, so this also checks that no DATA.TXT
            // was created.
            EXPECT_EQ(rig.readFile("DATA.TXT"), c.oldData) << c.name;
        }
    }
}

TEST(SeaGameEnd, DataTxtGoesIntoPlaceBeforeChkGmeAndNeitherWhenOneCannot) {
    SeaRig rig;
    rig.writeFile("DATA.TXT", "42\r\n");
    writeMainProgram(rig);
    std::vector<std::string> renamed;
    setReplaceStepHook([&](ReplaceStep step, const std::filesystem::path& target) {
        if (step == ReplaceStep::Rename) renamed.push_back(target.filename().string());
        return 0;
    });
    EXPECT_EQ(endTheGame(rig).outcome, Outcome::HandedOver);
    // The hook holds a reference to the local renamed, so it is taken out before the second half
    // and before the test returns.
    setReplaceStepHook(nullptr);
    EXPECT_EQ(renamed, (std::vector<std::string>{"DATA.TXT", "CHK.GME"}));

    // A CHK.GME that cannot be replaced keeps the old DATA.TXT too.
    SeaRig blocked;
    blocked.writeFile("DATA.TXT", "42\r\n");
    writeMainProgram(blocked);
    std::filesystem::create_directory(blocked.dir / "CHK.GME");
    const RunResult result = endTheGame(blocked);
    EXPECT_EQ(result.outcome, Outcome::Error);
    EXPECT_NE(result.message.find("CHK.GME: cannot be written (it is a folder)"), std::string::npos)
        << result.message;
    // DATA.TXT is renamed first, so its old bytes here mean that the obstacle at CHK.GME left no
    // replaced DATA.TXT behind.
    EXPECT_EQ(blocked.readFile("DATA.TXT"), "42\r\n");
}

TEST(SeaGameEnd, QuittingBeforeAnyScoreHandsOverNothingButTheFirstItem) {
    SeaRig rig("2 Q\n", 100);
    rig.writeFile("DATA.TXT", "\"Player One\",3,4\r\n\x1a");
    writeMainProgram(rig);
    rig.newScreen();
    const RunResult result = rig.play();
    EXPECT_EQ(result.outcome, Outcome::HandedOver) << result.message;
    EXPECT_EQ(result.message, (rig.dir / "MORVANTE.EXE").string());
    // The quotes go because the item has no comma and no blank at its ends; the blank inside does
    // not need them. The 3 and 4 are dropped.
    EXPECT_EQ(rig.readFile("DATA.TXT"),
              "Player One\r\n" + resultLine(" 0 ", " 1 ", "-1 ") + kEndOfFile);
    EXPECT_EQ(rig.readFile("CHK.GME"), kCheckFile);
    EXPECT_EQ(rig.g.s.shipsLeft, -1);
}

}  // namespace
}  // namespace seaward::sea
