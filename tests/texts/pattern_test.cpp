#include "texts/pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a Pattern accepts is decided at compile time; these are the cases it
// must refuse, which would not compile as a Pattern at all.
struct CountCase {
    const wchar_t* text;
    int count;  // -1: refused
};
constexpr CountCase kCounts[] = {
    {L"no value", 0},
    {L"{1}", 1},
    {L"{1} and {1} again", 1},
    {L"{2} before {1}", 2},
    {L"{1}{2}{3}{4}{5}{6}{7}{8}{9}", 9},
    {L"{0}", -1},           // numbers start at 1
    {L"{1} then {3}", -1},  // a gap: {2} would be a value with no place
    {L"{2}", -1},
    {L"{x} {12} { 1} {1", 0},  // none of these is a placeholder
    {L"{", 0},
    {L"", 0},
};

TEST(PatternTest, PlaceholdersRunFromOneWithoutAGap) {
    for (const CountCase& c : kCounts) {
        EXPECT_EQ(texts::PlaceholderCount(c.text), c.count) << testing::PrintToString(c.text);
    }
    // The same function decides at compile time.
    static_assert(texts::PlaceholderCount(L"{1} {2}") == 2);
    static_assert(texts::PlaceholderCount(L"{1} {3}") == -1);
}

TEST(PatternTest, FillPutsEachValueInEveryPlaceOfItsNumber) {
    constexpr texts::Pattern<2> pattern{L"{2}: {1}, {1}."};
    EXPECT_EQ(texts::Fill(pattern, std::wstring(L"a"), L"b"), L"b: a, a.");
    // A value is put in as it is: braces in it are not read again.
    EXPECT_EQ(texts::Fill(pattern, L"{2}", L"{1}"), L"{1}: {2}, {2}.");
    // Empty values, and values at the very start and end.
    constexpr texts::Pattern<1> edges{L"{1}x{1}"};
    EXPECT_EQ(texts::Fill(edges, L""), L"x");
    EXPECT_EQ(texts::Fill(edges, L"ä\n"), L"ä\nxä\n");
}

}  // namespace
