#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace seaward {

// Where an installed game keeps what it ships: the data beside the binary, as
// bin/../share/seaward (or a build tree's data/), and the result screen, bin/seaward-result.
struct Installation {
    std::filesystem::path sharedData;
    std::filesystem::path resultProgram;
};
// The installation around the executable, when its data is there.
std::optional<Installation> findInstallation(const std::filesystem::path& executable);
// This process's own executable, links resolved.
std::filesystem::path ownExecutable();

// $XDG_DATA_HOME/seaward, else $HOME/.local/share/seaward; empty when neither is set.
std::filesystem::path playerFolderFor(const char* xdgDataHome, const char* home);

// The first item of a new DATA.TXT: the player's name, quoted so that commas survive.
std::string dataItemFor(const std::string& name);
// The player's name from the account (full name, else login), or a stand-in.
std::string accountName();

// Lays out what the folder lacks, holding its lock: links to the installation's data files
// (so an upgrade reaches the player), DATA.TXT naming the player and MORVANTE linked to
// the result screen. The game's own links to another installation are pointed at this
// one; nothing the player put there is replaced. Root lays out no folder in another user's
// home (see reachFolder). Throws std::runtime_error naming the file that could not be made.
void layOutPlayerFolder(const std::filesystem::path& folder, const Installation& installation,
                        const std::string& playerName);

// The folder to play in when none was named: the current one when it holds the data (the
// suite's own layout), else the player's folder laid out from the installation. Empty when
// the game should go on as always in the current folder.
std::optional<std::filesystem::path> choosePlayFolder();

}  // namespace seaward
