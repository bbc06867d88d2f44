// The number and size texts of the shared report texts. Pure: built natively too.
#include "records/report_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace cleaning {
namespace {

// Expected texts are written with '_' for the no-break space that groups digits.
std::wstring WithNoBreakSpaces(std::wstring text) {
    for (wchar_t& c : text) {
        if (c == L'_') c = L'\u00a0';
    }
    return text;
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(SizeText, Table) {
    struct Case {
        std::int64_t bytes;
        std::wstring text;
    } cases[] = {
        {0, L"0 byte"},
        {12, L"12 byte"},
        {999, L"999 byte"},
        {1000, L"1,0 kB"},  // units of 1000
        {1024, L"1,0 kB"},
        {1049, L"1,0 kB"},
        {1050, L"1,1 kB"},  // half up
        {9949, L"9,9 kB"},
        {9950, L"10 kB"},  // rounding reaches 10: no decimal
        {10499, L"10 kB"},
        {10500, L"11 kB"},
        {845'000, L"845 kB"},
        {999'499, L"999 kB"},
        {999'500, L"1,0 MB"},  // rounding reaches 1000: the next unit
        {999'949, L"1,0 MB"},
        {1'234'567, L"1,2 MB"},
        {2'500'000'000, L"2,5 GB"},
        {999'999'999'999, L"1,0 TB"},
        {123'456'789'012'345, L"123 TB"},
        {1'500'000'000'000'000, L"1_500 TB"},  // past the largest unit: grouped
        {kMax, L"9_223_372 TB"},
        {-1, L"-1 byte"},  // a size that could not be read
        {-1'234'567, L"-1,2 MB"},
        {kMin, L"-9_223_372 TB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizeText(c.bytes), WithNoBreakSpaces(c.text)) << c.bytes;
    }
}

TEST(NumberText, Table) {
    struct Case {
        std::int64_t number;
        std::wstring text;
    } cases[] = {
        {0, L"0"},
        {999, L"999"},
        {1000, L"1_000"},
        {100'000, L"100_000"},
        {1'234'567, L"1_234_567"},
        {-1234, L"-1_234"},
        {-999, L"-999"},
        {kMax, L"9_223_372_036_854_775_807"},
        {kMin, L"-9_223_372_036_854_775_808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(c.number), WithNoBreakSpaces(c.text)) << c.number;
    }
}

TEST(CountText, TheNounAgreesWithTheCount) {
    struct Case {
        std::int64_t count;
        std::wstring text;
    } cases[] = {
        {0, L"0 filer"},   {1, L"1 fil"},          {2, L"2 filer"},
        {11, L"11 filer"},  // Swedish has no special form after 1 in a larger number
        {21, L"21 filer"}, {1234, L"1_234 filer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountText(c.count, L"fil", L"filer"), WithNoBreakSpaces(c.text)) << c.count;
    }
}

}  // namespace
}  // namespace cleaning
