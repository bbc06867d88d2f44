// The manifest of a set-aside folder: what it holds, what is refused as no
// manifest, and that no place in it leads out of its folder. Pure, so these
// run natively under the sanitizers too.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "undo/set_aside_manifest.h"

namespace undo {
namespace {

// Holds every entry kind used in these tests, plus the values that are easily lost in JSON:
// quotation marks and backslashes, Swedish letters, an empty reason, a set partial flag and an
// incomplete copy.
Manifest SampleManifest() {
    Manifest m;
    m.dataFolder = L"C:\\Kunder\\Bjästa Åkeri AB\\Orvanta Data";
    m.created = L"2024-05-07 09:03:02";
    m.entries.push_back({m.dataFolder + L"\\gammal \"fil\".dat", L"Datamapp\\gammal \"fil\".dat",
                         EntryKind::File, 12, L"ingen regel behåller den"});
    // The size is 2^32 + 5, so a byte count cut to 32 bits would come back as 5.
    m.entries.push_back({m.dataFolder + L"\\BACKUP\\Mapp", L"BACKUP\\Mapp", EntryKind::Folder,
                         4294967301LL, L"en mapp", true});
    m.entries.push_back(
        {m.dataFolder + L"\\länk", L"Datamapp\\länk", EntryKind::FolderLink, 0, L""});
    m.entries.push_back(
        {m.dataFolder + L"\\fillänk", L"Datamapp\\fillänk", EntryKind::FileLink, 0, L"x"});
    m.incompleteCopies.push_back(m.dataFolder + L"\\BACKUP\\Ofullständig kopia 2");
    return m;
}

// Compares field by field, so a field added to the manifest must be added here too, or its loss in
// a round trip goes unnoticed.
void ExpectSame(const Manifest& a, const Manifest& b) {
    EXPECT_EQ(a.dataFolder, b.dataFolder);
    EXPECT_EQ(a.created, b.created);
    EXPECT_EQ(a.incompleteCopies, b.incompleteCopies);
    // Fatal, since the loop indexes both lists by the length of the first. It leaves only this
    // helper; the calling test goes on.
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

// Comparing what was written with what is read back shows a loss in either direction, but not a
// mistake that writer and parser share. The look at the raw bytes covers that for the encoding.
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
    // Half of a surrogate pair has no UTF-8 form. One such name makes the whole manifest fail, so
    // no file is written with a name that differs from the one on the disk.
    m.entries[0].from += wchar_t(0xD800);
    EXPECT_FALSE(ManifestJson(m).has_value());
}

// The format is named as the report names its own; a manifest written
// before, which says "format", is read as ever: set-aside folders from then
// are on disks still.
TEST(Manifest, ItsFormatIsNamedAsTheReportsAndTheOldNameIsStillRead) {
    const std::optional<std::string> written = ManifestJson(SampleManifest());
    ASSERT_TRUE(written.has_value());
    // Matches the exact text, with the space after the colon and the comma, so a change in the
    // writer's layout fails here as well.
    EXPECT_NE(written->find("\"formatVersion\": 1,"), std::string::npos) << *written;
    EXPECT_EQ(written->find("\"format\":"), std::string::npos) << *written;
    // The fields every case shares. Each case's format text ends in its own comma, so the first
    // document becomes {"formatVersion":1,"created":"t",...} and the last, with no format at all,
    // is still well-formed JSON.
    const std::string rest = R"("created":"t","dataFolder":"C:\\D","entries":[])";
    struct Case {
        const char* format;
        bool read;
    } cases[] = {
        {R"("formatVersion":1,)", true},
        {R"("format":1,)", true},
        {R"("formatVersion":2,)", false},
        {R"("formatVersion":"1",)", false},
        {R"("formatVersion":2,"format":1,)", false},  // the new name is the one read
        {"", false},
    };
    for (const Case& c : cases) {
        std::string text = "{";
        text.append(c.format).append(rest).append("}");
        EXPECT_EQ(ParseManifest(text).has_value(), c.read) << c.format;
    }
}

TEST(Manifest, WhatIsNotAManifestIsRefused) {
    const std::string entry =
        R"({"from":"C:\\D\\x","place":"Datamapp\\x","kind":"file","bytes":1,"reason":""})";
    auto document = [](const std::string& fields) { return "{" + fields + "}"; };
    // Uses the older field name, which the parser accepts as well, and ends in a comma so that the
    // entries can follow.
    const std::string head = R"("format":1,"created":"t","dataFolder":"C:\\D",)";
    // The whole document is accepted first. Otherwise a slip in the shared pieces could have the
    // bad ones refused for a reason other than the one they are meant to show.
    ASSERT_TRUE(ParseManifest(document(head + R"("entries":[)" + entry + "]")).has_value());
    // First what is no JSON object at all, then a wrong, mistyped or missing format and missing or
    // mistyped top-level fields, then single faults in an entry: a missing or quoted size, an
    // unknown kind, a number as path, a number as partial flag, a byte that is not UTF-8. That
    // last one is an ordinary literal because a raw string would not turn \xFF into a byte.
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
        document(head + R"("entries":[],"incompleteCopies":"C:\\D\\x")"),
        document(head + R"("entries":[],"incompleteCopies":[1])"),
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(ParseManifest(text).has_value()) << text;
    }
}

TEST(Manifest, PlacesNeverLeadOutOfTheFolder) {
    // A place is one of two roots, spelled exactly, then one backslash and one name. The refused
    // ones break this one way at a time: dots as the name, no name, a second level, a slash or
    // colon, a root in other case, another root or none. A name ending in a dot and a space is
    // kept to the letter.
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
        // Starts as the opposite of what is expected, so a call that never sets the flag fails:
        // for BACKUP\Mapp it begins as false and must become true.
        bool backup = !c.backup;
        const std::optional<std::wstring> name = PlaceName(c.place, &backup);
        // For a refused place the flag is not checked; callers have nothing to rely on there.
        if (c.name == nullptr) {
            EXPECT_FALSE(name.has_value()) << testing::PrintToString(std::wstring(c.place));
        } else {
            // Compares the text, not the pointer, and an empty optional is unequal to any name, so
            // this also checks that the place was accepted.
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(backup, c.backup) << testing::PrintToString(std::wstring(c.place));
        }
    }
}

}  // namespace
}  // namespace undo
