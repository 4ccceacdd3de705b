#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace seaward::assets {

inline constexpr int kPictureCount = 16;
inline constexpr std::size_t kRecordBytes = 255;

// A picture source without its comments ('#' to the line end) and blanks, as the game
// runs it. Blanks between two digits would join two numbers, so they are reported.
std::string packScript(std::string_view source, const std::string& name,
                       std::vector<std::string>& errors);

// Reads NN-name.draw for NN = 01 to 16 from dir; a missing, doubled or too long picture
// is reported with its number.
std::array<std::string, kPictureCount> readPictures(const std::filesystem::path& dir,
                                                    std::vector<std::string>& errors);

// MORVANTE.TXT: one 255-byte record per picture, blank-padded.
std::string recordFile(const std::array<std::string, kPictureCount>& scripts);

}  // namespace seaward::assets
