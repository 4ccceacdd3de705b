/*
 * Turns the readable sprites and pictures into the two packed files. All sources are read and
 * checked first, with their errors in one shared list, so a single run reports the faults of both
 * kinds and existing output is left alone while any remain.
 */
#include "pack.h"

#include "picture_scripts.h"
#include "services/files.h"
#include "sprite_art.h"

namespace seaward::assets {

std::string screenImage(const Page& page) {
    // The words are stored low byte first, so 0xB800 is 00 B8 and 0x4000 is 00 40. A list of
    // characters is used because a plain string literal would end at the first zero byte.
    std::string bytes = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\x00', '\x40'};
    bytes.append(reinterpret_cast<const char*>(page.data()), page.size());
    bytes += '\x1A';
    return bytes;
}

std::vector<std::string> packAssets(const std::filesystem::path& srcDir,
                                    const std::filesystem::path& outDir) {
    std::vector<std::string> errors;
    const auto art = readSpriteArt(srcDir / "sprites", errors);
    const Page page = spritePage(art, errors);
    const auto scripts = readPictures(srcDir / "pictures", errors);
    // This has to stay ahead of everything that touches outDir.
    if (!errors.empty()) return errors;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) return {outDir.string() + ": " + ec.message()};
    writeFileAtomically(outDir / "IMAGES.MVT", screenImage(page));
    writeFileAtomically(outDir / "MORVANTE.TXT", recordFile(scripts));
    return {};
}

}  // namespace seaward::assets
