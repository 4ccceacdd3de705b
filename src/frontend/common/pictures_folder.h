#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace seaward {

// The player's pictures folder as the desktop names it: XDG_PICTURES_DIR of user-dirs.dirs
// (in $XDG_CONFIG_HOME, else ~/.config), read as xdg-user-dir reads it, without running a
// program; else $XDG_PICTURES_DIR when absolute; else ~/Pictures. Empty without a HOME.
std::filesystem::path picturesFolderFor(const char* xdgConfigHome, const char* home,
                                        const char* xdgPicturesDir);
std::filesystem::path picturesFolder();

// The folder user-dirs.dirs gives for XDG_PICTURES_DIR, if any: "$HOME/..." or absolute;
// ~/Pictures when the folder it names lies outside the home.
std::optional<std::filesystem::path> picturesInUserDirs(const std::string& text,
                                                        const std::filesystem::path& home);

// Where F12 saves: the folder given, else Seaward in the pictures folder.
std::filesystem::path screenshotFolder(const std::optional<std::filesystem::path>& given);

// A name in the folder no file has yet: seaward-DATE-TIME.png, then -2, -3...
std::filesystem::path freeScreenshotName(const std::filesystem::path& folder);

// Saves the PNG bytes under a free name in the folder, made when missing, written beside
// and renamed; gives the file. Throws std::runtime_error naming what failed.
std::filesystem::path saveScreenshot(const std::filesystem::path& folder, const std::string& png);

}  // namespace seaward
