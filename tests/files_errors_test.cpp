// How the file services fail: each bad file gives its message and leaves the rest alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "services/files.h"
#include "services/run_end.h"
#include "support/run_failure.h"
#include "support/temp_files.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder of its own, so a test may count its entries, change its
// permissions or leave files behind without touching another.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch.emplace("seaward-files");
        dir = scratch->path();
    }
    void TearDown() override { scratch.reset(); }
    // Optional so that the folder is made in SetUp and removed in TearDown, not with the fixture
    // object itself.
    std::optional<test::TempFolder> scratch;
    // The stream is a temporary, so the file is flushed and closed before its permissions change
    // or a test reads it. An existing file of that name is overwritten.
    fs::path put(const std::string& name, const std::string& bytes, bool executable = false) {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary) << bytes;
        if (executable) fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
        return file;
    }
    // "FOLDER/NAME: text", the message of a file in the test's folder.
    std::string named(const std::string& name, const std::string& text) const {
        return (dir / name).string() + ": " + text;
    }
    // Counts files and folders directly in the folder, so a temporary file left behind by a write
    // shows up as one too many.
    int entries() const {
        return static_cast<int>(
            std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir;
};

// Builds the seven bytes in front of an image. Offset and length go low byte first: header(0x3fff,
// 1) ends in ff 3f 01 00. The braces make a list of characters, so the zero byte does not end the
// string.
std::string header(unsigned offset, unsigned length) {
    return std::string{'\xfd',
                       '\x00',
                       '\xb8',
                       static_cast<char>(offset & 0xff),
                       static_cast<char>(offset >> 8),
                       static_cast<char>(length & 0xff),
                       static_cast<char>(length >> 8)};
}

// The page has 0x4000 bytes, and offset plus length may not exceed that. 0x3000 + 0x2000 makes
// 0x5000, and 1 + 0x4000 is over by a single byte.
TEST_F(FilesTest, MalformedScreenImagesAreRefusedByNameAndLeaveThePage) {
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "too short"},
        {"six-bytes", header(0, 0).substr(0, 6), "too short"},
        {"wrong-mark", "\xfe" + header(0, 4).substr(1) + "ABCD", "not a screen image"},
        {"text", "HELLO, WORLD", "not a screen image"},
        {"truncated", header(0, 0x4000) + std::string(100, 'x'), "shorter than its header"},
        {"past-the-page", header(0x3000, 0x2000) + std::string(0x2000, 'x'), "past the 16 KB"},
        {"one-past", header(1, 0x4000) + std::string(0x4000, 'x'), "past the 16 KB"},
        {"longest", header(0xffff, 0xffff) + std::string(0xffff, 'x'), "past the 16 KB"},
    };
    for (const auto& c : cases) {
        const fs::path file = put(c.name, c.bytes);
        Screen screen;
        // A mark on the otherwise clean page: a loader that cleared or partly filled the page
        // before refusing the file would be noticed.
        screen.page()[0] = 0x5a;
        const Page before = screen.page();
        const std::string message = failure([&] { loadScreenImage(file, screen); });
        EXPECT_NE(message.find(file.string()), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
        EXPECT_TRUE(screen.page() == before) << c.name;
    }
    Screen screen;
    EXPECT_EQ(failure([&] { loadScreenImage(dir / "IMAGES.MVT", screen); }),
              named("IMAGES.MVT", kFileNotFound));
    EXPECT_NE(failure([&] { loadScreenImage(dir, screen); }).find("not a regular file"),
              std::string::npos);
}

TEST_F(FilesTest, ScreenImageLandsAtItsOffsetUpToTheLastByteOfThePage) {
    Screen screen;
    // The header announces three bytes, so the fourth, 0x1a, must not reach the page and byte 103
    // stays 0.
    loadScreenImage(put("a", header(100, 3) + "\x01\x02\x03\x1a"), screen);
    EXPECT_EQ(screen.page()[99], 0);
    EXPECT_EQ(screen.page()[100], 1);
    EXPECT_EQ(screen.page()[102], 3);
    EXPECT_EQ(screen.page()[103], 0);
    // 0x3fff + 1 is exactly 0x4000, the highest end that is still accepted.
    loadScreenImage(put("b", header(0x3fff, 1) + "\x07"), screen);
    EXPECT_EQ(screen.page()[0x3fff], 7);
}

TEST_F(FilesTest, FilesWithoutAnItemAreInputPastEnd) {
    // 0x1a ends the text, so the quoted item behind it does not count. Blanks alone are no item
    // either.
    for (const std::string bytes : {"", "   ", "\x1a", "   \x1a", "\x1a\"AFTER THE END\"\r\n"}) {
        EXPECT_EQ(failure([&] { readItemFromBytes(bytes); }), kInputPastEnd) << bytes;
        EXPECT_EQ(failure([&] { readItem(put("DATA.TXT", bytes)); }),
                  named("DATA.TXT", kInputPastEnd))
            << bytes;
    }
    EXPECT_EQ(failure([&] { readItem(dir / "MISSING.TXT"); }), named("MISSING.TXT", kFileNotFound));
    // The interpreter's words stay apart from the file they are about.
    try {
        // The path goes through a folder that does not exist, yet the message must name the file
        // by its shortened path.
        readItem(dir / "sub" / ".." / "MISSING.TXT");
        ADD_FAILURE() << "a missing file was read";
    } catch (const RunEnded& e) {
        EXPECT_EQ(e.text(), kFileNotFound);
        EXPECT_EQ(std::string(e.what()), named("MISSING.TXT", kFileNotFound));
    }
}

TEST_F(FilesTest, ItemEdgesTheVectorsLeaveOpen) {
    // An open quote runs on to 0x1a and keeps its line end, and a comma after blanks gives an
    // empty item, not an error. Items stop at 255 characters: 254 Y and one blank fill that, the
    // trailing blank is dropped, and Z is never reached. The literal before C is split because C
    // would otherwise be read as part of the hex escape.
    const struct {
        std::string bytes;
        std::string item;
    } cases[] = {
        {"\"OPEN QUOTE, TO THE END\r\n\x1a", "OPEN QUOTE, TO THE END\r\n"},
        {"\"  KEPT  \"", "  KEPT  "},
        {"  ,SECOND", ""},
        {"A B\x1a"
         "C",
         "A B"},
        {"LF ONLY\nNEXT", "LF ONLY"},
        {std::string(254, 'Y') + "   Z", std::string(254, 'Y')},
        {"\"" + std::string(300, 'Q') + "\"", std::string(255, 'Q')},
    };
    for (const auto& c : cases) EXPECT_EQ(readItemFromBytes(c.bytes), c.item) << c.bytes;
}

TEST_F(FilesTest, RecordsPastTheEndOfTheFileReadAsBlanks) {
    // Records are 255 bytes long and count from 1. These 513 bytes make two full records and three
    // bytes of a third, which is filled up with 252 blanks.
    std::string bytes = std::string(255, 'A') + std::string(255, 'B') + "CCC";
    const fs::path file = put("MORVANTE.TXT", bytes);
    EXPECT_EQ(readRecord(file, 1), std::string(255, 'A'));
    EXPECT_EQ(readRecord(file, 2), std::string(255, 'B'));
    EXPECT_EQ(readRecord(file, 3), "CCC" + std::string(252, ' '));
    EXPECT_EQ(readRecord(file, 16), std::string(255, ' '));
    // This record would start some 547 billion bytes in, far beyond 32 bits, and must still read
    // as blanks.
    EXPECT_EQ(readRecord(file, 2147483647), std::string(255, ' '));
    EXPECT_EQ(failure([&] { readRecord(dir / "NONE.TXT", 1); }), named("NONE.TXT", kFileNotFound));
    EXPECT_NE(failure([&] { readRecord(file, 0); }).find("bad record number"), std::string::npos);
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNothingBeside) {
    // The old text is longer than the new, so any of it left behind would show in the comparison.
    const fs::path file = put("DATA.TXT", "OLD CONTENT THAT IS LONGER\r\n\x1a");
    // Permissions that a newly made file would hardly get by chance, to show that the replacement
    // takes over those of the old file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFileAtomically(file, std::string("NEW\r\n\x1a"));
    EXPECT_EQ(test::readWholeFile(file), "NEW\r\n\x1a");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFileAtomically(dir / "CHK.GME", std::string(" 1 \r\n\x1a"));
    EXPECT_EQ(test::readWholeFile(dir / "CHK.GME"), " 1 \r\n\x1a");
    // Just DATA.TXT and CHK.GME: no helper file may remain.
    EXPECT_EQ(entries(), 2);
}

TEST_F(FilesTest, AFailedWriteNamesTheFileAndKeepsWhatWasThere) {
    // A directory in the way of the file.
    fs::create_directory(dir / "DATA.TXT");
    // The file inside shows that the folder was neither replaced nor emptied.
    put("DATA.TXT/KEEP", "kept");
    std::string message = failure([&] { writeFileAtomically(dir / "DATA.TXT", "NEW"); });
    EXPECT_NE(message.find((dir / "DATA.TXT").string()), std::string::npos) << message;
    EXPECT_EQ(test::readWholeFile(dir / "DATA.TXT" / "KEEP"), "kept");
    EXPECT_EQ(entries(), 1);
    // A folder that does not exist.
    message = failure([&] { writeFileAtomically(dir / "NO" / "CHK.GME", "NEW"); });
    EXPECT_NE(message.find("CHK.GME"), std::string::npos) << message;
    // A folder made read-only, for root as for a player.
    const fs::path old = put("OLD.TXT", "old");
    // OLD.TXT itself stays writable, so the refusal has to come from its folder. The execute bit
    // is kept because the file is still read below.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    message = failure([&] { writeFileAtomically(old, "NEW"); });
    EXPECT_NE(message.find("OLD.TXT"), std::string::npos) << message;
    EXPECT_EQ(test::readWholeFile(old), "old");
}

TEST_F(FilesTest, TheMainProgramIsFoundByNameThenWithExe) {
    // Gives back the path found or, if the search failed, its message, so both outcomes can be
    // compared in the same way.
    const auto program = [&](const std::string& name,
                             const std::optional<fs::path>& override = std::nullopt) {
        std::string found;
        const std::string message =
            failure([&] { found = resolveProgram(dir, name, override).string(); });
        return message.empty() ? found : message;
    };
    EXPECT_EQ(program("MORVANTE"), named("MORVANTE", kFileNotFound));
    // Root too needs an execute bit.
    put("MORVANTE", "not executable");
    EXPECT_EQ(program("MORVANTE"), named("MORVANTE", "cannot be started (it is not executable)"));
    // The plain name exists but cannot be started, so the search passes over it to the EXE. Once
    // it gets its execute bit below, the plain name wins again.
    put("MORVANTE.EXE", "#!/bin/sh\n", true);
    EXPECT_EQ(program("MORVANTE"), (dir / "MORVANTE.EXE").string());
    fs::permissions(dir / "MORVANTE", fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_EQ(program("MORVANTE"), (dir / "MORVANTE").string());
    // A name with an extension is taken as it stands.
    put("GAME.COM.EXE", "", true);
    // GAME.COM.EXE is there and executable, but no second extension is tried.
    EXPECT_EQ(program("GAME.COM"), named("GAME.COM", kFileNotFound));
    // A folder is not a program.
    fs::create_directory(dir / "MENU");
    EXPECT_EQ(program("MENU"), named("MENU", "cannot be started (it is a folder)"));
    // A program the user names is the only one tried.
    const fs::path own = put("own-menu", "", true);
    EXPECT_EQ(program("MORVANTE", own), own.string());
    // MORVANTE in the folder could be started by now, yet it does not stand in for the missing
    // program.
    EXPECT_EQ(program("MORVANTE", dir / "missing"), named("missing", kFileNotFound));
}

}  // namespace
}  // namespace seaward
