// The formats of a cleaning's log and of a set-aside folder: names, text
// encoding, paths and the manifest. Pure, so these run natively under the
// sanitizers too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/dated_names.h"
#include "cleaning/folder_paths.h"
#include "cleaning/set_aside_manifest.h"
#include "cleaning/utf8_text.h"

namespace cleaning {
namespace {

using Names = std::vector<std::wstring>;

// The sequence number shows only from 2 up, always as two digits, so the first name of a second
// has no number. The suffix goes last: ".log" for a log, empty for a set-aside folder. May 7th,
// 09:03:02 pads to 05, 07, 09, 03 and 02, and this padding is what lets names sort as text.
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
    // Both suffixes are tried because the unnumbered name sorts first for different reasons. With
    // ".log", the dot (0x2E) comes before the underscore (0x5F), so "…00.log" precedes
    // "…00_02.log". With no suffix, "…00" is a prefix of "…00_02", and the shorter text sorts
    // first.
    for (const wchar_t* suffix : {L".log", L""}) {
        Names names;
        for (const auto& o : order) {
            names.push_back(DatedName(L"Rensning", o.when, o.sequence, suffix));
            // And back again.
            const std::optional<DatedNameParts> parsed =
                ParseDatedName(names.back(), L"Rensning", suffix);
            // This must stop the test, since the next two lines dereference the optional. A name
            // without a number has to parse back as sequence 1, or the first row already fails.
            ASSERT_TRUE(parsed.has_value()) << names.back();
            EXPECT_EQ(parsed->when, o.when) << names.back();
            EXPECT_EQ(parsed->sequence, o.sequence) << names.back();
        }
        // The table is written in time order, so sorting a copy must change nothing. std::wstring
        // compares unit by unit with no locale, so the result does not depend on the machine's
        // language.
        Names sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, names);
    }
}

// A match covers the whole name: exact prefix, date, time, optional number, exact suffix, nothing
// before or after. The number is refused as "_00", "_01", "_1" or "_002", so that a given moment
// and sequence have a single spelling.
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
    // An empty suffix means that nothing may follow; it does not mean that the ending is ignored.
    // A search for set-aside folders therefore passes over the logs, whose leftover ".log" makes
    // the parse fail.
    EXPECT_TRUE(ParseDatedName(L"Rensning_2024-05-07_09-03-02", L"Rensning", L""));
    EXPECT_FALSE(ParseDatedName(L"Rensning_2024-05-07_09-03-02.log", L"Rensning", L""));
}

TEST(Utf8Text, ExactAndReadableForms) {
    // "ä" is U+00E4, which UTF-8 splits into 00011 and 100100, giving C3 A4; "Å" is U+00C5, giving
    // C3 85. A hex escape runs on while hex digits follow, so these literals work only because "s"
    // and "k" are not hex digits.
    EXPECT_EQ(Utf8Exactly(L"Bjästa Åkeri"), "Bj\xC3\xA4sta \xC3\x85keri");
    // U+1F600 as a surrogate pair.
    const std::wstring pair = {wchar_t(0xD83D), wchar_t(0xDE00)};
    // The two units combine as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one character of four
    // bytes. Converting each surrogate by itself would give two invalid three-byte sequences. The
    // pair is built from units because a literal would hold a single unit where wchar_t has 32
    // bits.
    EXPECT_EQ(Utf8Exactly(pair), "\xF0\x9F\x98\x80");
    EXPECT_EQ(WideFromUtf8("\xF0\x9F\x98\x80"), pair);
    // The three ways a surrogate can lack its partner: a high one at the end of the text, a low
    // one with no high before it, and a high one followed by another high one.
    for (const std::wstring& lone :
         {std::wstring{L'a', wchar_t(0xD800)}, std::wstring{wchar_t(0xDC00), L'a'},
          std::wstring{wchar_t(0xD800), wchar_t(0xD800)}}) {
        EXPECT_FALSE(Utf8Exactly(lone).has_value());
        // EF BF BD is U+FFFD, the replacement character. The readable form loses the original
        // unit, so it suits text that a person reads, while a name that must be found again needs
        // the exact form, which refuses instead.
        EXPECT_NE(Utf8Readable(lone).find("\xEF\xBF\xBD"), std::string::npos);
    }
    EXPECT_EQ(WideFromUtf8("Bj\xC3\xA4sta"), L"Bjästa");
}

TEST(Utf8Text, MalformedUtf8IsRefused) {
    // In order: two overlong forms, an encoded surrogate (U+D800), a value past U+10FFFF (F4 90 80
    // 80 would be U+110000), a lead byte cut off at the end, a three-byte sequence cut off after
    // good text, a byte that UTF-8 never uses, a continuation byte with no lead, and a lead
    // followed by an ordinary character.
    for (const char* bytes : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                              "\xC3", "a\xE2\x82", "\xFF", "\x80", "\xC3\x28"}) {
        EXPECT_FALSE(WideFromUtf8(bytes).has_value()) << testing::PrintToString(bytes);
    }
}

TEST(Utf8Text, TextFileHasBomAndCrLf) {
    // No lines still give the mark, so even an empty text file is recognised as UTF-8.
    EXPECT_EQ(TextFileBytes({}), "\xEF\xBB\xBF");
    // Every line is ended, the last one too, so an empty line shows as a bare CR LF. The expected
    // text further down is split after the mark because its next letter, "a", is a hex digit and
    // would be read as part of \xBF.
    EXPECT_EQ(TextFileBytes({L"", L"å"}), "\xEF\xBB\xBF\r\n\xC3\xA5\r\n");
    // Breaks inside a line, of every kind, come out as CR LF and only so.
    EXPECT_EQ(TextFileBytes({L"a\nb\rc\r\nd", L"e"}),
              "\xEF\xBB\xBF"
              "a\r\nb\r\nc\r\nd\r\ne\r\n");
}

// ASCII-only case folding stands in for the file system's here.
bool EqualAsciiIgnoringCase(std::wstring_view a, std::wstring_view b) {
    // The sizes must be compared first: std::equal with three iterators reads as many characters
    // from b as a has, and would run past the end of a shorter b.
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
        // The literal form is made from the plain one, in that order, because Windows no longer
        // turns "/" into a backslash behind \\?\.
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
        // The caller supplies the comparison of names, so the path logic itself needs no file
        // system.
        EXPECT_EQ(IsSameOrBelow(c.path, c.folder, EqualAsciiIgnoringCase), c.below)
            << testing::PrintToString(std::wstring(c.path)) << " in "
            << testing::PrintToString(std::wstring(c.folder));
    }
}

TEST(FolderPaths, ParentsAndRoots) {
    EXPECT_EQ(ParentPath(L"C:\\a\\b"), L"C:\\a");
    EXPECT_EQ(ParentPath(L"C:\\a"), L"C:\\");
    // A drive root and a share (\\s\h) have no parent, which gives a loop that climbs folder by
    // folder its end. The server name alone is not a folder to climb to.
    EXPECT_EQ(ParentPath(L"C:\\"), std::nullopt);
    EXPECT_EQ(ParentPath(L"\\\\s\\h\\x"), L"\\\\s\\h");
    EXPECT_EQ(ParentPath(L"\\\\s\\h"), std::nullopt);
    for (const wchar_t* path : {L"C:\\", L"C:\\x", L"\\\\s\\h", L"\\\\s\\h\\x"}) {
        EXPECT_TRUE(IsAbsolutePath(path)) << path;
    }
    // "C:x" depends on the current folder of drive C and "\x" on the current drive, so both are
    // relative in spite of their looks. A network path needs both server and share.
    for (const wchar_t* path : {L"", L"x", L"C:", L"C:x", L"\\x", L"\\\\", L"\\\\s", L"\\\\s\\"}) {
        EXPECT_FALSE(IsAbsolutePath(path)) << path;
    }
}

// Each entry carries something that a careless writer or parser would lose: quotes and backslashes
// that JSON must escape, Swedish letters, an empty reason, the partial mark, and the different
// kinds. The size 4294967301 is 2^32 + 5, so it would come back as 5 if it passed through 32 bits.
Manifest SampleManifest() {
    Manifest m;
    m.dataFolder = L"C:\\Kunder\\Bjästa Åkeri AB\\Orvanta Data";
    m.created = L"2024-05-07 09:03:02";
    m.entries.push_back({m.dataFolder + L"\\gammal \"fil\".dat", L"Datamapp\\gammal \"fil\".dat",
                         EntryKind::File, 12, L"ingen regel behåller den"});
    m.entries.push_back({m.dataFolder + L"\\BACKUP\\Mapp", L"BACKUP\\Mapp", EntryKind::Folder,
                         4294967301LL, L"en mapp", true});
    m.entries.push_back(
        {m.dataFolder + L"\\länk", L"Datamapp\\länk", EntryKind::FolderLink, 0, L""});
    m.entries.push_back(
        {m.dataFolder + L"\\fillänk", L"Datamapp\\fillänk", EntryKind::FileLink, 0, L"x"});
    return m;
}

// A new manifest field has to be compared here too, or the round trip passes without it.
void ExpectSame(const Manifest& a, const Manifest& b) {
    EXPECT_EQ(a.dataFolder, b.dataFolder);
    EXPECT_EQ(a.created, b.created);
    // The loop indexes both lists by the length of a, so unequal lengths must stop it. ASSERT
    // returns only from this helper, which has to be void for that, and the calling test goes on.
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (size_t i = 0; i < a.entries.size(); ++i) {
        EXPECT_EQ(a.entries[i].from, b.entries[i].from);
        EXPECT_EQ(a.entries[i].place, b.entries[i].place);
        EXPECT_EQ(a.entries[i].kind, b.entries[i].kind);
        EXPECT_EQ(a.entries[i].bytes, b.entries[i].bytes);
        EXPECT_EQ(a.entries[i].reason, b.entries[i].reason);
        EXPECT_EQ(a.entries[i].partial, b.entries[i].partial);
    }
}

TEST(Manifest, RoundTrip) {
    const Manifest m = SampleManifest();
    const std::optional<std::string> json = ManifestJson(m);
    ASSERT_TRUE(json.has_value());
    // Readable as written: the Swedish letters as UTF-8, not escaped.
    EXPECT_NE(json->find("Bj\xC3\xA4sta"), std::string::npos);
    const std::optional<Manifest> back = ParseManifest(*json);
    ASSERT_TRUE(back.has_value());
    ExpectSame(m, *back);
    // With a byte order mark, as an editor may save it.
    const std::optional<Manifest> withBom = ParseManifest("\xEF\xBB\xBF" + *json);
    ASSERT_TRUE(withBom.has_value());
    ExpectSame(m, *withBom);
}

TEST(Manifest, ANameWithoutAnExactUtf8FormIsNotWritten) {
    Manifest m = SampleManifest();
    // One lone surrogate makes the whole manifest fail, not just its entry. Written with a
    // replacement character, the path would name another file, and a restore could not put the
    // entry back where it was.
    m.entries[0].from += wchar_t(0xD800);
    EXPECT_FALSE(ManifestJson(m).has_value());
}

TEST(Manifest, WhatIsNotAManifestIsRefused) {
    // In a raw string the doubled backslashes reach the parser as JSON escapes, so this "from" is
    // C:\D\x.
    const std::string entry =
        R"({"from":"C:\\D\\x","place":"Datamapp\\x","kind":"file","bytes":1,"reason":""})";
    auto document = [](const std::string& fields) { return "{" + fields + "}"; };
    const std::string head = R"("format":1,"created":"t","dataFolder":"C:\\D",)";
    // This accepted document is the control: the bad ones with the same head differ from it in
    // their entries, so a refusal there comes from that difference. It also shows that "partial"
    // may be left out, while a "partial" that is a number is refused below.
    ASSERT_TRUE(ParseManifest(document(head + R"("entries":[)" + entry + "]")).has_value());
    const std::string bad[] = {
        "",
        "[]",
        "{",
        document(R"("format":2,"created":"t","dataFolder":"C:\\D","entries":[])"),
        document(R"("format":"1","created":"t","dataFolder":"C:\\D","entries":[])"),
        document(R"("created":"t","dataFolder":"C:\\D","entries":[])"),
        document(R"("format":1,"dataFolder":"C:\\D","entries":[])"),
        document(R"("format":1,"created":"t","entries":[])"),
        document(R"("format":1,"created":"t","dataFolder":"C:\\D","entries":{})"),
        document(head + R"("entries":[1])"),
        document(
            head +
            R"("entries":[{"from":"C:\\D\\x","place":"Datamapp\\x","kind":"file","reason":""}])"),
        document(
            head +
            R"("entries":[{"from":"C:\\D\\x","place":"Datamapp\\x","kind":"file","bytes":"1","reason":""}])"),
        document(
            head +
            R"("entries":[{"from":"C:\\D\\x","place":"Datamapp\\x","kind":"pipe","bytes":1,"reason":""}])"),
        document(
            head +
            R"("entries":[{"from":5,"place":"Datamapp\\x","kind":"file","bytes":1,"reason":""}])"),
        document(
            head +
            R"("entries":[{"from":"C:\\D\\x","place":"Datamapp\\x","kind":"file","bytes":1,"reason":"","partial":1}])"),
        document(head + "\"entries\":[{\"from\":\"C:\\\\D\\\\\xFF\",\"place\":\"Datamapp\\\\x\","
                        "\"kind\":\"file\",\"bytes\":1,\"reason\":\"\"}]"),
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(ParseManifest(text).has_value()) << text;
    }
}

// A place is exactly "Datamapp" or "BACKUP", in that case, then one backslash and a single name.
// The name may not be empty, "." or "..", nor hold a separator or a colon, which Windows reads as
// a drive or a stream. Joined to the set-aside folder, "..\x" would otherwise reach a file beside
// it.
TEST(Manifest, PlacesNeverLeadOutOfTheFolder) {
    const struct {
        const wchar_t* place;
        const wchar_t* name;  // nullptr: refused
        bool backup;
    } cases[] = {
        {L"Datamapp\\x.dat", L"x.dat", false},
        {L"BACKUP\\Mapp", L"Mapp", true},
        {L"Datamapp\\keep. ", L"keep. ", false},
        {L"Datamapp\\..", nullptr, false},
        {L"Datamapp\\.", nullptr, false},
        {L"Datamapp\\", nullptr, false},
        {L"Datamapp\\a\\b", nullptr, false},
        {L"Datamapp\\a/b", nullptr, false},
        {L"Datamapp\\a:b", nullptr, false},
        {L"Datamapp/x", nullptr, false},
        {L"datamapp\\x", nullptr, false},
        {L"Backup\\x", nullptr, false},
        {L"Other\\x", nullptr, false},
        {L"x", nullptr, false},
        {L"..\\x", nullptr, false},
        {L"C:\\x", nullptr, false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected value proves that PlaceName sets the flag;
        // one left untouched would fail the check.
        bool backup = !c.backup;
        const std::optional<std::wstring> name = PlaceName(c.place, &backup);
        if (c.name == nullptr) {
            EXPECT_FALSE(name.has_value()) << testing::PrintToString(std::wstring(c.place));
        } else {
            // An optional compares directly with the expected text, and an empty one is unequal to
            // it, so a wrongly refused place fails here without being dereferenced.
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(backup, c.backup) << testing::PrintToString(std::wstring(c.place));
        }
    }
}

}  // namespace
}  // namespace cleaning
