/*
 * Pins down the key script format and how a script is played. Text or a file is parsed into events
 * sorted by reading, and formatScriptEvent turns an event back into its line, which is how most
 * tests compare results. A ScriptCursor hands events out reading by reading, and HeadlessHost
 * feeds them to a Machine just before the reading they name. The file tests work in a ScriptDir
 * and use what() to get the text of a refusal.
 */
#include "frontend/common/key_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <limits>

#include "frontend/headless/headless_host.h"

namespace seaward {
namespace {

TEST(KeyScript, ReadsKeysSticksButtonsAndComments) {
    const auto events = parseKeyScript(
        "# a comment\n"
        "3 6\n"
        "1 space\n"
        "\n"
        "2 stick 0 200\r\n"
        "2 button B\n"
        "5 #\n"
        "9 end\n");
    // The comment and the blank line give no event, but the end line does. A # after a reading
    // number is a key, and the carriage return on the stick line is dropped.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(formatScriptEvent(events[0]), "1 space");
    EXPECT_EQ(formatScriptEvent(events[1]), "2 stick 0 200");
    EXPECT_EQ(formatScriptEvent(events[2]), "2 button B");
    EXPECT_EQ(formatScriptEvent(events[3]), "3 6");
    EXPECT_EQ(events[4].key, "#");
    EXPECT_EQ(formatScriptEvent(events[5]), "9 end");
    EXPECT_EQ(scriptEndLine(9), "9 end\n");
    EXPECT_EQ(scriptEndLine(0), "") << "reading 0 is no line a script may hold";
}

TEST(KeyScript, RejectsAMalformedLineWithItsNumber) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"1 6\nx 6\n", "line 2"},      {"0 6\n", "line 1"},
        {"1 66\n", "line 1"},          {"1\n", "line 1"},
        {"1 stick 5\n", "line 1"},     {"1 stick -1 5\n", "line 1"},
        {"1 button C\n", "line 1"},    {"1 6\n\n3 stick a b\n", "line 3"},
        {"1 stick 256 0\n", "line 1"}, {"1 stick 0 256\n", "line 1"},
    };
    for (const auto& c : cases) {
        try {
            parseKeyScript(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST(HeadlessHost, TypesEachEventJustBeforeItsReading) {
    HeadlessHost host(parseKeyScript("2 6\n2 8\n3 stick 10 190\n3 button A\n"));
    Machine m({}, &host);
    EXPECT_EQ(m.readKey(), "");
    EXPECT_EQ(m.readKey(), "6");
    // Reading 3 also brings its own events: the stick and button A change although the key it
    // returns was typed at reading 2.
    EXPECT_EQ(m.readKey(), "8");  // the second key of reading 2 waited in the buffer
    EXPECT_EQ(m.stickX(), 10);
    EXPECT_EQ(m.stickY(), 190);
    EXPECT_EQ(m.buttonPressed(0), -1);
}

TEST(HeadlessHost, StopsCleanlyAfterTheLastAllowedReading) {
    HeadlessHost host;
    MachineSettings settings;
    settings.maxKeyReads = 2;
    Machine m(settings, &host);
    m.readKey();
    m.readKey();
    try {
        m.readKey();
        FAIL();
    } catch (const RunEnded& e) {
        EXPECT_EQ(e.outcome(), Outcome::Stopped);
    }
    // The refused third reading is not counted.
    EXPECT_EQ(m.keyReads(), 2u);
}

// A folder of its own under the system's temporary one, removed again.
struct ScriptDir {
    std::filesystem::path path;
    ScriptDir() {
        std::string name =
            (std::filesystem::temp_directory_path() / "seaward-keys-XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in place, so it needs the string's own
        // writable buffer.
        path = ::mkdtemp(name.data());
    }
    ~ScriptDir() { std::filesystem::remove_all(path); }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the line ends exactly as given, and the temporary stream closes with
        // the statement, so the file is complete when its path is returned.
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
};

// Gives the message of the refusal, or "" when the call succeeds. Any other type of exception
// passes through and fails the test.
std::string what(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

TEST(KeyScript, KeepsEveryEventWholeAtBothEndsOfItsRange) {
    const std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
    // Listed in order of reading, because the parsed script is sorted and is compared with this
    // list index by index.
    const std::vector<std::string> lines = {
        "1 space",
        "1 ~",
        "1 !",
        "2 stick 0 0",
        "2 stick 255 255",
        "2 stick 0 255",
        "2 stick 255 0",
        "3 button A",
        "3 button B",
        "4 backspace",
        std::to_string(last) + " 6",
    };
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    const KeyScript script(parseKeyScript(text));
    ASSERT_EQ(script.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(formatScriptEvent(script[i]), lines[i]);
    EXPECT_EQ(script.lastReading(), last);
    EXPECT_EQ(KeyScript().lastReading(), 0u);
}

TEST(KeyScript, SortsByReadingAndKeepsTheOrderWithinOne) {
    const KeyScript script(parseKeyScript("5 a\n2 b\n5 c\n2 d\n1 e\n"));
    std::string order;
    for (std::size_t i = 0; i < script.size(); ++i) order += script[i].key;
    // Reading 1 gives e, reading 2 gives b then d, and reading 5 gives a then c. An unstable sort
    // could swap keys typed at the same reading.
    EXPECT_EQ(order, "ebdac");
}

// The allowance is the highest reading plus 10000, wherever that event stands in the text: 9 S
// before 2 6 gives 10009. 18446744073709541615 plus 10000 is exactly the largest 64-bit value, and
// anything higher stays there instead of wrapping round to a small limit. With no events,
// readingsAllowed gives 0 but readingsAfterScript still gives 10000.
TEST(KeyScript, ARunOfAScriptEndsTenThousandReadingsAfterItsLastEventNeverSooner) {
    const struct Case {
        const char* text;
        std::uint64_t allowed;
    } cases[] = {
        {"", 0},
        {"# only a comment\n", 0},
        {"1 S\n", 10001},
        {"9 S\n2 6\n", 10009},
        {"18446744073709541615 Q\n", 18446744073709551615u},
        {"18446744073709541616 Q\n", 18446744073709551615u},
        {"18446744073709551615 Q\n", 18446744073709551615u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readingsAllowed(parseKeyScript(c.text)), c.allowed) << c.text;
    // A script named to be played plays with nothing in it, and as far as its end.
    EXPECT_EQ(readingsAfterScript(parseKeyScript("# only a comment\n")), 10000u);
    EXPECT_EQ(readingsAfterScript(parseKeyScript("3 S\n185 end\n")), 10185u);
}

TEST(ScriptCursor, GivesEachEventAtItsReadingAndPassesOverReadingsThatNeverCame) {
    ScriptCursor cursor(parseKeyScript("2 a\n2 b\n4 c\n5 d\n7 e\n"));
    // Readings 4 and 6 never come: the keyboard was held off.
    const struct {
        std::uint64_t reading;
        const char* keys;
    } readings[] = {{1, ""}, {2, "ab"}, {3, ""}, {5, "d"}, {7, "e"}, {8, ""}};
    // Asking for reading 5 drops c, which was due at 4, instead of giving it late. Each reading is
    // asked until the cursor has nothing more for it.
    for (const auto& r : readings) {
        std::string keys;
        while (const auto e = cursor.next(r.reading)) keys += e->key;
        EXPECT_EQ(keys, r.keys) << "reading " << r.reading;
    }
}

TEST(KeyScript, LoadsAFileAsItsTextParsesAcrossEveryReadBoundary) {
    ScriptDir dir;
    // Lines long enough to straddle the reader's 64 KB pieces, the last without a line end.
    std::string text = "# a long recorded game\r\n";
    std::vector<std::string> want;
    // At 300000 bytes the text crosses four 64 KB boundaries. Line lengths and line ends vary so
    // that the cuts can fall at different places in a line.
    for (std::uint64_t n = 1; text.size() < 300000; ++n) {
        const std::string line = std::to_string(n) + (n % 3 ? " stick 12 200" : "   space ");
        text += line + (n % 2 ? "\r\n" : "\n");
        // Parsed alone, the line can't be split by a read, and formatting it evens out the extra
        // blanks in every third line.
        want.push_back(formatScriptEvent(parseKeyScript(line)[0]));
    }
    // The number is far above the count of lines, so this event still sorts last.
    text += "999999 Q";
    want.push_back("999999 Q");
    const KeyScript script = loadKeyScript(dir.write("keys.txt", text));
    ASSERT_EQ(script.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(formatScriptEvent(script[i]), want[i]);
}

TEST(KeyScript, AFileTooLargeUnreadableOrMalformedIsNamedWithWhy) {
    ScriptDir dir;
    // The limit is inclusive: 1000 bytes load under a limit of 1000 and 1001 do not. Both files
    // are a single comment, so only their size can get them refused.
    const auto exact = dir.write("exact.txt", std::string(1000, '#'));
    const auto over = dir.write("over.txt", std::string(1001, '#'));
    const auto bad = dir.write("bad.txt", "1 6\n2 6\n3 stick 300 0\n");
    std::filesystem::create_directory(dir.path / "folder");
    const struct {
        std::filesystem::path file;
        std::uintmax_t maxBytes;
        const char* says;  // "" when it loads
    } cases[] = {
        {exact, 1000, ""},
        {over, 1000, "over.txt: is larger than a key script may be"},
        {over, kMaxKeyScriptBytes, ""},
        {bad, kMaxKeyScriptBytes, "bad.txt: key script line 3: stick readings"},
        {dir.path / "missing.txt", kMaxKeyScriptBytes, "missing.txt: cannot be read"},
    };
    for (const auto& c : cases) {
        const std::string message = what([&] { loadKeyScript(c.file, c.maxBytes); });
        if (*c.says == 0) {
            EXPECT_EQ(message, "") << c.file;
        } else {
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
    EXPECT_NE(what([&] { loadKeyScript(over, 1000); }).find("(1000 bytes)"), std::string::npos);
    EXPECT_NE(what([&] { loadKeyScript(dir.path / "folder"); }), "");
}

TEST(KeyScript, TheLimitIsSixtyFourMegabytesAndSaysSo) {
    EXPECT_EQ(kMaxKeyScriptBytes, 64u * 1024 * 1024);
    ScriptDir dir;
    const auto big = dir.path / "big.txt";
    // resize_file needs an existing file, hence the empty write first; it then extends the file
    // with zeros, with no need to build 64 MB of text in memory.
    std::filesystem::resize_file(dir.write("big.txt", ""), kMaxKeyScriptBytes + 1);
    EXPECT_NE(what([&] {
                  loadKeyScript(big);
              }).find("big.txt: is larger than a key script may be (64 MB)"),
              std::string::npos);
    std::filesystem::resize_file(big, kMaxKeyScriptBytes);
    // Zero bytes are not a script's text, but the size alone does not refuse it.
    EXPECT_EQ(what([&] { loadKeyScript(big); }).find("larger"), std::string::npos);
}

}  // namespace
}  // namespace seaward
