// An item the game writes back into DATA.TXT reads back the same, and one that needs no
// quotes keeps the bytes it always had.
#include <gtest/gtest.h>

#include "services/files.h"

namespace seaward {
namespace {

std::string written(const std::string& item) {
    TextFile file;
    file.printItem(item);
    file.newLine();
    return file.closedBytes();
}

TEST(TextItem, ReadsBackTheSameAndIsQuotedOnlyWhenItMustBe) {
    const std::string longest(254, 'N');
    const struct {
        std::string item;
        std::string bytes;  // the line as written
    } cases[] = {
        {"SMITH, JOHN", "\"SMITH, JOHN\""},
        {",", "\",\""},
        {"A,", "\"A,\""},
        {" LEADING", "\" LEADING\""},
        {"TRAILING ", "\"TRAILING \""},
        {" ", "\" \""},
        {"TWO\r\nLINES", "\"TWO\r\nLINES\""},
        {"CR\rONLY", "\"CR\rONLY\""},
        {"LF\nONLY", "\"LF\nONLY\""},
        {longest + ",", "\"" + longest + ",\""},
        {"CAPTAIN", "CAPTAIN"},
        {"INNER  BLANKS", "INNER  BLANKS"},
        {"O\"NEIL", "O\"NEIL"},
        {"TAB\tEND\t", "TAB\tEND\t"},
        {"", ""},
        {"4711", "4711"},
    };
    for (const auto& c : cases) {
        const std::string bytes = written(c.item);
        EXPECT_EQ(bytes, c.bytes + "\r\n\x1a") << c.item;
        EXPECT_EQ(readItemFromBytes(bytes), c.item) << c.item;
    }
}

TEST(TextItem, AQuotedItemStillPadsToItsZone) {
    TextFile file;
    file.printItem("A, B", Separator::Comma);
    file.printNumber(1);
    EXPECT_EQ(file.closedBytes(), "\"A, B\"" + std::string(8, ' ') + " 1 \x1a");
}

}  // namespace
}  // namespace seaward
