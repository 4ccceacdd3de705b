#include "frontend/common/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontend/common/player_folder.h"

namespace seaward {

std::string becomeWindowProgram(char** argv) {
    // Only ever the one beside this executable: never a name looked up in the current
    // folder or the PATH.
    const auto self = ownExecutable();
    if (self.empty()) return "cannot find the window program: this executable's path is unknown";
    const auto program = self.parent_path() / kWindowProgram;
    ::execv(program.c_str(), argv);
    if (errno == ENOENT) return "this build has no window; use --headless";
    return program.string() + ": " + std::strerror(errno);
}

}  // namespace seaward
