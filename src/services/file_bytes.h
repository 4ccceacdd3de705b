#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace seaward {

// Up to maxBytes of a file's content from offset on (nothing when the file ends before it).
// Missing: "File not found"; not readable: a message naming the file.
std::string readFileBytes(const std::filesystem::path& file, std::uintmax_t offset,
                          std::size_t maxBytes);

// The file as messages name it: the whole path, so that a player sees which folder was
// looked in.
std::string wholePath(const std::filesystem::path& file);
// "NAME: what" for errors that name the file.
std::string fileMessage(const std::filesystem::path& file, const std::string& what);

}  // namespace seaward
