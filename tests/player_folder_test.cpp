// The installed game's own folder for a player: where it is, what a first start lays out,
// and that nothing a player already has there is replaced.
#include "frontend/common/player_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "services/files.h"
#include "services/folder_access.h"
#include "services/folder_lock.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// The parent folders come first, since opening a file for writing makes none. The stream is a
// temporary and closes at the end of its statement, so the bytes can be read as soon as this
// returns. An existing file is emptied and written anew, and through a symlink it is the target
// that changes.
void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// An installation as the package lays it out: bin/ with the result screen, share/seaward/.
class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/seaward-player-XXXXXX";
        root = ::mkdtemp(pattern);
        put(root / "usr/bin/seaward", "game");
        put(root / "usr/bin/seaward-result", "result");
        put(root / "usr/share/seaward/IMAGES.MVT", "shipped images");
        put(root / "usr/share/seaward/MORVANTE.TXT", "shipped pictures");
        // The files above must exist by now: findInstallation gives an empty optional when a data
        // file is missing, and value() then throws and fails the set-up.
        installation = findInstallation(root / "usr/bin/seaward").value();
        // Only a path so far: nothing is made here, so a test can start with the folder missing or
        // put its own files there first.
        folder = root / "home/.local/share/seaward";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root, folder;
    Installation installation;
};

TEST(PlayerFolder, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // An empty or relative XDG_DATA_HOME counts as unset: "relative" with home /h gives
    // /h/.local/share/seaward. With neither variable of use the result is an empty path.
    for (const Case& c : {Case{"/x", "/h", "/x/seaward"}, Case{"", "/h", "/h/.local/share/seaward"},
                          Case{"relative", "/h", "/h/.local/share/seaward"},
                          Case{nullptr, "/h", "/h/.local/share/seaward"},
                          Case{nullptr, nullptr, ""}, Case{"", "", ""}}) {
        EXPECT_EQ(playerFolderFor(c.xdg, c.home), fs::path(c.folder))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(PlayerFolder, NameBecomesAFirstItemTheGameReadsBack) {
    struct Case {
        std::string name, item;
    };
    const std::string longName(300, 'n');
    for (const Case& c :
         {Case{"Ann Smith", "Ann Smith"}, Case{"Smith, Ann", "Smith, Ann"},
          Case{"  \"Sailor\" ", "Sailor"}, Case{"tab\there", "tabhere"}, Case{"", "SEAWARD PLAYER"},
          Case{"\"\"", "SEAWARD PLAYER"}, Case{longName, longName.substr(0, 255)}}) {
        // dataItemFor yields the quoted item alone, so the line end and the closing 0x1a byte are
        // added here to make the same form of bytes a first start puts in DATA.TXT. The quotes let
        // "Smith, Ann" keep its comma when read back.
        const std::string dataTxt = dataItemFor(c.name) + "\r\n\x1a";
        EXPECT_EQ(readItemFromBytes(dataTxt), c.item) << c.name;
    }
}

TEST_F(Installed, FindsItsDataBesideTheBinaryOrNowhere) {
    EXPECT_EQ(installation.sharedData, fs::canonical(root / "usr/share/seaward"));
    EXPECT_EQ(installation.resultProgram, root / "usr/bin/seaward-result");
    // A build tree keeps the packed data in data/ beside the game.
    put(root / "build/seaward", "game");
    put(root / "build/data/IMAGES.MVT", "i");
    put(root / "build/data/MORVANTE.TXT", "p");
    EXPECT_EQ(findInstallation(root / "build/seaward")->sharedData, root / "build/data");
    fs::remove(root / "usr/share/seaward/MORVANTE.TXT");
    EXPECT_FALSE(findInstallation(root / "usr/bin/seaward"));
}

TEST_F(Installed, FirstStartLaysOutEverythingTheGameNeeds) {
    layOutPlayerFolder(folder, installation, "Ann");
    // The images and pictures are links and not copies, which is what lets a later change of the
    // shared files reach the player.
    EXPECT_EQ(fs::read_symlink(folder / "IMAGES.MVT"), installation.sharedData / "IMAGES.MVT");
    EXPECT_EQ(test::readWholeFile(folder / "IMAGES.MVT"), "shipped images");
    EXPECT_EQ(test::readWholeFile(folder / "MORVANTE.TXT"), "shipped pictures");
    EXPECT_EQ(test::readWholeFile(folder / "DATA.TXT"), "\"Ann\"\r\n\x1a");
    EXPECT_EQ(fs::read_symlink(folder / "MORVANTE"), installation.resultProgram);
    // The game resolves its main program in the folder to the result screen.
    ::chmod(installation.resultProgram.c_str(), 0755);
    EXPECT_EQ(fs::canonical(resolveProgram(folder, "MORVANTE", std::nullopt)),
              fs::canonical(installation.resultProgram));
    // Nothing is left beside the files but the folder's lock.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5);
    // The five entries counted are the two data links, DATA.TXT, the MORVANTE link and this lock
    // file, which stays after the lay-out.
    EXPECT_TRUE(fs::is_regular_file(folder / kFolderLockName));
}

// What the lay-out makes is the player's, with the modes the player's umask leaves.
TEST_F(Installed, WhatIsMadeIsThePlayersWithTheModesTheUmaskLeaves) {
    // The umask takes its bits from 0777 for a folder and 0666 for a file: 022 leaves 0755 and
    // 0644, 077 leaves 0700 and 0600.
    const struct Case {
        mode_t umask, folder, file;
    } cases[] = {{022, 0755, 0644}, {077, 0700, 0600}, {002, 0775, 0664}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.umask);
        // Without this the second case would find the folder and files of the first and see their
        // old modes.
        fs::remove_all(root / "home");
        const mode_t before = ::umask(c.umask);
        layOutPlayerFolder(folder, installation, "Ann");
        ::umask(before);
        // The empty name stands for the folder itself, as folder / "" is the same path with a
        // slash at its end.
        for (const auto& [name, mode] :
             {std::pair{"", c.folder}, {"DATA.TXT", c.file}, {kFolderLockName, c.file}}) {
            struct stat st {};
            ASSERT_EQ(::lstat((folder / name).c_str(), &st), 0) << name;
            // The mask drops the file type and keeps the permission bits with setuid, setgid and
            // sticky, so a stray one of those fails too.
            EXPECT_EQ(st.st_mode & 07777, mode) << name;
            EXPECT_EQ(st.st_uid, ::geteuid()) << name;
            EXPECT_EQ(st.st_gid, ::getegid()) << name;
        }
    }
}

TEST_F(Installed, WhatThePlayerHasIsNeverReplaced) {
    put(folder / "IMAGES.MVT", "my own images");
    put(folder / "DATA.TXT", "\"SUITE\"\r\n 500  1  2 \r\n\x1a");
    put(folder / "MORVANTE", "#!/bin/sh\n");
    layOutPlayerFolder(folder, installation, "Ann");
    EXPECT_EQ(test::readWholeFile(folder / "IMAGES.MVT"), "my own images");
    EXPECT_EQ(test::readWholeFile(folder / "MORVANTE.TXT"), "shipped pictures");
    EXPECT_EQ(test::readWholeFile(folder / "DATA.TXT"), "\"SUITE\"\r\n 500  1  2 \r\n\x1a");
    EXPECT_FALSE(fs::is_symlink(folder / "MORVANTE"));
    EXPECT_EQ(test::readWholeFile(folder / "MORVANTE"), "#!/bin/sh\n");

    // The suite's main program by its other name counts too.
    fs::remove(folder / "MORVANTE");
    put(folder / "MORVANTE.EXE", "suite");
    layOutPlayerFolder(folder, installation, "Ann");
    // symlink_status looks at the entry itself; exists() on the bare path would follow a dangling
    // link and report nothing there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "MORVANTE")));
}

TEST_F(Installed, OnlyItsOwnLinkLeftDanglingIsLaidAnew) {
    fs::create_directories(folder);
    // Both links in this test lead nowhere and differ in the target's name: the one to a
    // seaward-result is laid anew, the one to a suite's MORVANTE stays.
    fs::create_symlink("/gone/usr/bin/seaward-result", folder / "MORVANTE");
    layOutPlayerFolder(folder, installation, "Ann");
    EXPECT_EQ(fs::read_symlink(folder / "MORVANTE"), installation.resultProgram);

    fs::remove(folder / "MORVANTE");
    fs::create_symlink("/gone/suite/MORVANTE", folder / "MORVANTE");
    layOutPlayerFolder(folder, installation, "Ann");
    EXPECT_EQ(fs::read_symlink(folder / "MORVANTE"), "/gone/suite/MORVANTE");
}

// An upgrade in place, or another installation started, reaches a player's folder; what
// the player made stays.
TEST_F(Installed, AnUpgradeReachesAnExistingPlayerAndThePlayersOwnStays) {
    layOutPlayerFolder(folder, installation, "Ann");
    put(root / "usr/share/seaward/IMAGES.MVT", "upgraded images");
    // No second lay-out has run: the folder's link leads to the shared file, so its new bytes show
    // at once.
    EXPECT_EQ(test::readWholeFile(folder / "IMAGES.MVT"), "upgraded images");

    put(root / "opt/new/bin/seaward", "game");
    put(root / "opt/new/bin/seaward-result", "new result");
    put(root / "opt/new/share/seaward/IMAGES.MVT", "new images");
    put(root / "opt/new/share/seaward/MORVANTE.TXT", "new pictures");
    const Installation newer = findInstallation(root / "opt/new/bin/seaward").value();
    put(root / "home/mine.txt", "my pictures");
    fs::remove(folder / "MORVANTE.TXT");
    fs::create_symlink(root / "home/mine.txt", folder / "MORVANTE.TXT");
    // A leftover of a first start killed while copying goes too.
    put(folder / ".IMAGES.MVT.4242", "half a copy");
    // The old installation is still in place, so the links moved to the newer one here are not
    // dangling.
    layOutPlayerFolder(folder, newer, "Ann");
    EXPECT_EQ(test::readWholeFile(folder / "IMAGES.MVT"), "new images");
    EXPECT_EQ(fs::read_symlink(folder / "MORVANTE"), newer.resultProgram);
    EXPECT_EQ(fs::read_symlink(folder / "MORVANTE.TXT"), root / "home/mine.txt");
    EXPECT_EQ(test::readWholeFile(folder / "DATA.TXT"), "\"Ann\"\r\n\x1a");
    EXPECT_FALSE(fs::exists(folder / ".IMAGES.MVT.4242"));

    // The player's own copy and own main program are kept through the next upgrade.
    fs::remove(folder / "IMAGES.MVT");
    // The link had to be removed first, or this write would go through it into the newer
    // installation's shared file.
    put(folder / "IMAGES.MVT", "my images");
    fs::remove(folder / "MORVANTE");
    // Nothing exists at home/suite, so this link dangles as well and still has to stay.
    fs::create_symlink(root / "home/suite", folder / "MORVANTE");
    layOutPlayerFolder(folder, installation, "Ann");
    EXPECT_EQ(test::readWholeFile(folder / "IMAGES.MVT"), "my images");
    EXPECT_EQ(fs::read_symlink(folder / "MORVANTE"), root / "home/suite");
}

// Root lays out nothing in a HOME of another user's, however that user laid out its
// folders and links: one line names the folder and its owner, and a root folder the
// player's link leads to is left root's and untouched.
TEST_F(Installed, RootLaysOutNothingInAnotherUsersHome) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root and the user nobody";
    const fs::path home = root / "home", rootsOwn = root / "roots-own";
    fs::create_directories(home);
    fs::create_directories(rootsOwn);
    ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    // The lay-out must throw with exactly this text. It names home as the other user's, not the
    // player folder, which does not exist on the first call.
    const auto expectRefused = [&](const char* what) {
        try {
            layOutPlayerFolder(folder, installation, "Ann");
            ADD_FAILURE() << what << ": laid out";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      folder.string() + ": " + home.string() +
                          " belongs to nobody, and root plays in no folder of another user's: "
                          "play there as nobody, or as root in a folder of root's (--data-dir)")
                << what;
        }
        struct stat st {};
        ASSERT_EQ(::stat(rootsOwn.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u) << what;
        EXPECT_TRUE(fs::is_empty(rootsOwn)) << what;
    };
    expectRefused("a fresh home");
    EXPECT_FALSE(fs::exists(home / ".local")) << "root made a folder in the player's home";
    fs::create_directories(folder.parent_path());
    for (const fs::path& p : {home / ".local", home / ".local/share"})
        ASSERT_EQ(::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    fs::create_symlink(rootsOwn, folder);
    // lchown changes the link itself; chown would follow it, hand rootsOwn to nobody and break the
    // owner check in expectRefused.
    ASSERT_EQ(::lchown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    expectRefused("the player's folder a link of the player's to a folder of root's");
}

TEST_F(Installed, AFolderThatCannotBeMadeIsNamed) {
    // A regular file stands at share, so no folder can be made below it, and that holds for root
    // as well.
    put(root / "home/.local/share", "a file where a folder should be");
    try {
        layOutPlayerFolder(folder, installation, "Ann");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace seaward
