/*
 * Asks readItem for the first item of DATA.TXT and turns its RunEnded into what a caller outside a
 * run can use: an empty optional, or a runtime_error with advice for the player. Exceptions of
 * other types pass through.
 */
#include "frontend/common/first_item.h"

#include <stdexcept>
#include <system_error>

#include "services/files.h"
#include "services/run_end.h"

namespace seaward {

std::optional<std::string> firstItemOf(const std::filesystem::path& dataFile) {
    try {
        return readItem(dataFile);
    } catch (const RunEnded&) {
        return std::nullopt;
    }
}

void refuseDataWithoutItem(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "DATA.TXT";
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as there and goes on to
    // readItem. A path that cannot be examined counts as absent.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
    try {
        // Only whether this throws matters. The link case below is told by the message's wording.
        readItem(file);
    } catch (const RunEnded& e) {
        // A link the folder's rule does not follow may well lead to a name: say why instead.
        if (std::string(e.what()).find(": it is a link of ") != std::string::npos)
            throw std::runtime_error(
                e.what() + std::string(", so the game could not hand its result over through it. "
                                       "Play in a folder of your own, or ask the folder's owner "
                                       "to make DATA.TXT a plain file"));
        throw std::runtime_error(
            e.what() + std::string("; it holds no first item (the player's name), so the game "
                                   "could not hand its result over. Write a name on its first "
                                   "line, or remove it: the player's folder then gets a fresh "
                                   "one at the next start"));
    }
}

}  // namespace seaward
