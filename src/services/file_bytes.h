#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace seaward {

// Up to maxBytes of a file's content. Missing: "File not found"; not readable: a message
// naming the file.
std::string readFileBytes(const std::filesystem::path& file, std::size_t maxBytes);

// "NAME: what" for errors that name the file.
std::string fileMessage(const std::filesystem::path& file, const std::string& what);

}  // namespace seaward
