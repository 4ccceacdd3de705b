#include "frontend/common/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

namespace seaward {

int startMainProgram(const std::filesystem::path& program, const std::filesystem::path& dataDir) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(program, ec);
    const std::string path = ec ? program.string() : absolute.string();
    std::cout.flush();
    std::cerr.flush();
    if (::chdir(dataDir.c_str()) != 0) {
        std::cerr << "seaward: cannot enter " << dataDir << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::string arg0 = path;
    char* const argv[] = {arg0.data(), nullptr};
    ::execv(path.c_str(), argv);
    std::cerr << "seaward: cannot start " << path << ": " << std::strerror(errno) << "\n";
    return 1;
}

}  // namespace seaward
