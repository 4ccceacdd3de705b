#pragma once

#include <gtest/gtest.h>

#include <filesystem>

// A program or file of the build that a test runs or reads: when it is missing the test
// fails and names it, rather than skip and count as passed.
#define ASSERT_BUILT(file)                      \
    ASSERT_TRUE(std::filesystem::exists(file))  \
        << std::filesystem::path(file).string() \
        << " is not built; the tests need the whole build (cmake --build)"
