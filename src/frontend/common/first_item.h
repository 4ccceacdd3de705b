#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace seaward {

// The first item of a DATA.TXT as the game end reads it (the player's name the main program
// keeps there), or nothing when the file cannot give one: missing, empty, cut before its
// first item, or not a readable file. A game played on such a file is lost at its end.
std::optional<std::string> firstItemOf(const std::filesystem::path& dataFile);

// Throws std::runtime_error naming the file and what to do when the folder's DATA.TXT is
// there but gives no first item. A missing one is left to the game end, which says so.
void refuseDataWithoutItem(const std::filesystem::path& dataDir);

}  // namespace seaward
