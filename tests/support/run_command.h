#pragma once

#include <string>

namespace seaward::test {

struct CommandRun {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string out;  // what it wrote to its standard output
};

// Runs a shell command line and reads what it prints.
CommandRun runCommand(const std::string& command);

}  // namespace seaward::test
