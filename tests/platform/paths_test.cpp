// The forms of a full path, its pieces, and the test whether one lies in a
// folder. Pure, so these run natively under the sanitizers too.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
namespace {

// ASCII-only case folding stands in for the file system's here.
bool EqualAsciiIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(static_cast<wint_t>(x)) ==
                      std::towupper(static_cast<wint_t>(y));
           });
}

TEST(FolderPaths, PlainAndLiteralForms) {
    const struct {
        const wchar_t* full;
        const wchar_t* plain;
        const wchar_t* literal;
    } cases[] = {
        {L"C:\\Data", L"C:\\Data", L"\\\\?\\C:\\Data"},
        {L"C:\\Data\\\\", L"C:\\Data", L"\\\\?\\C:\\Data"},
        {L"C:/Data/Sub/", L"C:\\Data\\Sub", L"\\\\?\\C:\\Data\\Sub"},
        {L"\\\\?\\C:\\Data\\", L"C:\\Data", L"\\\\?\\C:\\Data"},
        {L"C:\\", L"C:\\", L"\\\\?\\C:\\"},
        {L"\\\\?\\C:\\", L"C:\\", L"\\\\?\\C:\\"},
        {L"\\\\server\\share\\x", L"\\\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\\\?\\UNC\\server\\share\\x\\", L"\\\\server\\share\\x",
         L"\\\\?\\UNC\\server\\share\\x"},
        {L"C:\\keep. ", L"C:\\keep. ", L"\\\\?\\C:\\keep. "},  // kept exactly
        {L"\\\\.\\C:\\Data", L"C:\\Data", L"\\\\?\\C:\\Data"},
        {L"\\\\.\\UNC\\server\\share", L"\\\\server\\share", L"\\\\?\\UNC\\server\\share"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainPath(c.full), c.plain) << c.full;
        EXPECT_EQ(LiteralPath(PlainPath(c.full)), c.literal) << c.full;
    }
}

TEST(FolderPaths, SameOrBelow) {
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
        bool below;
    } cases[] = {
        {L"C:\\Data", L"C:\\Data", true},
        {L"c:\\DATA", L"C:\\Data", true},
        {L"C:\\Data\\BACKUP\\x", L"C:\\Data", true},
        {L"C:\\Data2", L"C:\\Data", false},
        {L"C:\\Dat", L"C:\\Data", false},
        {L"C:\\Data.old\\x", L"C:\\Data", false},
        {L"C:\\", L"C:\\Data", false},
        {L"D:\\Data", L"C:\\Data", false},
        {L"C:\\anything", L"C:\\", true},
        {L"\\\\s\\h\\Data\\x", L"\\\\s\\h\\Data", true},
        {L"\\\\s\\h\\Datax", L"\\\\s\\h\\Data", false},
        {L"C:\\Data", L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameOrBelow(c.path, c.folder, EqualAsciiIgnoringCase), c.below)
            << testing::PrintToString(std::wstring(c.path)) << " in "
            << testing::PrintToString(std::wstring(c.folder));
    }
}

// Every path the program builds goes through this join: one separator,
// never two (a doubled one names another entry in a literal path), and a
// drive root or a folder given with "/" keeps its own.
TEST(FolderPaths, JoinPutsOneSeparator) {
    const struct {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* joined;
    } cases[] = {
        {L"C:\\Data", L"ORVW.AVS", L"C:\\Data\\ORVW.AVS"},
        {L"C:\\Data\\", L"ORVW.AVS", L"C:\\Data\\ORVW.AVS"},
        {L"C:/Data/", L"BACKUP", L"C:/Data/BACKUP"},
        {L"C:\\", L"x", L"C:\\x"},
        {L"\\\\?\\C:\\Data", L"a b.", L"\\\\?\\C:\\Data\\a b."},
        {L"", L"BACKUP", L"BACKUP"},
        {L"BACKUP", L"old", L"BACKUP\\old"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << L" + " << c.name;
    }
}

TEST(FolderPaths, ParentsAndRoots) {
    EXPECT_EQ(ParentPath(L"C:\\a\\b"), L"C:\\a");
    EXPECT_EQ(ParentPath(L"C:\\a"), L"C:\\");
    EXPECT_EQ(ParentPath(L"C:\\"), std::nullopt);
    EXPECT_EQ(ParentPath(L"\\\\s\\h\\x"), L"\\\\s\\h");
    EXPECT_EQ(ParentPath(L"\\\\s\\h"), std::nullopt);
    for (const wchar_t* path : {L"C:\\", L"C:\\x", L"\\\\s\\h", L"\\\\s\\h\\x"}) {
        EXPECT_TRUE(IsAbsolutePath(path)) << path;
    }
    for (const wchar_t* path : {L"", L"x", L"C:", L"C:x", L"\\x", L"\\\\", L"\\\\s", L"\\\\s\\"}) {
        EXPECT_FALSE(IsAbsolutePath(path)) << path;
    }
}

// The parent of a path in every form the program meets, literal ones and
// those with a closing backslash included: the climb over a folder's
// ancestors stops at the root, and each step keeps the path's form.
TEST(FolderPaths, ParentsInEveryForm) {
    const struct {
        const wchar_t* path;
        std::optional<std::wstring> parent;
    } cases[] = {
        {L"C:\\a\\b\\", L"C:\\a"},
        {L"\\\\?\\C:\\a\\b", L"\\\\?\\C:\\a"},
        {L"\\\\?\\C:\\a\\", L"\\\\?\\C:\\"},
        {L"\\\\?\\C:\\", std::nullopt},
        {L"\\\\?\\UNC\\s\\h\\x", L"\\\\?\\UNC\\s\\h"},
        {L"\\\\?\\unc\\s\\h", std::nullopt},
        {L"\\\\?\\Volume{1234}\\a", L"\\\\?\\Volume{1234}\\"},
        {L"\\\\?\\Volume{1234}\\", std::nullopt},
        {L"\\\\.\\C:\\a", L"\\\\.\\C:\\"},
        {L"a\\b", std::nullopt},  // relative: no root to climb to
        {L"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParentPath(c.path), c.parent) << testing::PrintToString(std::wstring(c.path));
    }
}

// A literal path joined with a name acts on exactly that entry: a folder
// already literal is taken as it is, never given a second prefix.
TEST(FolderPaths, LiteralFormOfAnEntryInAFolder) {
    const struct {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* literal;
    } cases[] = {
        {L"C:\\Data", L"a. ", L"\\\\?\\C:\\Data\\a. "},
        {L"\\\\?\\C:\\Data", L"CON", L"\\\\?\\C:\\Data\\CON"},
        {L"\\\\s\\h", L"x", L"\\\\?\\UNC\\s\\h\\x"},
        {L"\\\\?\\UNC\\s\\h\\", L"x", L"\\\\?\\UNC\\s\\h\\x"},
        {L"C:\\Data", L"", L"\\\\?\\C:\\Data\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LiteralPath(JoinPath(c.folder, c.name)), c.literal)
            << testing::PrintToString(std::wstring(c.folder));
    }
}

TEST(FolderPaths, LastName) {
    const struct {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\Data\\ORVW.AVS", L"ORVW.AVS"},
        {L"C:\\Data\\BACKUP\\", L"BACKUP"},
        {L"C:/Program/orvanta.exe", L"orvanta.exe"},
        {L"\\\\?\\C:\\a b. ", L"a b. "},
        {L"name", L"name"},
        {L"C:\\", L"C:"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LastName(c.path), c.name) << testing::PrintToString(std::wstring(c.path));
    }
}

}  // namespace
}  // namespace platform
