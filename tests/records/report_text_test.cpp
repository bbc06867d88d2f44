// The number and size texts of the shared report texts, and the summary a
// cleaning ends with. Pure: built natively too.
#include "records/report_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "records/run_summary.h"

namespace records {

using cleaning::Hindrance;
using cleaning::LeftEntry;
using cleaning::RunCounts;

namespace {

// Expected texts are written with '_' for the no-break space that groups digits.
std::wstring WithNoBreakSpaces(std::wstring text) {
    // Each underscore is replaced, so an expected text passed through here cannot stand for a real
    // underscore. "1_500 TB" becomes 1, a no-break space, then "500 TB".
    for (wchar_t& c : text) {
        if (c == L'_') c = L'\u00a0';
    }
    return text;
}

// The two ends of the 64-bit range. The magnitude of kMin is one more than kMax, so it has no
// positive counterpart in the type, and code that simply negated the number before splitting it
// into digits would overflow on that row.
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

// Groups of three are counted from the right and the sign is not a digit: -999 gets no space,
// while -1234 gets one after the 1.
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

// Only a count of exactly 1 takes the singular; 0 takes the plural. The number is grouped as in
// NumberText, so 1234 comes out with a no-break space.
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

// The opening of the summary for 3 files and 1 folder. The expectations built on this constant
// hold only for runs whose first two counts are 3 and 1.
const std::wstring kCounts =
    L"Din Datamapp har rensats p\u00e5 filer som inte \u00e4r n\u00f6dv\u00e4ndiga f\u00f6r "
    L"Orvanta\nAntalet raderade filer: 3\nAntalet raderade mappar: 1";
// Starts with its own line break so that it can be appended directly. It closes the summary when
// something stayed or the walk was incomplete, after the other added lines.
const std::wstring kAdvice =
    L"\nSt\u00e4ng Orvanta och alla andra program som anv\u00e4nder filerna i Datamappen, och "
    L"starta sedan rensningen igen.";

TEST(SummaryText, ThreeLinesWithPlainNumbers) {
    EXPECT_EQ(SummaryText({12, 3}),
              L"Din Datamapp har rensats p\u00e5 filer som inte \u00e4r n\u00f6dv\u00e4ndiga "
              L"f\u00f6r Orvanta\n"
              L"Antalet raderade filer: 12\nAntalet raderade mappar: 3");
    // Never grouped, also when lines follow about what stayed.
    for (std::int32_t left : {0, 1}) {
        // Both numbers are large enough for NumberText to group them, so a grouped count would
        // show here.
        const std::wstring large =
            SummaryText({1234567, 1000, left, {{L"x", Hindrance::InUse, 32}}});
        const std::wstring lines =
            L"\nAntalet raderade filer: 1234567\nAntalet raderade mappar: 1000";
        // The first sentence has no line break, so the first one found starts the count lines.
        // Only as many characters as expected are compared; what follows them differs with the
        // number left and is not checked here.
        EXPECT_EQ(large.substr(large.find(L'\n'), lines.size()), lines);
    }
}

// The entries that stayed: at most five by name, each with why, then how many
// more, and what to do.
TEST(SummaryText, NamesTheFirstFiveThatStayedThenHowManyMore) {
    // The count is the full number that stayed, but the list holds five entries at most. With
    // 30020 the text therefore has to take the remainder from the count, not from the length of
    // the list.
    auto stayed = [](std::int32_t count) {
        RunCounts counts{3, 1, count};
        for (std::int32_t i = 1; i <= count && i <= 5; ++i) {
            counts.FirstLeft.push_back({L"f" + std::to_wstring(i) + L".jpg", Hindrance::InUse, 32});
        }
        return counts;
    };
    const std::wstring five =
        L"\n\u2022 f1.jpg: anv\u00e4nds av ett annat program (fel 32)"
        L"\n\u2022 f2.jpg: anv\u00e4nds av ett annat program (fel 32)"
        L"\n\u2022 f3.jpg: anv\u00e4nds av ett annat program (fel 32)"
        L"\n\u2022 f4.jpg: anv\u00e4nds av ett annat program (fel 32)"
        L"\n\u2022 f5.jpg: anv\u00e4nds av ett annat program (fel 32)";
    struct Case {
        std::int32_t stayed;
        std::wstring added;
    } const cases[] = {
        {0, L""},
        {1,
         L"\n1 fil eller mapp kunde inte raderas och finns kvar:"
         L"\n\u2022 f1.jpg: anv\u00e4nds av ett annat program (fel 32)" +
             kAdvice},
        {5, L"\n5 filer eller mappar kunde inte raderas och finns kvar:" + five + kAdvice},
        {6, L"\n6 filer eller mappar kunde inte raderas och finns kvar:" + five +
                L"\n\u2026 och 1 till" + kAdvice},
        {30020, L"\n30\u00a0020 filer eller mappar kunde inte raderas och finns kvar:" + five +
                    L"\n\u2026 och 30\u00a0015 till" + kAdvice},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryText(stayed(c.stayed)), kCounts + c.added) << c.stayed;
    }
}

// An entry is its name, the hindrance, the error code and, optionally, the path inside it that was
// the obstacle. When that path is given, the line says the entry was stopped by it before giving
// the reason; an empty path reads the same as none. The code appears in the text for InUse and
// Other, and the remaining kinds are told in words alone.
TEST(SummaryText, SaysWhyEachEntryStayed) {
    struct Case {
        LeftEntry left;
        std::wstring line;
    } const cases[] = {
        // A file held open in the words and with the code the console and
        // the log give it.
        {{L"held.jpg", Hindrance::InUse, 32},
         L"held.jpg: anv\u00e4nds av ett annat program (fel 32)"},
        {{L"locked.jpg", Hindrance::InUse, 33},
         L"locked.jpg: anv\u00e4nds av ett annat program (fel 33)"},
        {{L"sub\\", Hindrance::InUse, 32, L"sub\\a\\held.dat"},
         L"sub\\: stoppades av sub\\a\\held.dat: anv\u00e4nds av ett annat program (fel 32)"},
        {{L"ro\\", Hindrance::ReadOnlyFolder, 5}, L"ro\\: skrivskyddad mapp"},
        {{L"x.jpg", Hindrance::AccessDenied, 5}, L"x.jpg: Windows nekade \u00e5tkomst"},
        {{L"x.jpg", Hindrance::WriteProtected, 19}, L"x.jpg: skrivskyddad enhet"},
        {{L"x.jpg", Hindrance::DriveNotReady, 21}, L"x.jpg: enheten \u00e4r inte redo"},
        {{L"a:b.jpg", Hindrance::UnusableName, 123},
         L"a:b.jpg: namnet g\u00e5r inte att anv\u00e4nda i Windows"},
        {{L"deep\\", Hindrance::PathTooLong, 206, L"deep\\a\\b.txt"},
         L"deep\\: stoppades av deep\\a\\b.txt: s\u00f6kv\u00e4gen \u00e4r f\u00f6r l\u00e5ng"},
        {{L"x.DAT", Hindrance::SizeUnreadable, 5}, L"x.DAT: storleken kunde inte l\u00e4sas"},
        {{L"old\\", Hindrance::ChangedMeanwhile, 0x20000001, L"old\\new.jpg"},
         L"old\\: stoppades av old\\new.jpg: tillkom eller \u00e4ndrades medan det flyttades"},
        {{L"x.jpg", Hindrance::Other, 1117}, L"x.jpg: Windows-fel 1117"},
        // A name from a Unix-side file system may hold control characters.
        {{L"a\x01.jpg", Hindrance::InUse, 32, L""},
         L"a?.jpg: anv\u00e4nds av ett annat program (fel 32)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryText({3, 1, 1, {c.left}}),
                  kCounts + L"\n1 fil eller mapp kunde inte raderas och finns kvar:\n\u2022 " +
                      c.line + kAdvice);
    }
}

// A register that cannot be read again stops the cleaning before anything
// goes, so a summary never has to speak of it.
TEST(SummaryText, AnIncompleteWalkIsTold) {
    // Comes after the list of what stayed and before the advice, as the second row below shows.
    const std::wstring walk =
        L"\nDatamappen kunde inte g\u00e5s igenom helt, s\u00e5 mer kan finnas kvar.";
    const std::wstring one =
        L"\n1 fil eller mapp kunde inte raderas och finns kvar:"
        L"\n\u2022 x: anv\u00e4nds av ett annat program (fel 32)";
    const LeftEntry x{L"x", Hindrance::InUse, 32};
    // The last field of the run marks the walk as incomplete. That alone brings the advice, even
    // with nothing counted as left, since more may remain.
    struct Case {
        RunCounts run;
        std::wstring added;
    } const cases[] = {
        {{3, 1, 0, {}, true}, walk + kAdvice},
        {{3, 1, 1, {x}, true}, one + walk + kAdvice},
        {{3, 1, 1, {x}, false}, one + kAdvice},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryText(c.run), kCounts + c.added);
    }
}

// Where the log is, told when something stayed; when everything went the
// summary keeps its three lines, unless a setting put the log folder in the
// data folder.
TEST(LogText, TellsWhereTheLogIsWhenSomethingStayed) {
    // The three runs differ in what calls for the log's place: nothing, a counted entry, or a walk
    // that was not completed although its count of what stayed is 0.
    const RunCounts allWent{3, 1};
    const RunCounts stayed{3, 1, 1, {{L"x", Hindrance::InUse, 32}}};
    const RunCounts walkIncomplete{3, 1, 0, {}, true};
    const LogPlace written{
        true, L"C:\\Users\\k\\AppData\\Local\\ORVClean\\Loggar\\Rensning_2024-05-01_10-00-00.log"};
    // The reason is set between a colon and a full stop by LogText, so it carries no closing
    // punctuation of its own. With an empty reason the colon goes too.
    const LogPlace failed{false, L"",
                          L"loggmappen L gick inte att anv\u00e4nda, \u00e5tkomst nekad (fel 5)"};
    // The last field is what sets this apart from the failure above: its reason is told even when
    // everything went, where the other stays silent.
    const LogPlace inData{false, L"", L"loggmappen D\\L ligger i Datamappen", true};
    const std::wstring where =
        L"\nLoggen \u00f6ver rensningen finns h\u00e4r:\n"
        L"C:\\Users\\k\\AppData\\Local\\ORVClean\\Loggar\\Rensning_2024-05-01_10-00-00.log";
    struct Case {
        const char* what;
        // Refers to the runs declared above, which outlive the table; the log place is held by
        // value.
        const RunCounts& run;
        LogPlace log;
        std::wstring text;
    } const cases[] = {
        {"written, all went", allWent, written, L""},
        {"written, something stayed", stayed, written, where},
        {"written, a walk incomplete", walkIncomplete, written, where},
        {"not written, all went", allWent, failed, L""},
        {"not written, something stayed", stayed, failed,
         L"\nLoggen skrevs inte: loggmappen L gick inte att anv\u00e4nda, \u00e5tkomst nekad (fel "
         L"5)."},
        {"not written, no reason known", stayed, LogPlace{}, L"\nLoggen skrevs inte."},
        {"in the data folder, all went", allWent, inData,
         L"\nLoggen skrevs inte: loggmappen D\\L ligger i Datamappen."},
        {"in the data folder, something stayed", stayed, inData,
         L"\nLoggen skrevs inte: loggmappen D\\L ligger i Datamappen."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogText(c.run, c.log), c.text) << c.what;
    }
}

}  // namespace
}  // namespace records
