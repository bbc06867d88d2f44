#include "host/location_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::FolderLine;
using host::kLocationFileLimit;

TEST(FolderLine, TakesTheFirstLineWithoutMarkSpacesOrQuotes) {
    struct Case {
        std::string bytes;
        std::string text;
        bool utf8;
    } cases[] = {
        {"C:\\ORVA\\DATA\\", "C:\\ORVA\\DATA\\", false},
        {"C:\\ORVA\\DATA\\\r\n", "C:\\ORVA\\DATA\\", false},
        {"C:\\ORVA\\DATA\\\n", "C:\\ORVA\\DATA\\", false},
        {"C:\\ORVA\\DATA\\\rD:\\OTHER\\", "C:\\ORVA\\DATA\\", false},  // a second line is not read
        {"C:\\ORVA\\DATA\\\r\nD:\\OTHER\\\r\n", "C:\\ORVA\\DATA\\", false},
        {" \t\"C:\\Orvanta Data\\\" \r\n", "C:\\Orvanta Data\\", false},  // one pair of quotes
        {"\"\"C:\\X\\\"\"", "\"C:\\X\\\"", false},                        // only one pair
        {"\"C:\\X\\", "\"C:\\X\\", false},  // a lone quote is no pair: no such folder
        {"\"", "\"", false},
        {"\"\"", "", false},
        {" \tD:\\R\xe4kning\\ ", "D:\\R\xe4kning\\", false},  // ANSI bytes stay bytes
        {"\xEF\xBB\xBF"
         "D:\\R\xc3\xa4kning\\\r\n",
         "D:\\R\xc3\xa4kning\\", true},
        {"\xEF\xBB\xBF \"D:\\X\\\"", "D:\\X\\", true},
        {"\xEF\xBB", "\xEF\xBB", false},                        // not a whole mark
        {std::string("C:\\AB\0CDEF\\", 11), "C:\\AB", false},   // a NUL ends the path
        {std::string(200, 'p'), std::string(200, 'p'), false},  // longer than 127 bytes
        {"", "", false},
        {"\r\nC:\\X\\", "", false},  // an empty first line names nothing
    };
    for (const Case& c : cases) {
        const host::LocationLine line = FolderLine(c.bytes);
        EXPECT_EQ(line.text, c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(line.utf8, c.utf8) << testing::PrintToString(c.bytes);
        EXPECT_TRUE(line.complete) << testing::PrintToString(c.bytes);
    }
}

// The file is read to one byte past the limit: a first line that does not
// end within the limit is only part of a path and names no folder.
TEST(FolderLine, AFirstLineLongerThanTheLimitIsIncomplete) {
    const std::string full(kLocationFileLimit, 'p');
    EXPECT_TRUE(FolderLine(full).complete);
    EXPECT_EQ(FolderLine(full).text.size(), kLocationFileLimit);
    EXPECT_TRUE(FolderLine(full + "\n").complete);
    EXPECT_FALSE(FolderLine(full + "p").complete);
    EXPECT_EQ(FolderLine(full + "p").text, "");
    EXPECT_FALSE(FolderLine("\xEF\xBB\xBF" + full.substr(3) + "p").complete);
    EXPECT_TRUE(FolderLine("C:\\X\\\r\n" + std::string(kLocationFileLimit, 'z')).complete);
}

}  // namespace
