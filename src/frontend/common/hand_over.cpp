/*
 * Turns this process into the main program, or returns a message saying why it could not. The path
 * is made absolute first, then output is flushed, the data folder is entered and execv is called,
 * so any code after that call runs on failure alone. The error number is then explained with the
 * help of the file's own "#!" line.
 */
#include "frontend/common/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "services/file_bytes.h"

namespace seaward {

namespace {

// The interpreter a "#!" line names, or "" when the file has none.
std::string interpreterOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (line.rfind("#!", 0) != 0) return "";
    // "#! /bin/sh -e" gives "/bin/sh"; a bare "#!" has nothing after position 2.
    const std::size_t start = line.find_first_not_of(" \t", 2);
    if (start == std::string::npos) return "(nothing)";
    return line.substr(start, line.find_first_of(" \t\r", start) - start);
}

// Why the system would not start the program, in a player's words.
std::string whyNotStarted(const std::string& path, int error) {
    const std::string interpreter = interpreterOf(path);
    // Asked before the switch, since execv reports a script's missing interpreter as ENOENT too,
    // though the script itself is there.
    if (!interpreter.empty() && (error == ENOENT || error == EACCES || error == ENOEXEC))
        return "its #! line names " + interpreter + ", which " +
               (error == ENOENT ? "is missing" : "cannot be run");
    switch (error) {
        case ENOEXEC:
            return "it is not in a format this system can run";
        case EACCES:
            return "it is not executable";
        case ENOENT:
            return "the loader it needs is missing";
        default:
            return std::strerror(error);
    }
}

}  // namespace

std::string startMainProgram(const std::filesystem::path& program,
                             const std::filesystem::path& dataDir) {
    std::error_code ec;
    // A relative path would be looked up in the data folder after the chdir.
    const auto absolute = std::filesystem::absolute(program, ec);
    const std::string path = ec ? program.string() : absolute.string();
    // A successful execv drops this process's memory, unflushed stream buffers included.
    std::cout.flush();
    std::cerr.flush();
    if (::chdir(dataDir.c_str()) != 0) {
        const int error = errno;
        return fileMessage(dataDir,
                           std::string("cannot be entered (") + std::strerror(error) + ")");
    }
    std::string arg0 = path;
    char* const argv[] = {arg0.data(), nullptr};
    ::execv(path.c_str(), argv);
    // Saved at once, as reading the file for its "#!" line may change errno.
    const int error = errno;
    return fileMessage(path, "cannot be started (" + whyNotStarted(path, error) + ")");
}

}  // namespace seaward
