#include "support/temp_files.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace seaward::test {

namespace fs = std::filesystem;

std::string readWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // Streaming the buffer, unlike iterating it, reads a folder as empty instead of throwing.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

namespace {

// A folder the test closed to its owner is opened again so that it can be emptied.
void openFolders(const fs::path& dir) {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                    ec);
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (fs::symlink_status(entry.path(), ec).type() == fs::file_type::directory)
            openFolders(entry.path());
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    openFolders(path_);
    fs::remove_all(path_, ec);
}

}  // namespace seaward::test
