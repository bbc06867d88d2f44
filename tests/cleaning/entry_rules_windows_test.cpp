// The entry rules with the system's own conversion to ANSI text, which the
// native tests can only imitate.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "cleaning/entry_rules.h"
#include "platform/text.h"
#include "tests/cleaning/entry_rules_cases.h"
#include "tests/support/cp1252.h"

namespace {

const cleaning::AnsiConverter kSystem = platform::ToAnsiText;

TEST(EntryRulesWithSystemConversion, EdgeCases) {
    const cleaning::AccountIndex accounts(rulecases::OneAccountRegister());
    EXPECT_EQ(rulecases::Mismatches(rulecases::kOneAccountCases, accounts, kSystem), "");
    EXPECT_EQ(
        rulecases::Mismatches(rulecases::kEmptyRegisterCases, cleaning::AccountIndex(), kSystem),
        "");
}

TEST(EntryRulesWithSystemConversion, CodePage1252Pieces) {
    if (GetACP() != 1252) {
        GTEST_SKIP() << "ANSI code page is " << GetACP();
    }
    const cleaning::AccountIndex accounts(rulecases::OneAccountRegister());
    EXPECT_EQ(rulecases::Mismatches(rulecases::kCp1252Cases, accounts, kSystem), "");
}

// The native tests trust the stand-in: wherever it gives a byte other than
// "?", the system must give that same byte.
TEST(EntryRulesWithSystemConversion, StandInAgreesWithCodePage1252) {
    if (GetACP() != 1252) {
        GTEST_SKIP() << "ANSI code page is " << GetACP();
    }
    for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            continue;  // a lone surrogate is no character
        }
        const char standIn = testsupport::Cp1252Char(unit);
        if (standIn == '?') {
            continue;
        }
        const wchar_t wide = static_cast<wchar_t>(unit);
        ASSERT_EQ(platform::ToAnsiText(std::wstring_view(&wide, 1)), std::string(1, standIn))
            << "U+" << std::hex << unit;
    }
}

// The rules' own comparison must take for a fixed name everything that the
// system's file-name comparison takes for it: every code unit against every
// letter and character of the fixed names.
TEST(EntryRulesWithSystemConversion, IgnoringCaseIsAtLeastAsWideAsTheSystems) {
    const std::wstring fixedCharacters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ.0123456789";
    for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
        const wchar_t wide = static_cast<wchar_t>(unit);
        for (wchar_t fixed : fixedCharacters) {
            if (CompareStringOrdinal(&wide, 1, &fixed, 1, TRUE) == CSTR_EQUAL) {
                ASSERT_TRUE(cleaning::MatchesIgnoringCase(std::wstring_view(&wide, 1),
                                                          std::wstring_view(&fixed, 1)))
                    << "U+" << std::hex << unit << " against " << static_cast<char>(fixed);
            }
        }
    }
}

}  // namespace
