// Start-up and the options: usage and the exit statuses, the version, the help, the
// location files, relative folders and the folders never cleaned.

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
#include "version.h"

// GCC 12 for x86-64 sees an overlap that cannot happen in std::string::insert
// once it is inlined here, a known false warning; no fault of these cases.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

using namespace consoletest;
using nlohmann::json;
using testsupport::TempFolder;
using testsupport::TreeListing;
using testsupport::Utf8;
using testsupport::WriteBytes;

// A command line that is not understood ends with status 2, a data folder
// or register not found with 5: a script tells the two apart.
TEST_F(ConsoleTest, BadUsageAndFailedStartUpEndWithTheirOwnStatus) {
    WriteBytes(Data(L"photo.jpg"), "x");
    WriteBytes(root_ / L"Local\\ORVClean\\Loggar\\Rensning_2026-01-02_03-04-05.log", "log");
    const std::wstring setAside = root_ / L"Undan\\Rensning_2026-01-02_03-04-05";
    WriteBytes(setAside + L"\\manifest.json", "{}");
    WriteBytes(root_ / L"a file", "x");
    const std::string help = "\nSkriv ORVCleanC --help för hjälp.\n";
    struct Case {
        std::vector<std::wstring> arguments;
        std::string message;  // the whole error stream
        int status = 2;
    } cases[] = {
        {{L"--bogus"}, "Okänt argument: --bogus\nMenade du --logs?" + help},  // two edits
        {{L"--frobnicate"}, "Okänt argument: --frobnicate" + help},
        {{L"--claen", L"--yes"}, "Okänt argument: --claen\nMenade du --clean?" + help},
        {{L"--kelp"}, "Okänt argument: --kelp" + help},  // --keep or --help: no guess
        {{L"--data-folder"}, "--data-folder kräver en sökväg till en mapp." + help},
        {{L"--yes"},
         "--yes svarar ja på frågan före en rensning eller återställning, så det gäller bara "
         "tillsammans med --clean eller --restore." +
             help},
        {{L"--logs", L"--clean"},
         "--logs visar bara loggarna över tidigare rensningar och rensar inte, så det går inte "
         "att kombinera med --clean." +
             help},
        {{L"--clean", L"--yes", L"--logs"},
         "--logs visar bara loggarna över tidigare rensningar och rensar inte, så det går inte "
         "att kombinera med --clean." +
             help},
        {{L"--logs", L"--json"},
         "--logs visar loggarna som text; --json gäller bara förhandsvisningen och rensningen." +
             help},
        {{L"--restore", setAside, L"--clean", L"--yes"},
         "--restore lägger tillbaka det som en rensning flyttade undan, så det går inte att "
         "kombinera med --clean, som rensar." +
             help},
        {{L"--move-to", root_ / L"Undan"},
         "--move-to flyttar undan det som en rensning tar bort, så det gäller bara tillsammans "
         "med --clean." +
             help},
        {{L"--move-to", root_ / L"Undan", L"--yes"},
         "--move-to flyttar undan det som en rensning tar bort, så det gäller bara tillsammans "
         "med --clean." +
             help},
        {{L"--data-folder", root_ / L"Local"},
         "Kontoregistret ORVW.AVS finns inte i Datamappen:\n" + Utf8(root_ / L"Local\\ORVW.AVS") +
             "\nProgrammet avslutas.\n",
         5},
        {{L"--data-folder", root_ / L"Nowhere", L"--clean", L"--yes"},
         "Datamappen finns inte:\n" + Utf8(root_ / L"Nowhere\\") + "\nProgrammet avslutas.\n",
         5},
        {{L"--data-folder", root_ / L"a file", L"--clean", L"--yes"},
         "Datamappen är ingen mapp utan en fil:\n" + Utf8(root_ / L"a file\\") +
             "\nProgrammet avslutas.\n",
         5},
    };
    const auto before = Contents(root_.Path());
    for (const Case& c : cases) {
        // The reading of the options runs in this process; a refusal of an
        // option and one of a start-up step also as ORVCleanC itself, for
        // the exit status and the streams a real process gives.
        const bool asProgram = &c == &cases[0] || &c == &cases[std::size(cases) - 2];
        const Result result =
            asProgram ? RunConsole(c.arguments, "ja\n") : RunInProcess(c.arguments);
        const std::string label = testing::PrintToString(c.arguments);
        EXPECT_EQ(result.exitCode, c.status) << label;
        EXPECT_EQ(result.err, c.message) << label;
        EXPECT_TRUE(result.out.empty()) << label << "\n" << result.out;
        EXPECT_EQ(Contents(root_.Path()), before) << label;
    }
}

// --version says which program and version this is, whatever else is given;
// a long option is read in any case, as Windows' own programs read theirs.
TEST_F(ConsoleTest, VersionAndOptionsInAnyCase) {
    WriteBytes(Data(L"photo.jpg"), "x");
    for (const std::vector<std::wstring>& arguments :
         {std::vector<std::wstring>{L"--version"}, {L"--Version", L"--clean", L"--logs"}}) {
        const Result result = RunConsole(arguments, "ja\n");
        const std::string label = testing::PrintToString(arguments);
        EXPECT_EQ(result.exitCode, 0) << label;
        EXPECT_EQ(result.out, "ORVCleanC " ORV_VERSION_TEXT "\n") << label;
        EXPECT_EQ(result.err, "") << label;
    }
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
    ExpectContains(RunConsole({L"--help"}).out, {"\n  --version "});

    const Result clean = RunConsole({L"--CLEAN", L"--Yes", L"--Data-Folder", data_});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_FALSE(testsupport::Exists(Data(L"photo.jpg")));
}

// -? as /?, and a folder after "=", as a .bat file may write it with its
// closing backslash and quote; a slip in that form is named back in it.
TEST_F(ConsoleTest, OptionsAsPeopleTypeThem) {
    const std::string help = RunConsole({L"--help"}).out;
    for (const wchar_t* line : {L"-?", L"/?"}) {
        const Result result = RunConsoleLine(line);
        EXPECT_EQ(result.exitCode, 0) << Utf8(line);
        EXPECT_EQ(result.out, help) << Utf8(line);
    }
    WriteBytes(Data(L"photo.jpg"), "x");
    const Result slip = RunConsoleLine(L"--data-fodler=\"" + data_ + L"\\\" --clean --yes");
    EXPECT_EQ(slip.exitCode, 2);
    ExpectContains(slip.err, {("\nMenade du --data-folder=" + Utf8(data_) + "?\n").c_str()});
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
    const Result clean = RunConsoleLine(L"--data-folder=\"" + data_ + L"\\\" --clean --yes");
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    ExpectContains(clean.out, {("Datamapp: " + Utf8(data_) + "\\\n").c_str()});
    EXPECT_FALSE(testsupport::Exists(Data(L"photo.jpg")));
}

TEST_F(ConsoleTest, StartUpFailuresNameTheFileThatWasRead) {
    WriteBytes(Data(L"photo.jpg"), "x");
    const std::string hint =
        "Datamappen kan också anges direkt, även på en dator där Orvanta inte är\n"
        "installerat: ORVCleanC --data-folder \"SÖKVÄG TILL DATAMAPPEN\"\n"
        "Programmet avslutas.\n";
    const std::string notInstalled = "Orvanta 8 är ej installerat eller ej installerat korrekt!\n";

    // The register's own trouble, as the window says it, then where the
    // data folder's path came from.
    const std::string registerPath = Utf8(Data(L"ORVW.AVS"));
    const std::string source = "Sökvägen till Datamappen kommer från filen " +
                               Utf8(installation_.LocationFile(L"Data.txt")) +
                               ".\nProgrammet avslutas.\n";
    WriteBytes(Data(L"ORVW.AVS"), std::string(10, 'x'));
    Result result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              "Kontoregistret ORVW.AVS är för kort för att vara ett kontoregister "
              "(10 byte):\n" +
                  registerPath + "\n" + source);
    {
        testsupport::HeldOpenFile held(Data(L"ORVW.AVS"));
        ASSERT_TRUE(held.Holding());
        result = RunConsole({L"--clean", L"--yes"});
        EXPECT_EQ(result.exitCode, 5);
        EXPECT_EQ(result.err,
                  "Kontoregistret ORVW.AVS kunde inte läsas, eftersom ett annat program har det "
                  "öppet (till exempel Orvanta medan det gör en säkerhetskopia):\n" +
                      registerPath +
                      "\nVänta tills Orvanta är klart, eller stäng Orvanta, och starta sedan "
                      "programmet igen.\n" +
                      source);
    }
    ASSERT_TRUE(DeleteFileW(Data(L"ORVW.AVS").c_str()));
    result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              "Kontoregistret ORVW.AVS finns inte i Datamappen:\n" + registerPath + "\n" + source);

    // The location file that stopped the start-up, and why.
    const std::string version = "Filen " + Utf8(installation_.LocationFile(L"Version.txt"));
    WriteBytes(installation_.LocationFile(L"Version.txt"), "ORVANTA  7.2");
    result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err,
              notInstalled + version + " anger en annan version än Orvanta 8.\n" + hint);
    {
        testsupport::HeldOpenFile held(installation_.LocationFile(L"Version.txt"));
        ASSERT_TRUE(held.Holding());
        result = RunConsole({L"--clean", L"--yes"});
        EXPECT_EQ(result.exitCode, 5);
        EXPECT_EQ(result.err, notInstalled + version +
                                  " kunde inte läsas: används av ett annat program (fel 32).\n" +
                                  hint);
    }
    ASSERT_TRUE(DeleteFileW(installation_.LocationFile(L"Version.txt").c_str()));
    result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.err, notInstalled + version + " finns inte.\n" + hint);
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
}

TEST_F(ConsoleTest, DataFolderOnTheCommandLine) {
    // Another folder than the located one, named with letters outside the
    // ANSI code page and without its closing backslash.
    const std::wstring other = root_ / L"Annan \u03a9\u65e5";
    WriteBytes(other + L"\\ORVW.AVS", testsupport::RegisterImage({}));
    WriteBytes(other + L"\\C1234567.DBF", "x");
    WriteBytes(Data(L"photo.jpg"), "x");
    const Result result = RunConsole({L"--data-folder", other, L"--clean", L"--yes", L"--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(json::parse(result.out)["dataFolder"], Utf8(other + L"\\"));
    EXPECT_FALSE(
        testsupport::Exists(other + L"\\C1234567.DBF"));  // an empty register keeps no account
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
}

TEST_F(ConsoleTest, QuotedDataFolderWithClosingBackslashOnARealCommandLine) {
    // Written as a .bat file or PowerShell's completion writes it: the
    // backslash before the closing quote makes Windows keep the quote and
    // run on to the end of the line in one argument.
    const std::wstring other = root_ / L"Bj\u00e4sta \u00c5keri AB\\Orvanta Data";
    WriteBytes(other + L"\\ORVW.AVS", testsupport::RegisterImage({}));
    const std::wstring quoted = L" --data-folder \"" + other + L"\\\"";
    struct Case {
        std::wstring line;
        int exitCode;
        bool deleted;
    } cases[] = {
        {quoted + L" --clean --yes --json", 0, true},  // switches swallowed behind the quote
        {L" --json" + quoted, 0, false},               // the folder at the end of the line
        {L" --clean --json --yes" + quoted, 0, true},
        {quoted + L" --clean", 3, false},  // --clean recovered: it asks, and no answer is a no
    };
    for (const Case& c : cases) {
        WriteBytes(other + L"\\photo.jpg", "x");
        const Result result = RunConsoleLine(c.line);
        const std::string label = Utf8(c.line);
        EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.err;
        EXPECT_EQ(!testsupport::Exists(other + L"\\photo.jpg"), c.deleted) << label;
        if (c.exitCode == 0) {
            EXPECT_EQ(json::parse(result.out)["dataFolder"], Utf8(other + L"\\")) << label;
        }
    }
}

TEST_F(ConsoleTest, HelpExplainsInSwedish) {
    const Result result = RunConsole({L"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* text : {"Användning: ORVCleanC", "--data-folder SÖKVÄG", "--keep", "--clean",
                             "--yes", "--json", "--move-to MAPP", "--restore MAPP",
                             "Slutstatus (ERRORLEVEL; i JSON-dokumentet fältet "
                             "exitStatus):\n  0  ",
                             "ORVCleanC > rapport.txt", "BOM", "Get-Content rapport.txt",
                             "chcp 65001", "Get-Content -Encoding UTF8"}) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
    // Each status the program ends with has its own line, saying what it means.
    struct Status {
        int status;
        const char* means;
    } const statuses[] = {
        {console::kStatusDone, "allt som skulle raderas raderades"},
        {console::kStatusNotAllDone, "något som skulle raderas kunde inte raderas"},
        {console::kStatusWrongCommandLine, "felaktiga argument"},
        {console::kStatusAnsweredNo, "du svarade inte ja på frågan"},
        {console::kStatusRefused, "vägrades innan något gjordes: Orvanta körs"},
        {console::kStatusNotFound, "hittades inte: Orvanta 8, Datamappen eller kontoregistret"},
    };
    for (const Status& s : statuses) {
        const std::string line = "\n  " + std::to_string(s.status) + "  " + s.means;
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
    }
}

// A relative --data-folder and --move-to are made full once, against the
// directory the program was started in: the question and the report name
// the folder the entries go to. Taken again after the preview had made the
// data folder current, --move-to led into the data folder itself.
TEST_F(MoveToTest, RelativeFoldersAreMadeFullOnceAtStartUp) {
    MixedTree();
    const std::wstring here = root_ / L"Here";
    testsupport::MakeFolders(here);
    undan_ = here + L"\\Undan";
    const std::wstring oldCurrent = platform::CurrentFolder().Value();
    ASSERT_TRUE(platform::SetCurrentFolder(here));  // the program starts here
    const Result result =
        RunConsole({L"--clean", L"--yes", L"--data-folder", L"..\\Data", L"--move-to", L"Undan"});
    EXPECT_TRUE(platform::SetCurrentFolder(oldCurrent));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string moved = "Flyttat till: " + Utf8(undan_ + L"\\Rensning_");
    ExpectContains(result.out, {moved.c_str()});
    EXPECT_FALSE(DatedFolder().empty());
    EXPECT_FALSE(testsupport::Exists(Data(L"Undan")));
    EXPECT_TRUE(testsupport::Exists(Data(L"Kontakt.DBF")));
    EXPECT_FALSE(testsupport::Exists(Data(L"MWN.POS")));
}

// A relative --restore is made full once, against the directory the program
// was started in, as the question and the restore name it: the set-aside
// folder is found there, and what it holds goes back to the data folder.
TEST_F(MoveToTest, ARelativeRestoreFolderIsMadeFullOnceAtStartUp) {
    MixedTree();
    const auto before = Contents(data_);
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    ASSERT_FALSE(dated.empty());
    ASSERT_FALSE(testsupport::Exists(Data(L"MWN.POS")));
    const std::wstring name = dated.substr(dated.find_last_of(L'\\') + 1);
    const std::wstring oldCurrent = platform::CurrentFolder().Value();
    ASSERT_TRUE(platform::SetCurrentFolder(undan_));  // the program starts here
    const Result result = RunConsole({L"--restore", name, L"--yes"});
    EXPECT_TRUE(platform::SetCurrentFolder(oldCurrent));
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::string from = "Återställs från: " + Utf8(dated) + "\n";
    ExpectContains(result.out, {from.c_str(), "Återställdes", "Kvar i mappen: ingenting\n"});
    EXPECT_EQ(Contents(data_), before);
    EXPECT_FALSE(testsupport::Exists(dated));
}

// An earlier set-aside folder is never a data folder, nor a folder in one:
// a cleaning there would delete what a restore puts back.
TEST_F(MoveToTest, ASetAsideFolderIsNeverADataFolder) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    ASSERT_FALSE(dated.empty());
    WriteBytes(dated + L"\\Datamapp\\ORVW.AVS",
               testsupport::RegisterImage({{"01234567", "09999999"}}));
    const auto before = Contents(dated);
    const Result result =
        RunConsole({L"--clean", L"--yes", L"--data-folder", dated + L"\\Datamapp"});
    EXPECT_EQ(result.exitCode, 4) << result.err;
    const std::string sentence = "Datamappen " + Utf8(dated) +
                                 "\\Datamapp\\ rensas aldrig, eftersom den är en mapp som "
                                 "rensningen flyttar filer till, eller en mapp i en sådan (" +
                                 Utf8(dated) + ")";
    ExpectContains(result.err, {sentence.c_str()});
    EXPECT_EQ(Contents(dated), before);
}

// A data folder that is never cleaned: status 4 and the sentence, nothing
// touched, before any preview.
TEST_F(ConsoleTest, AFolderNeverCleanedIsRefusedAtStartUp) {
    const std::wstring logs = root_ / L"Local\\ORVClean\\Loggar";
    WriteBytes(logs + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    WriteBytes(logs + L"\\ORVCleanC_2024-05-01_10-00-00.log", "a log");
    const std::wstring location = root_ / L"Local\\TOLMERA\\ORVANTA";
    WriteBytes(location + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    struct Case {
        std::vector<std::wstring> arguments;
        std::wstring folder;  // the data folder, as the sentence names it
        const char* what;
    } cases[] = {
        {{L"--clean", L"--yes", L"--data-folder", logs},
         logs + L"\\",
         "mappen för rensningarnas loggar"},
        {{L"--clean", L"--yes", L"--data-folder", location},
         location + L"\\",
         "Orvantas mapp för inställningsfilerna"},

    };
    for (const Case& c : cases) {
        const auto before = Contents(root_.Path());
        const Result result = RunConsole(c.arguments);
        EXPECT_EQ(result.exitCode, 4) << result.err;
        const std::string sentence =
            "Datamappen " + Utf8(c.folder) + " rensas aldrig, eftersom den är ";
        ExpectContains(result.err, {sentence.c_str(), c.what, "Ingenting har raderats."});
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Contents(root_.Path()), before);
    }
}

// The system's own folders, found through the known-folder API: folders of
// the test's own stand beside the real ones (the seam only adds, so nothing
// here aims at a real one). Each, as exactly itself, is never a data folder,
// never takes what a clean sets aside and is never restored from, with
// status 4 and nothing touched; Orvanta's location folder is refused as a
// set-aside folder too. A folder below one of them may be a data folder.
TEST_F(MoveToTest, TheSystemsOwnFoldersAreNeitherADataFolderNorASetAsideFolder) {
    MixedTree();
    const std::wstring users = root_ / L"Users";
    const std::wstring appData = users + L"\\Anna\\AppData";
    const std::wstring programData = root_ / L"ProgramData";
    const std::wstring common = root_ / L"Program Files\\Common Files";
    const std::wstring commonX86 = root_ / L"Program Files (x86)\\Common Files";
    const std::wstring known =
        L"UserProfiles=" + users + L"|Public=" + users + L"\\Public|Profile=" + users +
        L"\\Anna|LocalAppData=" + appData + L"\\Local|LocalAppDataLow=" + appData +
        L"\\LocalLow|RoamingAppData=" + appData + L"\\Roaming|ProgramData=" + programData +
        L"|ProgramFilesCommon=" + common + L"|ProgramFilesCommonX86=" + commonX86;
    testsupport::ScopedEnvironmentVariable seam(L"ORVCLEAN_MORE_KNOWN_FOLDERS", known.c_str());
    const std::wstring location = root_ / L"Local\\TOLMERA\\ORVANTA";
    struct Case {
        std::wstring folder;
        const char* what;  // as the sentences name it
        bool dataFolderToo;
    } const cases[] = {
        {users, "mappen för användarnas egna mappar", true},
        {users + L"\\Bo", "en användares egen mapp, eller en annan mapp direkt i", true},
        {users + L"\\Public", "användarnas gemensamma mapp", true},
        {appData, "användarens mapp AppData", true},
        {appData + L"\\Local", "användarens mapp AppData", true},
        {appData + L"\\LocalLow", "användarens mapp AppData", true},
        {appData + L"\\Roaming", "användarens mapp AppData", true},
        {programData, "mappen ProgramData", true},
        {common, "mappen Common Files", true},
        {commonX86, "mappen Common Files", true},
        {location, "Orvantas mapp för inställningsfilerna", false},
    };
    const std::string manifest = json{
        {"format", 1},
        {"created", "2026-01-01 00:00:00"},
        {"dataFolder", Utf8(data_)},
        {"entries", json::array()}}.dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.folder));
        WriteBytes(c.folder + L"\\ORVW.AVS",
                   testsupport::RegisterImage({{"01234567", "09999999"}}));
        WriteBytes(c.folder + L"\\photo.jpg", "stays");
        WriteBytes(c.folder + L"\\manifest.json", manifest);
        WriteBytes(c.folder + L"\\Datamapp\\extra.jpg", "stays where it is");
        const auto before = Contents(root_.Path());
        const std::string is = std::string(", eftersom den är ") + c.what;
        if (c.dataFolderToo) {
            const Result clean = RunConsole({L"--clean", L"--yes", L"--data-folder", c.folder});
            EXPECT_EQ(clean.exitCode, 4) << clean.err;
            ExpectContains(clean.err,
                           {("Datamappen " + Utf8(c.folder) + "\\ rensas aldrig" + is).c_str()});
        }
        const Result moved = RunConsole({L"--clean", L"--yes", L"--move-to", c.folder});
        EXPECT_EQ(moved.exitCode, 4) << moved.out << moved.err;
        ExpectContains(
            moved.err,
            {("Mappen " + Utf8(c.folder) + " tar aldrig emot det som flyttas undan" + is).c_str()});
        const Result restored = RunConsole({L"--restore", c.folder, L"--yes"});
        EXPECT_EQ(restored.exitCode, 4) << restored.out << restored.err;
        ExpectContains(
            restored.err,
            {("Mappen " + Utf8(c.folder) + " är ingen mapp för undanflyttade filer" + is).c_str(),
             "Ingenting återställdes."});
        EXPECT_EQ(Contents(root_.Path()), before);
        // A folder with a manifest is a set-aside folder, and what lies in it
        // is never a data folder.
        EXPECT_TRUE(DeleteFileW((c.folder + L"\\manifest.json").c_str()));
    }
    // Below one of them: a data folder as any other, and a place to set aside in.
    const std::wstring below = users + L"\\Cleo\\Orvanta";
    WriteBytes(below + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    WriteBytes(below + L"\\photo.jpg", "goes");
    const Result preview = RunConsole({L"--data-folder", below});
    EXPECT_EQ(preview.exitCode, 0) << preview.err;
    ExpectContains(preview.out, {"photo.jpg"});
    const Result moved = RunConsole({L"--clean", L"--yes", L"--move-to", appData + L"\\Undan"});
    EXPECT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_FALSE(testsupport::Exists(Data(L"MWN.POS")));
}

// Reads a file that another process is still writing.
std::string ReadShared(const std::wstring& path) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (file && ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

// While the question waits, the data folder's path comes to lead to
// Orvanta's location folder (the link at that path is put to lead there):
// right after the answer the folder is refused as at start-up, with status 4
// and the same sentence, and nothing in either folder is deleted.
TEST_F(ConsoleTest, AFolderThatBecameOneNeverCleanedIsRefusedAfterTheQuestion) {
    MixedTree();
    const std::wstring real = root_ / L"Real";
    ASSERT_TRUE(MoveFileW(data_.c_str(), real.c_str()));
    if (!testsupport::MakeFolderLink(real, data_)) {
        GTEST_SKIP() << "no folder links here";
    }
    const std::wstring location = root_ / L"Local\\TOLMERA\\ORVANTA";
    WriteBytes(location + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    WriteBytes(location + L"\\MWN.POS", "Orvanta's own, by a name the preview listed");

    TempFolder io;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE answerRead = nullptr;
    HANDLE answerWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&answerRead, &answerWrite, &inherit, 0));
    const platform::UniqueKernelHandle in(answerRead);
    platform::UniqueKernelHandle answer(answerWrite);
    SetHandleInformation(answerWrite, HANDLE_FLAG_INHERIT, 0);
    auto create = [&](const wchar_t* name) {
        return platform::UniqueFile(CreateFileW((io / name).c_str(), GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    platform::UniqueFile out = create(L"out.txt");
    platform::UniqueFile err = create(L"err.txt");
    std::wstring commandLine = L"\"" + testsupport::ExecutableFolder() + L"ORVCleanC.exe\" --clean";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.Get();
    startup.hStdOutput = out.Get();
    startup.hStdError = err.Get();
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info));
    const platform::UniqueKernelHandle process(info.hProcess);
    CloseHandle(info.hThread);
    const bool asked = testsupport::WaitUntil(
        [&] { return ReadShared(io / L"err.txt").find("(ja/nej)") != std::string::npos; }, 30000);
    const bool linked = asked && testsupport::RepointFolderLink(location, data_);
    DWORD written = 0;
    WriteFile(answer.Get(), "ja\r\n", 4, &written, nullptr);
    answer.Reset();
    ASSERT_EQ(WaitForSingleObject(process.Get(), 60000), WAIT_OBJECT_0);
    ASSERT_TRUE(asked) << ReadShared(io / L"err.txt");
    if (!linked) {
        GTEST_SKIP() << "the link could not be put to lead elsewhere";
    }
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    EXPECT_EQ(code, 4u);
    const std::string sentence = "Datamappen " + Utf8(data_) +
                                 "\\ rensas aldrig, eftersom den är Orvantas mapp för "
                                 "inställningsfilerna Version.txt, Data.txt och Program.txt (" +
                                 Utf8(location) + ")";
    ExpectContains(ReadShared(io / L"err.txt"), {sentence.c_str()});
    EXPECT_TRUE(testsupport::Exists(location + L"\\MWN.POS"));
    EXPECT_TRUE(testsupport::Exists(real + L"\\MWN.POS"));
}

// Program.txt naming a folder that does not exist: the preview says so (on
// the error stream under --json, whose document stays whole), and the log of
// a clean too.
TEST_F(ConsoleTest, AProgramFolderThatDoesNotExistIsSaid) {
    MixedTree();
    const std::wstring missing = root_ / L"Orvanta 8\\";
    WriteBytes(root_ / L"Local\\TOLMERA\\ORVANTA\\Program.txt", platform::ToAnsiText(missing));
    const std::string note = "Orvantas programmapp " + Utf8(missing) + ", som filen Program.txt (" +
                             Utf8(root_ / L"Local\\TOLMERA\\ORVANTA\\Program.txt") +
                             ") anger, finns inte, så den skyddas inte.\n";
    const Result preview = RunConsole({});
    EXPECT_EQ(preview.exitCode, 0) << preview.err;
    ExpectContains(preview.out, {note.c_str()});
    const Result listed = RunConsole({L"--json"});
    ExpectContains(listed.err, {note.c_str()});
    EXPECT_TRUE(json::accept(listed.out)) << listed.out;
    const Result clean = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    const std::wstring logs = root_ / L"Local\\ORVClean\\Loggar";
    const std::vector<std::wstring> written = TreeListing(logs);
    ASSERT_EQ(written.size(), 1u);
    std::string logNote = note;
    logNote.insert(logNote.size() - 1, "\r");
    ExpectContains(testsupport::ReadAllBytes(logs + L"\\" + written[0]), {logNote.c_str()});

    testsupport::MakeFolders(missing);
    EXPECT_EQ(RunConsole({}).out.find("programmapp"), std::string::npos);
}

}  // namespace
