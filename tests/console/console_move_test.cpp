// --clean --move-to and --restore, on the same volume and on another.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "console/run.h"
#include "console/text_report.h"
#include "platform/cleaning_lock.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/seam.h"
#include "platform/text.h"
#include "platform/utf8_text.h"
#include "records/report_text.h"
#include "tests/console/console_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/orvanta_installation.h"
#include "tests/support/set_aside_fixtures.h"
#include "tests/support/wait.h"
#include "undo/set_aside_manifest.h"

namespace {

using namespace consoletest;
using nlohmann::json;
using testsupport::TreeListing;
using testsupport::Utf8;
using testsupport::WriteBytes;

TEST_F(MoveToTest, MovesWhatThePreviewListedAndRestoreGivesTheSameTreeBack) {
    MixedTree();  // with a read-only hidden file, subfolders, both walks
    WriteBytes(Data(L"deep\\er\\f.DAT"), "x");
    SetFileAttributesW(Data(L"deep\\er").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const auto before = Contents(data_);

    const Result preview = RunConsole({L"--json"});
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    const Result clean = MoveClean();
    ASSERT_EQ(clean.exitCode, 0) << clean.err;

    const std::set<std::string> listed = Paths(json::parse(preview.out), "action", "delete");
    EXPECT_EQ(listed.size(), 9u);
    EXPECT_EQ(Paths(json::parse(clean.out), "outcome", "moved"), listed);
    const std::wstring dated = DatedFolder();
    ASSERT_FALSE(dated.empty());
    std::set<std::string> manifested;
    const json manifest = json::parse(testsupport::ReadAllBytes(dated + L"\\manifest.json"));
    for (const json& entry : manifest["entries"]) {
        manifested.insert(entry["place"].get<std::string>());
    }
    EXPECT_EQ(manifested, Places(listed));
    EXPECT_EQ(TreeListing(data_).size(), 9u);  // what a clean that deletes leaves
    ExpectContains(clean.err, {"Flyttat till: ", "ORVCleanC --restore"});

    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    ExpectContains(restore.out, {"Återställdes", "photo.jpg\n", "Kvar i mappen: ingenting\n"});
    EXPECT_EQ(Contents(data_), before);
    EXPECT_FALSE(testsupport::Exists(dated));
}

// A move says what it moves and moved, before the question and after it;
// it deletes nothing, so it speaks of no deletion.
TEST_F(MoveToTest, TheCleanSaysWhereToAndAMovedEntryReadsMoved) {
    MixedTree();
    const Result answeredNo = RunConsole({L"--clean", L"--move-to", undan_}, "nej\n");
    EXPECT_EQ(answeredNo.exitCode, 3);
    // The question goes to the error stream when the output is no console.
    ExpectContains(answeredNo.err,
                   {"Att flytta undan: 6 filer och 2 mappar (som innehåller 3 filer)\n",
                    "Flyttas till: ", Utf8(undan_ + L"\\Rensning_").c_str(),
                    "Avbrutet: ingenting flyttades.\n"});
    ExpectContains(answeredNo.out, {"Flyttas      photo.jpg (5 byte): "});
    EXPECT_TRUE(DatedFolder().empty()) << "a cleaning that did not happen leaves no folder";

    const Result clean = RunConsole({L"--clean", L"--move-to", undan_}, "ja\n");
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    ExpectContains(clean.out,
                   {"Flyttas      photo.jpg (5 byte): ", "Flyttades           photo.jpg (5 byte): ",
                    "\nFlyttade undan: 6 filer och 2 mappar (som innehöll 3 filer)\n"
                    "Sammanlagt:     ",
                    "Flyttat till: "});
    for (const Result* run : {&answeredNo, &clean}) {
        for (const char* deletion : {"Radera", "radera"}) {
            EXPECT_EQ(run->out.find(deletion), std::string::npos) << run->out;
            EXPECT_EQ(run->err.find(deletion), std::string::npos) << run->err;
        }
    }
}

// One run, one time: the log of a move carries the name of the folder the
// entries went into, though the answer came seconds after the folder was
// shown.
TEST_F(MoveToTest, TheLogAndTheSetAsideFolderOfARunCarryOneTime) {
    MixedTree();
    const Result clean = RunConsole({L"--clean", L"--move-to", undan_}, "ja\n", L"ORVCleanC.exe",
                                    Streams::TwoFiles, [] { Sleep(2100); });
    ASSERT_EQ(clean.exitCode, 0) << clean.err;
    const std::wstring dated = DatedFolder();
    ASSERT_FALSE(dated.empty());
    ExpectContains(clean.err, {("Flyttas till: " + Utf8(dated)).c_str()});
    const std::wstring name = dated.substr(dated.rfind(L'\\') + 1);
    EXPECT_EQ(TreeListing(root_ / L"Local\\ORVClean\\Loggar"),
              std::vector<std::wstring>{name + L".log"});
}

// A move's log names the set-aside folder and counts what was moved, not
// deleted; the JSON names the log and the folder. The restore writes a log of
// its own beside it, says where, and --logs tells the two apart.
TEST_F(MoveToTest, TheLogsOfAMoveAndItsRestoreSayWhereTheEntriesWent) {
    MixedTree();
    const Result clean = MoveClean();
    ASSERT_EQ(clean.exitCode, 0) << clean.err;
    const std::wstring dated = DatedFolder();
    const json document = json::parse(clean.out);
    EXPECT_EQ(document["setAsideFolder"], Utf8(dated));
    ASSERT_TRUE(document["log"].is_string());
    const std::string movedLog = testsupport::ReadAllBytes(
        platform::WideFromUtf8(document["log"].get<std::string>()).value_or(L"?"));
    ExpectContains(movedLog,
                   {"Typ: flytt\r\n", ("Flyttat till: " + Utf8(dated) + "\r\n").c_str(),
                    "Resultat: 6 filer och 2 mappar flyttade, 0 kvar\r\n", "Flyttades: photo.jpg (",
                    "\r\nFlyttade filer: 6\r\nFlyttade mappar: 2 (som innehöll 3 filer)\r\n"});
    EXPECT_EQ(movedLog.find("Raderade"), std::string::npos);
    EXPECT_EQ(movedLog.find("raderade"), std::string::npos);

    const Result preview = RunConsole({L"--json"});
    const json previewed = json::parse(preview.out);
    EXPECT_TRUE(previewed["log"].is_null()) << "a preview writes no log";
    EXPECT_TRUE(previewed["setAsideFolder"].is_null());

    WriteBytes(Data(L"MWN.POS"), "new");  // made again after the clean
    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 1) << restore.err;
    const std::wstring folder = root_ / L"Local\\ORVClean\\Loggar";
    std::wstring restoreLog;
    for (const std::wstring& name : TreeListing(folder)) {
        if (name.starts_with(L"Återställning_")) restoreLog = folder + L"\\" + name;
    }
    ASSERT_FALSE(restoreLog.empty()) << restore.out;
    ExpectContains(restore.out,
                   {("\nLoggen över återställningen: " + Utf8(restoreLog) + "\n").c_str()});
    const std::string restored = testsupport::ReadAllBytes(restoreLog);
    ExpectContains(restored, {"Typ: återställning\r\n", ("Datamapp: " + Utf8(data_)).c_str(),
                              ("Återställt från: " + Utf8(dated) + "\r\n").c_str(),
                              "Resultat: 7 återställda, 1 kvar\r\n", "Återställdes       ",
                              "Finns redan        ", "MWN.POS: ligger kvar i ",
                              "\r\nÅterställda: 5 filer och 2 mappar\r\nKvar i mappen: 1 fil\r\n"});

    const Result list = RunConsole({L"--logs"});
    ExpectContains(list.out, {"1. ", "  ORVCleanC  återställning\n",
                              ("   Återställt från: " + Utf8(dated) + "\n").c_str(),
                              "   Resultat: 7 återställda, 1 kvar\n", "2. ", "  ORVCleanC  flytt\n",
                              ("   Flyttat till: " + Utf8(dated) + "\n").c_str(),
                              "   Resultat: 6 filer och 2 mappar flyttade, 0 kvar\n"});
    EXPECT_LT(list.out.find("återställning\n"), list.out.find("flytt\n")) << "newest first";
}

TEST_F(MoveToTest, RestoreNeverOverwritesAnEntryThatCameBack) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    WriteBytes(Data(L"MWN.POS"), "new");  // made again after the clean
    WriteBytes(Data(L"old\\new.txt"), "new");

    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 1) << restore.err;
    ExpectContains(restore.out,
                   {"Finns redan", "MWN.POS: ligger kvar i ", "Kvar i mappen: 1 fil och 1 mapp\n"});
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"MWN.POS")), "new");
    EXPECT_EQ(testsupport::ReadAllBytes(dated + L"\\Datamapp\\MWN.POS"), "12345");
    EXPECT_FALSE(testsupport::Exists(Data(L"old\\c.dat")));
    EXPECT_TRUE(testsupport::Exists(dated + L"\\Datamapp\\old\\c.dat"));
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"photo.jpg")), "12345");  // the rest is back
}

// A cleaning of the data folder under way (from the window or another
// console) would delete what a restore puts back, for good this time, and a
// second restore would meet the first one's entries: the restore waits for
// none, touches nothing and says which of the two holds the folder; a
// cleaning refused by a restore says so too.
TEST_F(MoveToTest, RestoreRefusesWhileACleaningOfTheDataFolderRuns) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    const auto away = Contents(dated);
    const auto left = Contents(data_);
    const std::string folder = Utf8(data_);
    struct Case {
        platform::LockHolder holder;
        std::string restoreSays;
        const char* cleanSays;
    } const cases[] = {
        {platform::LockHolder::Cleaning, "En rensning av Datamappen " + folder + " pågår redan.",
         "En rensning av den här Datamappen pågår redan."},
        {platform::LockHolder::Restore,
         "En annan återställning till Datamappen " + folder + " pågår redan.",
         "En återställning till den här Datamappen pågår redan."},
    };
    for (const Case& c : cases) {
        platform::Result<platform::CleaningLock> held =
            platform::TakeCleaningLock(Upper(data_) + L"\\", c.holder);
        ASSERT_TRUE(held);
        const Result refused = RunConsole({L"--restore", dated, L"--yes"});
        EXPECT_EQ(refused.exitCode, 4) << refused.out << refused.err;
        ExpectContains(refused.err,
                       {"pågår redan", "Ingenting återställdes.\n", c.restoreSays.c_str()});
        const Result clean = RunConsole({L"--clean", L"--yes"});
        EXPECT_EQ(clean.exitCode, 4) << clean.out << clean.err;
        ExpectContains(clean.err, {c.cleanSays, "Ingenting raderades."});
        EXPECT_EQ(Contents(dated), away);
        EXPECT_EQ(Contents(data_), left);
    }
    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    EXPECT_TRUE(DatedFolder().empty());
}

TEST_F(MoveToTest, AnEntryThatCannotBeMovedStaysAndCountsAsNotDeleted) {
    MixedTree();
    testsupport::HeldOpenFile held(Data(L"MWN.POS"));  // a real second process
    ASSERT_TRUE(held.Holding());
    const Result clean = RunConsole({L"--clean", L"--yes", L"--move-to", undan_});
    EXPECT_EQ(clean.exitCode, 1) << clean.err;
    ExpectContains(clean.out, {"Kunde inte flyttas  MWN.POS (5 byte): ",
                               "Flyttades           photo.jpg", "Kunde inte flyttas: 1 fil\n"});
    const json document =
        json::parse(RunConsole({L"--json", L"--clean", L"--yes", L"--move-to", undan_ + L"2"}).out);
    const std::string log = testsupport::ReadAllBytes(
        platform::WideFromUtf8(document["log"].get<std::string>()).value_or(L"?"));
    ExpectContains(log, {"\r\nKunde inte flyttas: MWN.POS (", "\r\nKunde inte flyttas: 1 fil\r\n"});
    EXPECT_EQ(log.find("raderas"), std::string::npos) << log;
    EXPECT_TRUE(testsupport::Exists(Data(L"MWN.POS")));
    const std::wstring dated = DatedFolder();
    EXPECT_FALSE(testsupport::Exists(dated + L"\\Datamapp\\MWN.POS"));
    EXPECT_EQ(testsupport::ReadAllBytes(dated + L"\\manifest.json").find("MWN.POS"),
              std::string::npos);
}

TEST_F(MoveToTest, AFolderThatCannotTakeTheEntriesStopsTheCleanBeforeAnything) {
    MixedTree();
    WriteBytes(root_ / L"afile", "x");
    const auto before = Contents(data_);
    // A drive letter of its own (as subst makes one) that leads into the
    // data folder: the set-aside folder would land in old\ by that road.
    const testsupport::DriveLetter intoData(Data(L"old"));
    ASSERT_TRUE(intoData.Ready()) << "no drive letter of our own here";
    struct Case {
        std::wstring folder;
        const char* message;
    } cases[] = {
        {Data(L"Undan"), "ligger i Datamappen"},
        {Data(L"BACKUP\\Undan"), "ligger i Datamappen"},
        {data_, "ligger i Datamappen"},
        {root_ / L"afile\\Undan", "kunde inte skapas"},
        {intoData.Root() + L"q", "ligger i Datamappen"},
    };
    for (const Case& c : cases) {
        const Result result = RunConsole({L"--clean", L"--yes", L"--move-to", c.folder});
        EXPECT_EQ(result.exitCode, 4) << Utf8(c.folder);
        ExpectContains(result.err, {c.message});
        EXPECT_EQ(Contents(data_), before) << Utf8(c.folder);
    }
}

// While old\ is copied to the other volume, a file appears in it: the clean
// takes only what it copied. The new file stays in old\, which is named as
// not moved, with the file that stopped it; a restore puts the rest back
// beside it.
TEST_F(MoveToOtherVolumeTest, AFileThatAppearsWhileAFolderIsMovedStaysAndIsNamed) {
    MixedTree();
    auto expected = Contents(data_);
    Result clean;
    {
        bool done = false;
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
            if (op == platform::Operation::Copy && !done && name.ends_with(L"\\old\\c.dat")) {
                done = true;  // old\ was listed, and a\b.dat copied
                WriteBytes(Data(L"old\\ny.txt"), "new");
            }
            return DWORD{0};
        });
        clean = RunInProcess({L"--clean", L"--yes", L"--move-to", undan_});
    }
    EXPECT_EQ(clean.exitCode, 1) << clean.out << clean.err;
    ExpectContains(clean.out, {"Kunde inte flyttas  old\\ (10 byte): undermapp med 2 filer; "
                               "stoppades av old\\ny.txt: tillkom eller ändrades medan det "
                               "flyttades, och ligger kvar\n",
                               "Flyttades           photo.jpg"});
    EXPECT_EQ(TreeListing(Data(L"old")), std::vector<std::wstring>{L"ny.txt"});

    const Result restore = RunConsole({L"--restore", DatedFolder(), L"--yes"});
    EXPECT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    ExpectContains(restore.out, {"Återställdes", "\\old\n", "Kvar i mappen: ingenting\n"});
    expected[L"old\\ny.txt"] = "new|" + std::to_string(FILE_ATTRIBUTE_ARCHIVE);
    const auto after = Contents(data_);
    EXPECT_EQ(after.size(), expected.size());
    for (const auto& [path, content] : expected) {
        const auto it = after.find(path);
        ASSERT_NE(it, after.end()) << testing::PrintToString(path);
        if (path != L"old\\ny.txt") {
            EXPECT_EQ(it->second, content) << testing::PrintToString(path);
        }
    }
}

TEST_F(MoveToTest, AFileSavedJustBeforeItsMoveStaysUnmoved) {
    ExpectAFileSavedBeforeItsMoveStays();
}

TEST_F(MoveToOtherVolumeTest, AFileSavedJustBeforeItsMoveStaysUnmoved) {
    ExpectAFileSavedBeforeItsMoveStays();
}

// A run stopped dead while it copies old\ (after one of its two files):
// nothing of old\ is at its place in the set-aside folder, only a copy under
// a name of its own. When old\ is gone from the data folder later, a restore
// does not put back the part of it that was copied, and says why.
TEST_F(MoveToOtherVolumeTest, ARunStoppedWhileCopyingLeavesNoPartialCopyForARestore) {
    MixedTree();
    const Result killed =
        RunConsole({L"copy", L"\\old\\c.dat", L"1", L"--clean", L"--yes", L"--move-to", undan_}, "",
                   L"killed_run.exe");
    ASSERT_EQ(killed.exitCode, 86) << killed.out << killed.err;
    const std::wstring dated = DatedFolder();
    EXPECT_FALSE(testsupport::Exists(dated + L"\\Datamapp\\old"));
    EXPECT_EQ(Contents(Data(L"old")).size(), 3u);               // whole: a\, a\b.dat, c.dat
    ASSERT_EQ(RunConsole({L"--clean", L"--yes"}).exitCode, 0);  // old\ goes for good

    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.out.find("\\old\n"), std::string::npos) << restore.out;
    ExpectContains(restore.out, {"Ofullständig kopia ", "Den läggs inte tillbaka.\n",
                                 "Återställdes       ", "Kvar i mappen: ingenting\n"});
    EXPECT_FALSE(testsupport::Exists(Data(L"old")));
    EXPECT_TRUE(testsupport::Exists(dated));  // with the incomplete copy in it
}

// A run stopped dead while it deletes what it copied of old\ (after a\b.dat
// and a\): the copy is complete at its place, the original half gone. A
// restore puts back into old\ what it is missing; the copy of c.dat, still
// the same as the file in old\, adds nothing and goes.
TEST_F(MoveToOtherVolumeTest, ARunStoppedWhileDeletingWhatItCopiedIsMadeWholeByARestore) {
    MixedTree();
    const auto before = Contents(data_);
    const Result killed =
        RunConsole({L"remove", L"\\old\\c.dat", L"1", L"--clean", L"--yes", L"--move-to", undan_},
                   "", L"killed_run.exe");
    ASSERT_EQ(killed.exitCode, 86) << killed.out << killed.err;
    EXPECT_EQ(TreeListing(Data(L"old")), std::vector<std::wstring>{L"c.dat"});

    const Result restore = RunConsole({L"--restore", DatedFolder(), L"--yes"});
    EXPECT_EQ(restore.exitCode, 0) << restore.out;
    ExpectContains(restore.out, {"Återställdes       ", "\\old\n", "Kvar i mappen: ingenting\n"});
    EXPECT_EQ(Contents(data_), before);
    EXPECT_TRUE(DatedFolder().empty());
}

// A restore stopped dead while it copies old\ back into the data folder
// (after one of its two files) leaves its copy there under a name of its
// own. The next restore puts old\ back whole and names that copy, as the
// manifest recorded it, and goes on naming it, folder and manifest kept,
// until it is gone.
TEST_F(MoveToOtherVolumeTest, ARestoreStoppedWhileCopyingIsNamedByTheNextOne) {
    MixedTree();
    const auto before = Contents(data_);
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    const Result killed = RunConsole(
        {L"copy", L"\\old\\c.dat", L"1", L"--restore", dated, L"--yes"}, "", L"killed_run.exe");
    ASSERT_EQ(killed.exitCode, 86) << killed.out << killed.err;
    const std::wstring copy = Data(L"Ofullständig kopia");
    ASSERT_TRUE(testsupport::Exists(copy));

    // What went back before the stop is back already, not missing.
    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    ExpectContains(restore.out, {"Redan tillbaka     "});
    EXPECT_EQ(restore.out.find("Saknas"), std::string::npos) << restore.out;
    const std::string named = "Ofullständig kopia " + Utf8(copy) + ": en återställning avbröts";
    ExpectContains(restore.out, {named.c_str(), "Kvar i mappen: ingenting\n"});
    EXPECT_TRUE(testsupport::Exists(copy));  // named, not deleted
    testsupport::RemoveTree(copy);
    EXPECT_EQ(Contents(data_), before);
    ASSERT_TRUE(testsupport::Exists(dated));

    const Result again = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(again.out.find("Ofullständig kopia"), std::string::npos) << again.out;
    EXPECT_TRUE(DatedFolder().empty());
}

// The set-aside volume is full: its manifest cannot be rewritten, which
// each copy back is named in first, while the data folder's volume has room.
// The restore says so once, naming the manifest, and puts back all it can
// (each original stays in the set-aside folder until its copy is complete in
// place, so nothing needs the record); what stays is still listed by the
// manifest there, and the next restore puts it back, finding the rest back.
TEST_F(MoveToOtherVolumeTest, AManifestThatCannotBeWrittenIsSaidOnceAndTheRestoreGoesOn) {
    for (const bool oneStays : {false, true}) {
        SCOPED_TRACE(oneStays ? "one entry stays" : "all go back");
        undan_ = second_.Path() + (oneStays ? L"\\Undan2" : L"\\Undan1");
        MixedTree();
        const auto before = Contents(data_);
        const Result clean = MoveClean();
        ASSERT_EQ(clean.exitCode, 0) << clean.out << clean.err;
        const std::wstring dated = DatedFolder();
        const std::wstring manifest = dated + L"\\manifest.json";
        const std::string listed = testsupport::ReadAllBytes(manifest);
        if (oneStays) {
            WriteBytes(Data(L"MWN.POS"), "new");
        }
        Result restore;
        {
            testsupport::ScopedFaultHook full([](platform::Operation op, std::wstring_view name) {
                return op == platform::Operation::CreateFile &&
                               name.ends_with(L"\\manifest.json.new")
                           ? platform::ErrorCode{ERROR_DISK_FULL}
                           : platform::ErrorCode{0};
            });
            restore = RunInProcess({L"--restore", dated, L"--yes"});
        }
        EXPECT_EQ(restore.exitCode, oneStays ? 1 : 0) << restore.out << restore.err;
        const std::string said = "Förteckningen " + Utf8(manifest) + " kunde inte skrivas: ";
        const std::size_t at = restore.out.find(said);
        ASSERT_NE(at, std::string::npos) << restore.out;
        EXPECT_EQ(restore.out.find(said, at + 1), std::string::npos) << "said once";
        EXPECT_NE(restore.out.find("112", at), std::string::npos) << restore.out;
        EXPECT_EQ(restore.out.find("Kunde inte flyttas"), std::string::npos) << restore.out;
        ExpectContains(restore.out, {"Återställdes       ", "\\old\n"});
        if (!oneStays) {
            EXPECT_EQ(Contents(data_), before);
            EXPECT_TRUE(DatedFolder().empty());
            continue;
        }
        ExpectContains(restore.out, {"Kvar i mappen: 1 fil\n"});
        EXPECT_EQ(testsupport::ReadAllBytes(manifest), listed) << "the one before, whole";
        ASSERT_TRUE(DeleteFileW(Data(L"MWN.POS").c_str()));
        const Result again = RunConsole({L"--restore", dated, L"--yes"});
        EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
        ExpectContains(again.out,
                       {"Återställda: 1 fil\n", "Redan tillbaka: ", "Kvar i mappen: ingenting\n"});
        EXPECT_EQ(again.out.find("Saknas"), std::string::npos) << again.out;
        EXPECT_EQ(Contents(data_), before);
        EXPECT_TRUE(DatedFolder().empty());
    }
}

// Edited by hand, a manifest may name any folder: a restore writes only into
// the data folder it names, while that folder still holds the register, and
// every entry only at its own place in it, however reached.
TEST_F(MoveToTest, RestoreWritesOnlyIntoTheDataFolderItCameFrom) {
    MixedTree();
    WriteBytes(root_ / L"Outside\\canary.dat", "alive");
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    const std::wstring manifestPath = dated + L"\\manifest.json";
    const json original = json::parse(testsupport::ReadAllBytes(manifestPath));
    auto edit = [&](const std::function<void(json&)>& change) {
        json manifest = original;
        change(manifest);
        WriteBytes(manifestPath, manifest.dump(2));
    };
    auto entry = [](json& manifest, const std::string& place) -> json& {
        for (json& e : manifest["entries"]) {
            if (e["place"] == place) return e;
        }
        throw std::runtime_error(place);
    };
    const auto data = Contents(data_);
    const auto outside = Contents(root_ / L"Outside");

    // Another folder, without a register, or none at all: nothing is done,
    // and the register is said to be missing as at start-up.
    struct Other {
        std::wstring folder;
        std::string says;
    } const others[] = {
        {root_ / L"Outside", "Kontoregistret ORVW.AVS finns inte i Datamappen " +
                                 Utf8(root_ / L"Outside") + ", som förteckningen anger, "},
        {root_ / L"Saknas",
         "Datamappen " + Utf8(root_ / L"Saknas") + ", som förteckningen anger, kan inte öppnas: "},
    };
    for (const Other& other : others) {
        edit([&](json& m) { m["dataFolder"] = Utf8(other.folder); });
        const Result result = RunConsole({L"--restore", dated, L"--yes"});
        EXPECT_EQ(result.exitCode, 5) << result.out;
        EXPECT_TRUE(result.err.starts_with(other.says)) << result.err;
        EXPECT_TRUE(result.err.ends_with(".\nIngenting återställdes.\n")) << result.err;
        EXPECT_EQ(Contents(data_), data);
        EXPECT_EQ(Contents(root_ / L"Outside"), outside);
    }

    // The right folder, but two entries lead out of it, and BACKUP is now a
    // link to a folder outside it.
    edit([&](json& m) {
        entry(m, "Datamapp\\photo.jpg")["from"] = Utf8(root_ / L"Outside\\photo.jpg");
        entry(m, "Datamapp\\MWN.POS")["from"] = Utf8(data_ + L"\\..\\Outside\\MWN.POS");
    });
    ASSERT_TRUE(MoveFileW(Data(L"BACKUP").c_str(), (root_ / L"Backup.away").c_str()));
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"Outside", Data(L"BACKUP")));
    const Result result = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    ExpectContains(result.out,
                   {("Vägrades           " + Utf8(root_ / L"Outside\\photo.jpg") +
                     ": ligger inte i Datamappen; ligger kvar i ")
                        .c_str(),
                    "Vägrades           ", "\\..\\Outside\\MWN.POS: ligger inte i Datamappen",
                    "BACKUP\\stale.jpg: ligger inte i Datamappen", "Återställdes       ",
                    "C7654321", "Kvar i mappen: 3 filer och 1 mapp\n"});
    EXPECT_EQ(Contents(root_ / L"Outside"), outside);
    EXPECT_TRUE(testsupport::Exists(dated + L"\\Datamapp\\photo.jpg"));
    EXPECT_TRUE(testsupport::Exists(dated + L"\\BACKUP\\stale.jpg"));
    EXPECT_TRUE(testsupport::Exists(Data(L"C7654321.DBF")));  // the rest went back
}

TEST_F(MoveToTest, RestoreShowsTheDataFolderAndAsksFirst) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    const auto moved = Contents(data_);
    for (const char* answer : {"nej\n", ""}) {
        const Result no = RunConsole({L"--restore", dated}, answer);
        EXPECT_EQ(no.exitCode, 3);
        // Not on a console: the question, with the folder, on the error stream.
        ExpectContains(no.err,
                       {("Datamapp: " + Utf8(data_) + "\n").c_str(),
                        "Vill du fortsätta? (ja/nej): ", "Avbrutet: ingenting återställdes.\n"});
        EXPECT_EQ(Contents(data_), moved);
    }
    const Result yes = RunConsole({L"--restore", dated}, "ja\n");
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    ExpectContains(yes.out, {("Datamapp: " + Utf8(data_) + "\n").c_str(), "Återställdes"});
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
}

// What --restore says of each kind of folder it may be given. The folder
// --move-to was given lists the set-aside folders in it, newest first, each
// with its date, its data folder and the command that restores it.
TEST_F(MoveToTest, RestoreSaysWhatTheFolderItWasGivenIs) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    std::vector<std::wstring> runs;  // oldest first: a second in the same second has "_02"
    for (const std::wstring& entry : TreeListing(undan_)) {
        if (entry.find(L'\\') == entry.size() - 1)
            runs.push_back(entry.substr(0, entry.size() - 1));
    }
    ASSERT_EQ(runs.size(), 2u);
    std::sort(runs.begin(), runs.end(), [](const std::wstring& a, const std::wstring& b) {
        return a.substr(9, 19) + (a.size() > 28 ? a.substr(28) : L"") <
               b.substr(9, 19) + (b.size() > 28 ? b.substr(28) : L"");
    });
    const std::wstring newest = undan_ + L"\\" + runs[1];
    const std::wstring oldest = undan_ + L"\\" + runs[0];
    // Set-aside folders are judged by what they hold, not by their name;
    // a folder that only looks like one holds no manifest.
    testsupport::MakeFolders(undan_ + L"\\Annat");
    WriteBytes(undan_ + L"\\Rensning_2001-01-01_00-00-00\\x.txt", "x");
    WriteBytes(root_ / L"a file", "x");
    auto runText = [&](const std::wstring& run, const std::string& when) {
        std::string text = "\n";
        text += when;
        text += "  från " + Utf8(data_) + ", 6 filer och 2 mappar\n  ORVCleanC --restore \"" +
                Utf8(run);
        return text + "\"\n";
    };
    auto when = [](const std::wstring& run) {
        std::wstring time = run.substr(20, 8);
        std::replace(time.begin(), time.end(), L'-', L':');
        return Utf8(run.substr(9, 10) + L" " + time);
    };
    const std::string newestWhen = when(runs[1]);
    const std::string oldestWhen = when(runs[0]);
    const std::string listing =
        "I " + Utf8(undan_) +
        " finns 3 undanflyttade rensningar, nyaste först. Återställ en med kommandot under den:\n" +
        runText(newest, newestWhen) + runText(oldest, oldestWhen) +
        "\n2001-01-01 00:00:00  förteckningen kunde inte läsas: finns inte (fel 2)\n"
        "  ORVCleanC --restore \"" +
        Utf8(undan_ + L"\\Rensning_2001-01-01_00-00-00") + "\"\n";
    // The list of set-aside folders is an answer (status 0, on standard
    // output); nothing to restore from is not found (status 5).
    struct Case {
        std::wstring folder;
        int exitCode;
        std::string err;  // the whole error stream
        bool restored;
        std::string out = "";  // the whole of standard output, when nothing was restored
    } cases[] = {
        {undan_, 0, "", false, listing},
        {undan_ + L"\\", 0, "", false, listing},
        {undan_ + L"\\Annat", 5,
         "I " + Utf8(undan_ + L"\\Annat") +
             " finns ingen undanflyttad rensning: varken manifest.json eller någon undermapp "
             "Rensning_<datum>.\n",
         false},
        {root_ / L"Nowhere", 5, "Mappen " + Utf8(root_ / L"Nowhere") + " finns inte.\n", false},
        {root_ / L"a file", 5,
         Utf8(root_ / L"a file") + " är en fil och ingen undanflyttad rensning.\n", false},
        {newest, 0, "", true},
    };
    for (const Case& c : cases) {
        const auto before = Contents(data_);
        const Result result = RunConsole({L"--restore", c.folder, L"--yes"});
        const std::string label = Utf8(c.folder);
        EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.err;
        EXPECT_EQ(result.err, c.err) << label;
        if (!c.restored) {
            EXPECT_EQ(result.out, c.out) << label;
        }
        EXPECT_EQ(result.out.find("Återställdes") != std::string::npos, c.restored) << label;
        if (!c.restored) {
            EXPECT_EQ(Contents(data_), before) << label;
        }
    }
}

TEST_F(MoveToTest, AnEntryMissingFromTheFolderCountsAsMissingNotAsLeft) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    ASSERT_TRUE(DeleteFileW((dated + L"\\Datamapp\\MWN.POS").c_str()));
    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 1);
    ExpectContains(restore.out, {"Saknas             ", "MWN.POS: finns inte i ",
                                 "Kvar i mappen: ingenting\nSaknas: 1 fil\n"});
}

// A set-aside folder made by hand: a manifest that names the data folder and
// lists entries (none by default), and its two places as the case makes them.
class HandMadeSetAsideTest : public MoveToTest {
  protected:
    HandMadeSetAsideTest() { MixedTree(); }
    std::wstring Manifest(const std::vector<undo::ManifestEntry>& entries = {}) {
        undo::Manifest manifest{data_ + L"\\", L"2026-01-01 00:00:00", entries, {}};
        WriteBytes(dated_ + L"\\manifest.json", undo::ManifestJson(manifest).value_or("?"));
        return dated_;
    }
    const std::wstring dated_ = undan_ + L"\\Rensning_2026-01-01_00-00-00";
    const std::wstring elsewhere_ = root_ / L"Elsewhere";
};

// A place of the set-aside folder, or a folder in it that a restore would
// walk, that is a link leads out of it: nothing is taken through it, however
// many files lie where it leads; a place is said, with status 1, and the rest
// goes back. (Under Wine a Unix link is the only link a test can make; it
// lists as a folder link, as a junction does on Windows.)
TEST_F(HandMadeSetAsideTest, RestoreNeverTakesAnythingThroughALinkInTheSetAsideFolder) {
    WriteBytes(elsewhere_ + L"\\secret.dat", "not the data folder's");
    WriteBytes(elsewhere_ + L"\\inner\\deep.dat", "nor this");
    const std::string refused = "Vägrades           " + Utf8(undan_);
    struct Case {
        const wchar_t* link;  // below the set-aside folder, to elsewhere_
        const wchar_t* back;  // in the other place: it goes back
        std::string says;
    } const cases[] = {
        {L"Datamapp", L"BACKUP\\gone.jpg",
         "\\Datamapp: är en länk och ingen mapp; ingenting flyttades därifrån\n"},
        {L"BACKUP", L"Datamapp\\gone.jpg",
         "\\BACKUP: är en länk och ingen mapp; ingenting flyttades därifrån\n"},
        // A folder moved in part, whose old place is there: a merge would
        // walk it.
        {L"Datamapp\\old", L"BACKUP\\gone.jpg", "Finns redan        " + Utf8(Data(L"old"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.link));
        testsupport::RemoveTree(undan_);
        WriteBytes(dated_ + L"\\" + c.back, "back");
        const std::wstring back =
            Data(std::wstring(c.back).starts_with(L"BACKUP") ? L"BACKUP\\gone.jpg" : L"gone.jpg");
        Manifest(
            {{Data(L"old"), L"Datamapp\\old", undo::EntryKind::Folder, 5, L"undermapp", true}});
        const std::wstring link = dated_ + L"\\" + c.link;
        testsupport::MakeFolders(link.substr(0, link.rfind(L'\\')));
        ASSERT_TRUE(testsupport::MakeFolderLink(elsewhere_, link));
        const auto outside = Contents(elsewhere_);
        const auto data = Contents(data_);

        const Result restore = RunConsole({L"--restore", dated_, L"--yes"});
        EXPECT_EQ(restore.exitCode, 1) << restore.out << restore.err;
        ExpectContains(restore.out, {c.says.c_str()});
        if (c.says.starts_with("\\")) {
            ExpectContains(restore.out, {(refused + "\\Rensning_").c_str()});
        }
        EXPECT_EQ(Contents(elsewhere_), outside);
        for (const char* name : {"secret.dat", "deep.dat", "inner"}) {
            EXPECT_EQ(restore.out.find(name), std::string::npos) << restore.out;
        }
        EXPECT_TRUE(testsupport::Exists(link)) << "the set-aside folder stays, with its link";
        EXPECT_TRUE(testsupport::Exists(dated_ + L"\\manifest.json"));
        EXPECT_EQ(testsupport::ReadAllBytes(back), "back") << restore.out;
        ASSERT_TRUE(DeleteFileW(back.c_str()));
        EXPECT_EQ(Contents(data_), data) << "nothing came from where a link leads";
    }
}

// An entry gone from the set-aside folder whose old place holds what the
// manifest records (its kind and size) was put back already, by hand here;
// one whose old place holds something else, or nothing, is missing.
TEST_F(MoveToTest, AnEntryPutBackAlreadyCountsAsBackNotAsMissing) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    auto putBack = [&](const wchar_t* place, const wchar_t* old) {
        ASSERT_TRUE(MoveFileW((dated + L"\\" + place).c_str(), Data(old).c_str()));
    };
    putBack(L"Datamapp\\photo.jpg", L"photo.jpg");        // a file of the recorded size
    putBack(L"Datamapp\\old", L"old");                    // a folder holding the recorded bytes
    putBack(L"BACKUP\\stale.jpg", L"BACKUP\\stale.jpg");  // in BACKUP
    ASSERT_TRUE(DeleteFileW((dated + L"\\Datamapp\\MWN.POS").c_str()));
    WriteBytes(Data(L"MWN.POS"), "other size");
    ASSERT_TRUE(DeleteFileW((dated + L"\\Datamapp\\C7654321.DBF").c_str()));
    testsupport::MakeFolders(Data(L"C7654321.DBF"));  // a folder where a file was
    ASSERT_TRUE(DeleteFileW((dated + L"\\Datamapp\\01111111.DAT").c_str()));  // nothing there

    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 1) << restore.out << restore.err;
    for (const wchar_t* back : {L"photo.jpg", L"old", L"BACKUP\\stale.jpg"}) {
        ExpectContains(restore.out, {("Redan tillbaka     " + Utf8(Data(back)) + "\n").c_str()});
    }
    for (const wchar_t* missing : {L"MWN.POS", L"C7654321.DBF", L"01111111.DAT"}) {
        ExpectContains(restore.out,
                       {("Saknas             " + Utf8(Data(missing)) + ": finns inte i ").c_str()});
    }
    ExpectContains(restore.out, {"Återställdes       ", "\nRedan tillbaka: 2 filer och 1 mapp\n",
                                 "Kvar i mappen: ingenting\nSaknas: 3 filer\n"});
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"MWN.POS")), "other size");

    const Result logs = RunConsole({L"--logs"});
    ExpectContains(logs.out, {", 3 redan tillbaka, 3 saknas\n"});
}

// A mistyped --move-to folder is not made before the answer is yes, and a
// clean that moved nothing leaves none of what it made.
TEST_F(MoveToTest, AMoveToFolderIsMadeOnlyAfterYesAndGoesWhenNothingMoved) {
    const std::wstring typo = root_ / L"Unadn\\Rensningar";
    const Result nothing = RunConsole({L"--clean", L"--yes", L"--move-to", typo});
    EXPECT_EQ(nothing.exitCode, 0) << nothing.err;
    ExpectContains(nothing.out, {"Ingenting flyttades.\n"});
    EXPECT_FALSE(testsupport::Exists(root_ / L"Unadn"));

    MixedTree();
    const Result no = RunConsole({L"--clean", L"--move-to", typo}, "nej\n");
    EXPECT_EQ(no.exitCode, 3);
    ExpectContains(no.err, {("Flyttas till: " + Utf8(typo) + "\\Rensning_").c_str()});
    EXPECT_FALSE(testsupport::Exists(root_ / L"Unadn"));

    const Result yes = RunConsole({L"--clean", L"--move-to", typo}, "ja\n");
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_EQ(TreeListing(typo).front().rfind(L"Rensning_", 0), 0u);
}

}  // namespace
