// The tests' own folder: made fresh, and removed whole without reaching outside it.
#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// The inner block ends the lives of a and b while outside still exists, so what their destructors
// did to the link targets can be checked afterwards.
TEST(TempFolder, IsFreshAndGoesWithAllItHoldsButNothingItLinksTo) {
    const test::TempFolder outside("seaward-outside");
    std::ofstream(outside / "keep.txt") << "kept";
    fs::create_directory(outside / "kept-folder");
    // Read-only, so that following the link to open it would show.
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    fs::permissions(outside / "kept-folder", readOnly);
    fs::path made;
    {
        // The same prefix twice must still give two folders.
        const test::TempFolder a("seaward-fresh"), b("seaward-fresh");
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_empty(a.path()));
        EXPECT_EQ((fs::status(a.path()).permissions() & fs::perms::all), fs::perms::owner_all);
        made = a.path();
        fs::create_directories(a / "closed" / "inner");
        std::ofstream(a / "closed" / "inner" / "f") << "x";
        fs::create_symlink(outside / "keep.txt", a / "closed" / "file-link");
        fs::create_directory_symlink(outside / "kept-folder", a / "folder-link");
        // The inner folder is closed before its parent; the other way round, a user without root
        // rights could no longer reach it. The destructor has to reopen them from the outside in.
        fs::permissions(a / "closed" / "inner", fs::perms::none);
        fs::permissions(a / "closed", fs::perms::none);
    }
    // symlink_status does not follow links, so even a dangling link left at the path would fail
    // this.
    EXPECT_FALSE(fs::exists(fs::symlink_status(made)));
    EXPECT_EQ(test::readWholeFile(outside / "keep.txt"), "kept");
    EXPECT_TRUE(fs::is_directory(outside / "kept-folder"));
    // Had cleanup followed folder-link, the owner's write permission would have been added here.
    EXPECT_EQ(fs::status(outside / "kept-folder").permissions() & fs::perms::all, readOnly);
}

TEST(TempFolder, AWholeFileIsReadAsItsBytesAndWhatCannotBeReadAsNothing) {
    const test::TempFolder dir("seaward-read");
    // The length is given because the text holds a zero byte, at which a plain C string would end
    // after "a".
    const std::string bytes("a\0b\r\n\x1a\xff", 7);
    std::ofstream(dir / "bytes", std::ios::binary) << bytes;
    std::ofstream(dir / "empty", std::ios::binary);
    fs::create_directory(dir / "folder");
    EXPECT_EQ(test::readWholeFile(dir / "bytes"), bytes);
    EXPECT_EQ(test::readWholeFile(dir / "empty"), "");
    EXPECT_EQ(test::readWholeFile(dir / "missing"), "");
    // A folder counts as unreadable and gives an empty string, with no exception.
    EXPECT_EQ(test::readWholeFile(dir / "folder"), "");
}

}  // namespace
}  // namespace seaward
