// The state a run leaves (--state): every value as the game held it, the message intact.
#include "frontend/common/run_report.h"

#include <gtest/gtest.h>

namespace seaward {
namespace {

// The whole string is compared, so the order of the keys is fixed along with their values.
TEST(StateJson, EveryValueToItsLastDigitAndTheMessageEscaped) {
    RunReport run;
    run.result = {Outcome::Error, "C:\\\"x\"\n\t\x01\x1f\x7f END"};
    run.state.score = 9999900;
    run.state.shipsLeft = -1;
    run.state.section = 13;
    run.state.shipX = 160.5f;
    run.state.shipY = -2.25f;
    run.state.killCount = 39;
    run.state.level = 12;
    run.state.caveSection = -1;
    // This is the largest 64-bit unsigned value; passing it through a double would change its last
    // digits.
    run.keyReads = 18446744073709551615u;
    run.timeMicros = 1234567890123u;
    run.campaigns = 1000;
    EXPECT_EQ(
        stateJson(run),
        "{\"outcome\":\"error\",\"message\":\"C:\\\\\\\"x\\\"\\u000a\\u0009\\u0001\\u001f\x7f "
        "END\",\"score\":9999900,\"shipsLeft\":-1,\"section\":13,\"shipX\":160.5,"
        "\"shipY\":-2.25,\"killCount\":39,\"level\":12,\"caveSection\":-1,"
        "\"keyReads\":18446744073709551615,\"timeMicros\":1234567890123,\"campaigns\":1000}");
}

// Floats are written with as few digits as still identify them, without an exponent: 0.1f gives
// 0.1, not 0.100000001, and 16777216 stays whole.
TEST(StateJson, ScoresAndPlacesKeepEveryDigitTheGameHolds) {
    const struct Case {
        float score, shipX;
        const char* scoreText;
        const char* xText;
    } cases[] = {
        {0, 0, "0", "0"},
        {100, 5, "100", "5"},
        {1234500, 280, "1234500", "280"},
        {16777216, 0.1f, "16777216", "0.1"},
        {99999, 319.75f, "99999", "319.75"},
        {0, 123.45678f, "0", "123.45678"},
        {0, 319.99997f, "0", "319.99997"},
    };
    for (const Case& c : cases) {
        RunReport run;
        run.state.score = c.score;
        run.state.shipX = c.shipX;
        const std::string json = stateJson(run);
        // The comma in the pattern ends the number, so "100" cannot match the start of a longer
        // one.
        EXPECT_NE(json.find(std::string("\"score\":") + c.scoreText + ","), std::string::npos)
            << json;
        EXPECT_NE(json.find(std::string("\"shipX\":") + c.xText + ","), std::string::npos) << json;
    }
}

// A run short of its campaigns is reported as "short" whether it was handed over or stopped, but
// an error keeps its own name.
TEST(StateJson, EachOutcomeByItsNameAndAShortAutopilotRunAsShort) {
    const struct Case {
        Outcome outcome;
        bool shortOfCampaigns;
        const char* name;
    } cases[] = {
        {Outcome::HandedOver, false, "handed-over"},
        {Outcome::Stopped, false, "stopped"},
        {Outcome::Error, false, "error"},
        {Outcome::HandedOver, true, "short"},
        {Outcome::Stopped, true, "short"},
        {Outcome::Error, true, "error"},
    };
    for (const Case& c : cases) {
        RunReport run;
        run.result.outcome = c.outcome;
        run.shortOfCampaigns = c.shortOfCampaigns;
        // rfind with position 0 can match only at the very start, so this also requires outcome to
        // be the first key.
        EXPECT_EQ(stateJson(run).rfind(std::string("{\"outcome\":\"") + c.name + "\",", 0), 0u)
            << c.name;
    }
}

}  // namespace
}  // namespace seaward
