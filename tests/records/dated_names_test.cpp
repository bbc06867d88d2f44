// The dated names of logs and set-aside folders: their fields, their order
// and which names are the program's own. Pure, so these run natively under
// the sanitizers too.
#include "records/dated_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace records {
namespace {

using Names = std::vector<std::wstring>;

TEST(DatedName, FixedWidthFields) {
    const LocalTime when{2024, 5, 7, 9, 3, 2};
    EXPECT_EQ(DatedName(L"Rensning", when, 1, L".log"), L"Rensning_2024-05-07_09-03-02.log");
    EXPECT_EQ(DatedName(L"Rensning", when, 2, L".log"), L"Rensning_2024-05-07_09-03-02_02.log");
    EXPECT_EQ(DatedName(L"Rensning", when, 99, L""), L"Rensning_2024-05-07_09-03-02_99");
    EXPECT_EQ(TimeText(when), L"2024-05-07 09:03:02");
}

TEST(DatedName, TextOrderIsTimeOrder) {
    // In time order, same-second sequences included; a name that lost a
    // leading zero or numbered "_10" before "_2" would sort out of place.
    const struct {
        LocalTime when;
        int sequence;
    } order[] = {
        {{2023, 12, 31, 23, 59, 59}, 1}, {{2024, 1, 1, 0, 0, 0}, 1},  {{2024, 1, 1, 0, 0, 0}, 2},
        {{2024, 1, 1, 0, 0, 0}, 9},      {{2024, 1, 1, 0, 0, 0}, 10}, {{2024, 1, 1, 0, 0, 0}, 99},
        {{2024, 1, 1, 0, 0, 1}, 1},      {{2024, 1, 1, 9, 0, 0}, 1},  {{2024, 1, 1, 10, 0, 0}, 1},
        {{2024, 2, 1, 0, 0, 0}, 1},      {{2024, 10, 1, 0, 0, 0}, 1},
    };
    for (const wchar_t* suffix : {L".log", L""}) {
        Names names;
        for (const auto& o : order) {
            names.push_back(DatedName(L"Rensning", o.when, o.sequence, suffix));
            // And back again.
            const std::optional<DatedNameParts> parsed =
                ParseDatedName(names.back(), L"Rensning", suffix);
            ASSERT_TRUE(parsed.has_value()) << names.back();
            EXPECT_EQ(parsed->when, o.when) << names.back();
            EXPECT_EQ(parsed->sequence, o.sequence) << names.back();
        }
        Names sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, names);
    }
}

TEST(DatedName, OnlyTheProgramsOwnNamesMatch) {
    const struct {
        const wchar_t* name;
        bool matches;
    } cases[] = {
        {L"Rensning_2024-05-07_09-03-02.log", true},
        {L"Rensning_2024-05-07_09-03-02_02.log", true},
        {L"Rensning_2024-05-07_09-03-02_99.log", true},
        {L"rensning_2024-05-07_09-03-02.log", false},  // another case is another name
        {L"Rensning_2024-05-07_09-03-02.LOG", false},
        {L"Rensning_2024-05-07_09-03-02.log.bak", false},
        {L"Rensning_2024-05-07_09-03-02.txt", false},
        {L"Rensning_2024-05-07_09-03-0.log", false},
        {L"Rensning_2024-05-07_09-03-0x.log", false},
        {L"Rensning_2024-05-07 09-03-02.log", false},
        {L"Rensning_2024-05-07_09-03-02_1.log", false},
        {L"Rensning_2024-05-07_09-03-02_01.log", false},  // never written: the first has no number
        {L"Rensning_2024-05-07_09-03-02_00.log", false},
        {L"Rensning_2024-05-07_09-03-02_0x.log", false},
        {L"Rensning_2024-05-07_09-03-02_002.log", false},
        {L"Rensning_2024-05-07_09-03-02-02.log", false},
        {L"Rensning_.log", false},
        {L"Rensning.log", false},
        {L"XRensning_2024-05-07_09-03-02.log", false},
        {L"Rensning_2024-05-07_09-03-02", false},
        {L"", false},
        // The shape alone is not enough: the date and time must be ones a
        // clock can show.
        {L"Rensning_2000-13-45_99-99-99.log", false},
        {L"Rensning_2024-00-07_09-03-02.log", false},
        {L"Rensning_2024-05-00_09-03-02.log", false},
        {L"Rensning_2024-04-31_09-03-02.log", false},
        {L"Rensning_2024-12-32_09-03-02.log", false},
        {L"Rensning_2023-02-29_09-03-02.log", false},
        {L"Rensning_2024-02-29_09-03-02.log", true},
        {L"Rensning_1900-02-29_09-03-02.log", false},  // not a leap year
        {L"Rensning_2000-02-29_09-03-02.log", true},   // a leap year
        {L"Rensning_2024-05-07_24-00-00.log", false},
        {L"Rensning_2024-05-07_23-60-00.log", false},
        {L"Rensning_2024-05-07_23-59-60.log", false},
        {L"Rensning_2024-05-07_23-59-59.log", true},
        {L"Rensning_2024-05-07_00-00-00.log", true},
        {L"Rensning_0000-01-01_00-00-00.log", false},
        {L"Rensning_1600-12-31_23-59-59.log", false},  // before any Windows clock
        {L"Rensning_1601-01-01_00-00-00.log", true},
        {L"Rensning_9999-12-31_23-59-59.log", true},  // a real date; the store decides about it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDatedName(c.name, L"Rensning", L".log").has_value(), c.matches) << c.name;
    }
    EXPECT_TRUE(ParseDatedName(L"Rensning_2024-05-07_09-03-02", L"Rensning", L""));
    EXPECT_FALSE(ParseDatedName(L"Rensning_2024-05-07_09-03-02.log", L"Rensning", L""));
}

}  // namespace
}  // namespace records
