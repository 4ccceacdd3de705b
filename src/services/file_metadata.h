#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace seaward {

// Gives the new file `to` the old file's extended attributes, ACL and mode (set-id bits
// dropped, nothing widened). The old file is `name` in the folder `folderFd`, `old` its
// status. Returns what could not be copied, in words, when something could not.
std::optional<std::string> copyMetadata(int folderFd, const std::string& name,
                                        const struct stat& old, int to);

}  // namespace seaward
