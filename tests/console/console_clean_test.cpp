// The clean and what it holds to: the confirmation, links, failures, the
// lock, Orvanta running, and the folders it keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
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
#include "tests/support/register_image.h"
#include "tests/support/set_aside_fixtures.h"
#include "tests/support/wait.h"

namespace {

using namespace consoletest;
using nlohmann::json;
using testsupport::TreeListing;
using testsupport::Utf8;
using testsupport::WriteBytes;

TEST_F(ConsoleTest, CleanDeletesWhatThePreviewListed) {
    // Trees without failures: the paths the run deleted are exactly the
    // paths the preview listed, in both walks and for whole subfolders.
    MixedTree();
    WriteBytes(Data(L"deep\\er\\and\\deeper\\f.DAT"), "x");
    testsupport::WriteBytesExact(data_, L"ORVW.AVS.", "junk");
    // Backup is BACKUP to the file system, so it stays (only a Unix-side
    // folder can stand beside BACKUP; the second walk takes BACKUP).
    ASSERT_TRUE(testsupport::MakeFolderUnix(Data(L"Backup")));
    WriteBytes(Data(L"Backup\\C1234567.DBF"), "x");

    const Result preview = RunConsole({L"--json"});
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    const Result clean = RunConsole({L"--json", L"--clean", L"--yes"});
    ASSERT_EQ(clean.exitCode, 0) << clean.err;

    const json listed = json::parse(preview.out);
    const json done = json::parse(clean.out);
    EXPECT_EQ(Paths(listed, "action", "delete"), Paths(done, "outcome", "deleted"));
    EXPECT_EQ(Paths(listed, "action", "delete").size(), 10u);
    EXPECT_EQ(done["filesDeleted"], listed["totals"]["files"]);
    EXPECT_EQ(done["foldersDeleted"], listed["totals"]["folders"]);
    EXPECT_EQ(TreeListing(data_),
              (std::vector<std::wstring>{L"51234567.DAT", L"BACKUP\\", L"BACKUP\\BACKUP\\",
                                         L"BACKUP\\BACKUP\\x.jpg", L"BACKUP\\ORVW.AVS", L"Backup\\",
                                         L"Backup\\C1234567.DBF", L"C1234567.DBF", L"Kontakt.DBF",
                                         L"ORVW.AVS", L"notes.txt"}));
}

// A clean removes only what its preview listed as going, and only what the
// rules still let go with the register read again: Orvanta may add an account,
// or a file may come, while the technician reads the preview.
TEST_F(ConsoleTest, ACleanRemovesOnlyWhatItsPreviewListedAndTheRegisterStillLetsGo) {
    WriteBytes(Data(L"photo.jpg"), "12345");
    WriteBytes(Data(L"C7654321.DBF"), "12345");
    // While the question is open, after the preview.
    const Result result =
        RunConsole({L"--clean"}, "ja\n", L"ORVCleanC.exe", Streams::TwoFiles, [&] {
            WriteBytes(Data(L"ORVW.AVS"), testsupport::RegisterImage({{"0123-4567", "9999999"},
                                                                      {"07654321", "00000000"}}));
            WriteBytes(Data(L"late.jpg"), "came after the preview");
        });
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(TreeListing(data_),
              (std::vector<std::wstring>{L"C7654321.DBF", L"ORVW.AVS", L"late.jpg"}));
    ExpectContains(result.out, {"Raderades           photo.jpg (",
                                "late.jpg (22 byte): tillkom efter förhandsvisningen"});
}

// The technician says yes to what the preview showed, so that is what goes:
// a file by identity, size and time of writing, a subfolder by identity and
// by everything it held. What another program changed while the question was
// open stays, and says so.
TEST_F(ConsoleTest, ACleanDeletesOnlyWhatThePreviewShowed) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        const wchar_t* stays;  // null: everything previewed goes
    } const cases[] = {
        {"nothing changed", [] {}, nullptr},
        {"a small file replaced by a large one",
         [&] {
             ASSERT_TRUE(DeleteFileW(Data(L"photo.jpg").c_str()));
             WriteBytes(Data(L"photo.jpg"), std::string(5000, 'x'));
         },
         L"photo.jpg"},
        {"a file replaced by another of the same size",
         [&] {
             ASSERT_TRUE(DeleteFileW(Data(L"photo.jpg").c_str()));
             WriteBytes(Data(L"photo.jpg"), "abcde");
         },
         L"photo.jpg"},
        {"a file replaced by another of the same size and time of writing",
         [&] {
             // Made beside it first, so that it cannot take the old one's index.
             WriteBytes(Data(L"other.tmp"), "abcde");
             platform::UniqueFile old(CreateFileW(Data(L"photo.jpg").c_str(), GENERIC_READ,
                                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                                  nullptr));
             FILETIME written{};
             ASSERT_TRUE(GetFileTime(old.Get(), nullptr, nullptr, &written));
             old.Reset();
             {
                 platform::UniqueFile other(CreateFileW(Data(L"other.tmp").c_str(),
                                                        FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                                        OPEN_EXISTING, 0, nullptr));
                 ASSERT_TRUE(SetFileTime(other.Get(), nullptr, nullptr, &written));
             }
             ASSERT_TRUE(DeleteFileW(Data(L"photo.jpg").c_str()));
             ASSERT_TRUE(MoveFileW(Data(L"other.tmp").c_str(), Data(L"photo.jpg").c_str()));
         },
         L"photo.jpg"},
        {"a file put into a folder previewed as empty",
         [&] { WriteBytes(Data(L"tom\\faktura.pdf"), "new"); }, L"tom\\"},
        {"a file in a subfolder written to",
         [&] {
             Sleep(20);  // a later time of writing, whatever the clock's grain
             platform::UniqueFile file(CreateFileW(Data(L"old\\a\\b.dat").c_str(), GENERIC_WRITE, 0,
                                                   nullptr, OPEN_EXISTING, 0, nullptr));
             DWORD written = 0;
             ASSERT_TRUE(WriteFile(file.Get(), "ABCDE", 5, &written, nullptr));
         },
         L"old\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RemoveTree(Data(L"old"));
        testsupport::RemoveTree(Data(L"tom"));
        WriteBytes(Data(L"photo.jpg"), "12345");
        WriteBytes(Data(L"old\\a\\b.dat"), "12345");
        testsupport::MakeFolders(Data(L"tom"));
        const Result result =
            RunConsole({L"--clean"}, "ja\n", L"ORVCleanC.exe", Streams::TwoFiles, c.meanwhile);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::set<std::wstring> left;
        for (const std::wstring& entry : TreeListing(data_)) {
            const std::size_t slash = entry.find(L'\\');
            if (slash == std::wstring::npos || slash + 1 == entry.size()) {
                left.insert(entry);  // the top-level entries
            }
        }
        left.erase(L"ORVW.AVS");
        EXPECT_EQ(left,
                  c.stays == nullptr ? std::set<std::wstring>{} : std::set<std::wstring>{c.stays});
        if (c.stays != nullptr) {
            ExpectContains(result.out, {"ändrades efter förhandsvisningen"});
        }
    }
}

TEST_F(ConsoleTest, AFolderLinkIsListedAndTriedAsALinkOnly) {
    WriteBytes(root_ / L"outside\\canary.jpg", "alive");
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"outside", Data(L"link")));
    const json listed = json::parse(RunConsole({L"--json"}).out);
    const json done = json::parse(RunConsole({L"--json", L"--clean", L"--yes"}).out);
    ASSERT_EQ(listed["entries"].size(), 1u);
    EXPECT_EQ(listed["entries"][0]["type"], "link");
    EXPECT_EQ(listed["entries"][0]["rule"], "folder-link");
    // The run tried exactly what the preview listed. Wine cannot remove a link
    // to a non-empty folder, so here the attempt fails; the link's own removal
    // is not shown here, only that what it points to is never touched.
    std::set<std::string> attempted = Paths(done, "outcome", "deleted");
    for (const std::string& path : Paths(done, "outcome", "failed")) attempted.insert(path);
    EXPECT_EQ(attempted, Paths(listed, "action", "delete"));
    EXPECT_EQ(testsupport::ReadAllBytes(root_ / L"outside\\canary.jpg"), "alive");
}

TEST_F(ConsoleTest, CleanReportsEachDeletionAndEachFailure) {
    WriteBytes(Data(L"a.jpg"), "x");
    WriteBytes(Data(L"held.jpg"), "x");
    testsupport::HeldOpenFile held(Data(L"held.jpg"));
    ASSERT_TRUE(held.Holding());
    const Result result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out,
                   {"Raderades           a.jpg (1 byte): filändelsen används inte av Orvanta 8\n",
                    "Kunde inte raderas  held.jpg (1 byte): filändelsen används inte av Orvanta 8; "
                    "används av ett annat program (fel 32)\n",
                    "\nRaderade filer:     1\n"
                    "Raderade mappar:    0\n"
                    "Sammanlagt:         1 byte\n"
                    "Kunde inte raderas: 1 fil\n"});
}

TEST_F(ConsoleTest, CleanShowsTheFolderAndWhatWillGoThenAsks) {
    // Standard output is a file here, so the question goes to the error
    // stream, which names the folder too; the report stays on standard output.
    const std::string plan =
        "Datamapp: " + Utf8(data_) +
        "\\\n"
        "\n"
        "Att radera: 1 fil och 1 mapp (som innehåller 1 fil)\n"
        "Sammanlagt: 6 byte\n"
        "\n"
        "Innan du rensar din Datamapp bör du skapa en säkerhetskopia i Orvanta.\n"
        "Vill du fortsätta? (ja/nej): ";
    struct Case {
        std::string input;
        int exitCode;
        bool deleted;
    } cases[] = {{"nej\n", 3, false},
                 {"", 3, false},
                 {"j a\n", 3, false},
                 {"ja\r\n", 0, true},
                 {"JA\n", 0, true}};
    for (const Case& c : cases) {
        WriteBytes(Data(L"photo.jpg"), "x");
        WriteBytes(Data(L"old\\a.dat"), "12345");
        const Result result = RunConsole({L"--clean"}, c.input);
        const std::string label = testing::PrintToString(c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << label;
        EXPECT_EQ(!testsupport::Exists(Data(L"photo.jpg")), c.deleted) << label;
        EXPECT_EQ(result.err, c.deleted ? plan : plan + "Avbrutet: ingenting raderades.\n")
            << label;
        EXPECT_EQ(result.out.find("Raderades  ") != std::string::npos, c.deleted) << label;
        EXPECT_EQ(result.out.find("Vill du"), std::string::npos) << label;
        // The report read alone says what would go and whether it went.
        ExpectContains(result.out, {"\nAtt radera: 1 fil och 1 mapp (som innehåller 1 fil)\n"
                                    "Sammanlagt: 6 byte\n"});
        EXPECT_EQ(result.out.ends_with("Sammanlagt: 6 byte\n\nAvbrutet: ingenting raderades.\n"),
                  !c.deleted)
            << label << "\n"
            << result.out;
    }
    // With --json the document on standard output stays whole.
    WriteBytes(Data(L"photo.jpg"), "x");
    WriteBytes(Data(L"old\\a.dat"), "12345");
    const Result result = RunConsole({L"--clean", L"--json"}, "ja\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err.substr(0, plan.size()), plan);
    ExpectContains(result.err.substr(plan.size()), {"Loggen över rensningen: "});
    EXPECT_EQ(json::parse(result.out)["foldersDeleted"], 1);
}

// A clean asks only when there is something to delete. Answered no, it
// changes nothing, and with --json still writes its document, which says so
// and lists what would have gone.
TEST_F(ConsoleTest, ACleanAsksOnlyWhenThereIsSomethingToDeleteAndAlwaysReports) {
    struct Case {
        bool somethingToGo;
        bool json;
        const char* input;
        int exitCode;
        bool asked;
    } cases[] = {
        {false, false, "", 0, false},    {false, true, "", 0, false},
        {true, false, "nej\n", 3, true}, {true, true, "nej\n", 3, true},
        {true, true, "", 3, true},       {true, true, "ja\n", 0, true},
    };
    for (const Case& c : cases) {
        if (c.somethingToGo) WriteBytes(Data(L"photo.jpg"), "x");
        WriteBytes(Data(L"Kontakt.DBF"), "kept");
        std::vector<std::wstring> arguments{L"--clean"};
        if (c.json) arguments.push_back(L"--json");
        const Result result = RunConsole(arguments, c.input);
        const std::string label = std::to_string(c.somethingToGo) + std::to_string(c.json) + " " +
                                  testing::PrintToString(std::string(c.input));
        EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.err;
        EXPECT_EQ(result.err.find("Vill du fortsätta?") != std::string::npos, c.asked) << label;
        EXPECT_EQ(result.err.find("Det finns ingenting att radera, så ingen fråga ställs.\n") !=
                      std::string::npos,
                  !c.somethingToGo)
            << label << "\n"
            << result.err;
        EXPECT_TRUE(testsupport::Exists(Data(L"Kontakt.DBF"))) << label;
        EXPECT_EQ(testsupport::Exists(Data(L"photo.jpg")), c.exitCode == 3) << label;
        if (!c.json) {
            ExpectContains(result.out, {"Datamapp: "});
            continue;
        }
        const json document = json::parse(result.out);
        EXPECT_EQ(document["mode"], "clean") << label;
        EXPECT_EQ(document["cancelled"], c.exitCode == 3) << label;
        EXPECT_EQ(document["exitStatus"], c.exitCode) << label;
        EXPECT_EQ(document["filesDeleted"], c.exitCode == 0 && c.somethingToGo ? 1 : 0) << label;
        EXPECT_EQ(document["totals"]["files"], c.somethingToGo ? 1 : 0) << label;
        EXPECT_EQ(Paths(document, "action", "delete"),
                  c.somethingToGo ? std::set<std::string>{"photo.jpg"} : std::set<std::string>{})
            << label;
        if (c.exitCode == 3) {
            EXPECT_EQ(document["entries"][0]["outcome"], nullptr) << label;
        }
    }
}

// Orvanta's program folder where a setting puts it in the data folder: every
// report names it as kept, also where only what goes is listed, and a clean
// leaves it whole.
TEST_F(ConsoleTest, AProgramFolderInTheDataFolderIsNamedAsKeptAndStays) {
    MixedTree();
    WriteBytes(Data(L"Prog\\ORV.EXE"), "program");
    WriteBytes(root_ / L"Local\\TOLMERA\\ORVANTA\\Program.txt",
               platform::ToAnsiText(Data(L"Prog")) + "\\");
    const Result preview = RunConsole({});
    EXPECT_EQ(preview.exitCode, 0) << preview.err;
    ExpectContains(preview.out, {"Behålls      Prog\\: Orvantas programmapp\n",
                                 "Att radera: 6 filer och 2 mappar (som innehåller 3 filer)\n"});

    const json listed = json::parse(RunConsole({L"--json"}).out);
    json prog;
    for (const json& entry : listed["entries"]) {
        if (entry["path"] == "Prog\\") prog = entry;
    }
    EXPECT_EQ(prog["action"], "keep");
    EXPECT_EQ(prog["type"], "folder");
    EXPECT_EQ(prog["rule"], "program-folder");
    EXPECT_EQ(prog["reason"], "Orvantas programmapp");

    const Result clean = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    ExpectContains(clean.out, {"Behölls             Prog\\: Orvantas programmapp\n"});
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"Prog\\ORV.EXE")), "program");
    const std::wstring logs = root_ / L"Local\\ORVClean\\Loggar";
    const std::vector<std::wstring> written = TreeListing(logs);
    ASSERT_EQ(written.size(), 1u);
    ExpectContains(testsupport::ReadAllBytes(logs + L"\\" + written[0]),
                   {"Behölls: Prog\\ (Orvantas programmapp)\r\n"});
}

// A LOCALAPPDATA in the data folder: the log folder there stays with the
// logs in it, no new log is written there, and the clean says so.
TEST_F(ConsoleTest, ALogThatWouldLandInTheDataFolderIsNotWrittenAndThatIsSaid) {
    MixedTree();
    const std::wstring local = Data(L"Local");
    const std::wstring older = L"ORVClean\\Loggar\\Rensning_2024-01-01_00-00-00.log";
    WriteBytes(local + L"\\" + older, "an older log");
    testsupport::ScopedEnvironmentVariable localAppData(L"LOCALAPPDATA", local.c_str());
    const Result clean = RunConsole({L"--data-folder", data_, L"--clean", L"--yes"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    ExpectContains(clean.out,
                   {"Behölls             Local\\: innehåller mappen med loggarna över rensningar\n",
                    ("Loggen över rensningen skrevs inte: loggmappen " + Utf8(local) +
                     "\\ORVClean\\Loggar ligger i Datamappen")
                        .c_str()});
    EXPECT_EQ(TreeListing(local),
              (std::vector<std::wstring>{L"ORVClean\\", L"ORVClean\\Loggar\\", older}));
}

// One clean of a data folder at a time. While another holds the folder's
// lock (taken here by another spelling of its path: the lock follows the
// folder's identity), a clean says so and touches nothing, with or without
// the question; a lock whose holder ended without letting go is free.
TEST_F(ConsoleTest, ACleanWaitsForNoOtherCleanOfTheSameFolderAndTouchesNothing) {
    MixedTree();
    const auto before = Contents(data_);
    {
        platform::Result<platform::CleaningLock> held =
            platform::TakeCleaningLock(Upper(data_) + L"\\");
        ASSERT_TRUE(held);
        for (const std::vector<std::wstring>& arguments :
             {std::vector<std::wstring>{L"--clean", L"--yes"},
              std::vector<std::wstring>{L"--clean", L"--json", L"--yes"},
              std::vector<std::wstring>{L"--clean"}}) {
            const Result result = RunConsole(arguments, "ja\n");
            EXPECT_EQ(result.exitCode, 4) << arguments.size();
            ExpectContains(result.err, {"En rensning av den här Datamappen pågår redan.",
                                        "Ingenting raderades."});
            if (std::find(arguments.begin(), arguments.end(), L"--json") != arguments.end()) {
                EXPECT_EQ(json::parse(result.out)["error"], "refused-after-answer");
            }
            EXPECT_EQ(Contents(data_), before);
        }
    }
    // Its holder ended and never let go; its name lives on in this process.
    const platform::Result<std::wstring> name = platform::CleaningLockName(data_);
    ASSERT_TRUE(name);
    platform::UniqueKernelHandle abandoned;
    std::thread([&] { abandoned.Reset(CreateMutexW(nullptr, TRUE, name->c_str())); }).join();
    ASSERT_TRUE(abandoned);
    const Result result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(testsupport::Exists(Data(L"MWN.POS")));
    EXPECT_TRUE(testsupport::Exists(Data(L"Kontakt.DBF")));
}

// Not while a program runs from Orvanta's program folder, found by identity
// (Program.txt names it in another case): the clean names the program, asks
// to close it first and touches nothing; without --yes it does not even ask.
TEST_F(ConsoleTest, ACleanDoesNotStartWhileAProgramRunsFromOrvantasProgramFolder) {
    MixedTree();
    WriteBytes(installation_.LocationFile(L"Program.txt"), Utf8(Upper(root_.Path()) + L"\\"));
    WriteBytes(root_ / L"held.bin", "x");
    const auto before = Contents(data_);
    {
        const testsupport::HeldOpenFile orvanta(root_ / L"held.bin", root_.Path());
        ASSERT_TRUE(orvanta.Holding());
        for (const std::vector<std::wstring>& arguments :
             {std::vector<std::wstring>{L"--clean", L"--yes"},
              std::vector<std::wstring>{L"--clean"},
              std::vector<std::wstring>{L"--clean", L"--json"}}) {
            const Result result = RunConsole(arguments, "ja\n");
            EXPECT_EQ(result.exitCode, 4) << arguments.size();
            ExpectContains(result.err, {"Ett program i Orvantas programmapp körs: hold_open.exe.",
                                        "Stäng det först", "Ingenting raderades."});
            if (std::find(arguments.begin(), arguments.end(), L"--json") != arguments.end()) {
                EXPECT_EQ(json::parse(result.out)["error"], "orvanta-running");
            }
            EXPECT_EQ(result.out.find("Vill du fortsätta?"), std::string::npos);
            EXPECT_EQ(Contents(data_), before);
        }
        // A preview changes nothing, so it is shown.
        EXPECT_EQ(RunConsole({}).exitCode, 0);
    }
    const Result result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(testsupport::Exists(Data(L"MWN.POS")));
}

}  // namespace
