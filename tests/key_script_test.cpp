#include "frontend/common/key_script.h"

#include <gtest/gtest.h>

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
        "5 #\n");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(formatScriptEvent(events[0]), "1 space");
    EXPECT_EQ(formatScriptEvent(events[1]), "2 stick 0 200");
    EXPECT_EQ(formatScriptEvent(events[2]), "2 button B");
    EXPECT_EQ(formatScriptEvent(events[3]), "3 6");
    EXPECT_EQ(events[4].key, "#");
}

TEST(KeyScript, RejectsAMalformedLineWithItsNumber) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"1 6\nx 6\n", "line 2"},   {"0 6\n", "line 1"},
        {"1 66\n", "line 1"},       {"1\n", "line 1"},
        {"1 stick 5\n", "line 1"},  {"1 stick -1 5\n", "line 1"},
        {"1 button C\n", "line 1"}, {"1 6\n\n3 stick a b\n", "line 3"},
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
    EXPECT_EQ(m.keyReads(), 2u);
}

}  // namespace
}  // namespace seaward
