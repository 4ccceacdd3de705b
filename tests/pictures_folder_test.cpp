// Where screenshots go: the desktop's pictures folder, found as xdg-user-dir finds it.
#include "frontend/common/pictures_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "support/temp_files.h"

namespace fs = std::filesystem;

namespace seaward {
namespace {

// The home is /home/p throughout. A path that is read but lies outside it gives the home's
// Pictures, while a line that cannot be used (no quotes, a relative path, $HOME run on into
// $HOMEWORK) gives none. Dots are resolved first: $HOME/a/../../p2 is /home/p2, outside. /home/pq
// only begins with the same letters. Of two settings the last counts.
TEST(PicturesFolder, UserDirsAreReadAsTheDesktopWritesThem) {
    struct Case {
        const char* text;
        const char* expected;  // "" for none
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder"},
        {"# c\nXDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_PICTURES_DIR=\"/home/p/pics\"\r\n",
         "/home/p/pics"},
        // Outside the home, however it is written: the home's Pictures.
        {"XDG_PICTURES_DIR=\"/data/pics\"\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME//x\"\n", "/home/p/x"},
        {"XDG_PICTURES_DIR=\"$HOME///\"\n", "/home/p"},
        {"XDG_PICTURES_DIR=\"$HOME/../x\"\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/a/../../p2\"\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"/home/p/../q\"\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"/home/pq\"\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"/\"\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/p/My \"Pics\""},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
        {"XDG_PICTURES_DIR=\"$HOME/a\\\\b\\\"\n", "/home/p/a\\b\\"},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        {"XDG_PICTURES_DIR=\"relative/x\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/unquoted\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/p/b"},
        {"", ""},
    };
    // A backslash escapes the character after it, but the last quote on the line still ends the
    // value: where the text ends in b\" the backslash stays in the name.
    for (const Case& c : cases) {
        const auto found = picturesInUserDirs(c.text, "/home/p");
        EXPECT_EQ(found ? found->string() : "", c.expected) << c.text;
    }
}

TEST(PicturesFolder, MoreScreenshotsOfOneSecondAreNumberedFromTwo) {
    test::TempFolder dir("seaward-shots");
    // Tried again in a fresh folder when the clock's second turns between the shots.
    for (int tries = 0; tries < 5; ++tries) {
        const fs::path shots = dir / std::to_string(tries);
        const fs::path first = saveScreenshot(shots, "a");
        const fs::path second = saveScreenshot(shots, "b");
        const fs::path third = saveScreenshot(shots, "c");
        const std::string stem = first.stem().string();
        // rfind from position 0 is a test for a prefix. Looking at the third name is enough: if it
        // still has the first one's second, so has the one between them.
        if (third.stem().string().rfind(stem, 0) != 0) continue;
        EXPECT_EQ(second.filename(), stem + "-2.png");
        EXPECT_EQ(third.filename(), stem + "-3.png");
        return;
    }
    FAIL() << "the clock's second turned between the shots five times";
}

TEST(PicturesFolder, TheFileThenTheVariableThenPicturesInTheHome) {
    std::string pattern = (fs::temp_directory_path() / "seaward-pictures-XXXXXX").string();
    // mkdtemp writes the name it made over the X's, so it needs pattern's own buffer.
    const fs::path home = ::mkdtemp(pattern.data());
    const fs::path config = home / "cfg";
    // cfg does not exist yet, so this call and the next two find no file to read.
    EXPECT_EQ(picturesFolderFor(config.c_str(), home.c_str(), nullptr), home / "Pictures");
    // Unlike a folder named in the file, one in the variable may lie outside the home.
    EXPECT_EQ(picturesFolderFor(config.c_str(), home.c_str(), "/elsewhere"), "/elsewhere");
    EXPECT_EQ(picturesFolderFor(config.c_str(), home.c_str(), "relative"), home / "Pictures");
    fs::create_directories(config);
    // The temporary stream closes at the end of the statement, so the line is in the file before
    // the next call reads it.
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(picturesFolderFor(config.c_str(), home.c_str(), "/elsewhere"), home / "Fotos");
    // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
    EXPECT_EQ(picturesFolderFor(nullptr, home.c_str(), nullptr), home / "Pictures");
    // Without a home there is no answer, though the file is there to read.
    EXPECT_EQ(picturesFolderFor(config.c_str(), nullptr, nullptr), fs::path());

    // A screenshot is saved under a free name in a folder made for it.
    const fs::path shots = home / "Fotos" / "Seaward";
    const fs::path first = saveScreenshot(shots, "png bytes");
    const fs::path second = saveScreenshot(shots, "more bytes");
    EXPECT_EQ(first.parent_path(), shots);
    // Holds whether or not the clock's second turned between the two; the test above checks the
    // numbering.
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::file_size(second), 10u);
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(shots)) ++files;
    EXPECT_EQ(files, 2);  // nothing half-written beside them
    EXPECT_EQ(screenshotFolder(fs::path("/given")), "/given");
    fs::remove_all(home);
}

}  // namespace
}  // namespace seaward
