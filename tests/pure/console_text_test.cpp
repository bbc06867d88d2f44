/*
 * Checks the text a command-line tool takes in and gives out: arguments parsed to options, a
 * folder path closed with a separator, and wide text turned into UTF-8 and JSON strings. Each test
 * calls its function directly, and no state passes between them. Parsing and UTF-8 cases sit in
 * tables, one row each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/json_text.h"
#include "console/options.h"
#include "console/utf8.h"

namespace console {
namespace {

TEST(ParseOptions, Table) {
    // The flags default to false and the folder to empty, so a refused row needs only its
    // arguments and ok = false.
    struct Case {
        std::vector<std::wstring> arguments;
        bool ok;
        bool keep = false, clean = false, yes = false, json = false, help = false;
        std::wstring dataFolder = L"";
    } cases[] = {
        {{}, true, false, false, false, false, false, L""},
        {{L"--keep", L"--json"}, true, true, false, false, true, false, L""},
        {{L"--clean", L"--yes"}, true, false, true, true, false, false, L""},
        {{L"--data-folder", L"C:\\Orv\\Data"},
         true,
         false,
         false,
         false,
         false,
         false,
         L"C:\\Orv\\Data"},
        {{L"--help"}, true, false, false, false, false, true, L""},
        {{L"/?"}, true, false, false, false, false, true, L""},
        {{L"--yes"}, false},          // only with --clean
        {{L"--data-folder"}, false},  // no path
        {{L"--data-folder", L""}, false},
        {{L"--data-folder", L"a", L"--data-folder", L"b"}, false},
        {{L"--Clean"}, false},  // options are exact
        {{L"C:\\Data"}, false},
    };
    for (const Case& c : cases) {
        const ParseResult result = ParseOptions(c.arguments);
        const std::string label = testing::PrintToString(c.arguments);
        EXPECT_EQ(result.error.empty(), c.ok) << label;
        if (!c.ok) continue;
        EXPECT_EQ(result.options.keep, c.keep) << label;
        EXPECT_EQ(result.options.clean, c.clean) << label;
        EXPECT_EQ(result.options.yes, c.yes) << label;
        EXPECT_EQ(result.options.json, c.json) << label;
        EXPECT_EQ(result.options.help, c.help) << label;
        // An absent folder reads as empty text here. That hides no accepted empty path, since a
        // row above has one refused.
        EXPECT_EQ(result.options.dataFolder.value_or(L""), c.dataFolder) << label;
    }
}

TEST(WithClosingBackslash, AddsOneOnlyWhenMissing) {
    EXPECT_EQ(WithClosingBackslash(L"C:\\Data"), L"C:\\Data\\");
    EXPECT_EQ(WithClosingBackslash(L"C:\\Data\\"), L"C:\\Data\\");
    // A forward slash already closes a path, so it is left as it is.
    EXPECT_EQ(WithClosingBackslash(L"C:/Data/"), L"C:/Data/");
}

TEST(Utf8, Table) {
    // Surrogates are built from numbers because a universal character name may not name one. D83D
    // DE00 joins to U+1F600, four bytes, while a lone one becomes U+FFFD, EF BF BD, and its
    // neighbours stay.
    struct Case {
        std::wstring text;
        std::string utf8;
    } cases[] = {
        {L"", ""},
        {L"R\u00e4kning", "R\xc3\xa4kning"},
        {L"\u20ac\u65e5", "\xe2\x82\xac\xe6\x97\xa5"},
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xf0\x9f\x98\x80"},  // a surrogate pair
        {std::wstring{L'a', wchar_t(0xD83D), L'b'},
         "a\xef\xbf\xbd"
         "b"},                                            // a lone high surrogate
        {std::wstring{wchar_t(0xDE00)}, "\xef\xbf\xbd"},  // a lone low surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(c.text), c.utf8);
    }
}

TEST(JsonText, EscapesWhatJsonRequires) {
    EXPECT_EQ(JsonText(L"C:\\Data\\").dump(), "\"C:\\\\Data\\\\\"");
    EXPECT_EQ(JsonText(L"a\"b\nc\td\r").dump(), "\"a\\\"b\\nc\\td\\r\"");
    EXPECT_EQ(JsonText(std::wstring{L'x', wchar_t(1), wchar_t(0x1f)}).dump(),
              "\"x\\u0001\\u001f\"");
    // Only what JSON requires is escaped: U+00E5 leaves as its two raw UTF-8 bytes.
    EXPECT_EQ(JsonText(L"\u00e5").dump(), "\"\xc3\xa5\"");
}

}  // namespace
}  // namespace console
