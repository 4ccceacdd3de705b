/*
 * Drains a shell command's output to end of file before pclose waits, so a full pipe cannot stall
 * it.
 */
#include "support/run_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace seaward::test {

CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // A shell killed by a signal leaves status at -1.
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

}  // namespace seaward::test
