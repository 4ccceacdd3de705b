#pragma once

#include <gtest/gtest.h>

#include <string>

#include "services/run_end.h"

namespace seaward {

// The message a call ends the run with, or "" when it returns.
template <typename F>
std::string failure(F&& call) {
    try {
        call();
    } catch (const RunEnded& e) {
        EXPECT_EQ(e.outcome(), Outcome::Error);
        return e.what();
    }
    return "";
}

}  // namespace seaward
