// "Starta rensning" in the real program: the warning, the answers, the run
// over the data folder the program found, and the summary it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cleaning_lock.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/ui/window_driver.h"
#include "ui/list_dialog.h"
#include "ui/message_dialog.h"
#include "version.h"

namespace {

using apptest::OrvantaInstallation;
using apptest::RunningProgram;

const std::wstring kWarning =
    L"Innan du rensar din Datamapp bör du skapa en säkerhetskopia i Orvanta.\nVill du fortsätta?";

// The warning's added line for the fixture below: six files at the top
// (five of 8 bytes, one empty) and two folders that hold three files.
const std::wstring kFixtureGoes =
    L"6 filer (40 byte) och 2 mappar (som innehåller 3 filer, 24 byte) raderas. "
    L"Orvantas filer och kontonas filer ligger kvar.";

// What the list shows for the fixture, in the preview's order: name, size
// and the reason in the console's words; under each subfolder the files it
// holds, which go with it; last the totals.
const std::vector<std::vector<std::wstring>> kFixtureList = {
    {L"C7654321.DBF", L"8 byte", L"kontot finns inte i kontoregistret"},
    {L"Gammalt\\", L"16 byte", L"undermapp med 2 filer"},
    {L"    inre\\x.txt", L"8 byte", L"raderas med mappen"},
    {L"    y.DBF", L"8 byte", L"raderas med mappen"},
    {L"locked.jpg", L"8 byte", L"filändelsen används inte av Orvanta 8"},
    {L"MWN.POS", L"8 byte", L"MWN.POS används inte av Orvanta 8"},
    {L"photo.jpg", L"8 byte", L"filändelsen används inte av Orvanta 8"},
    {L"tom.DAT", L"0 byte", L"tom fil"},
    {L"BACKUP\\arkiv\\", L"8 byte", L"undermapp med 1 fil"},
    {L"    z.txt", L"8 byte", L"raderas med mappen"},
    {L"BACKUP\\old.jpg", L"8 byte", L"filändelsen används inte av Orvanta 8"},
    {L"Sammanlagt", L"64 byte",
     L"6 filer (40 byte) och 2 mappar (som innehåller 3 filer, 24 byte)"},
};

// "YYYY-MM-DD hh:mm:ss" now: texts in that form sort as the times they show.
std::wstring NowText() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[20];
    swprintf(text, 20, L"%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond);
    return text;
}

std::wstring Summary(int files, int folders) {
    return L"Din Datamapp har rensats på filer som inte är nödvändiga för Orvanta\n"
           L"Antalet raderade filer: " +
           std::to_wstring(files) + L"\nAntalet raderade mappar: " + std::to_wstring(folders);
}

// What ORVCleanC --logs writes, run with this process's environment (the
// installation's LOCALAPPDATA); its output goes to a file in folder.
std::string LogsListing(const std::wstring& folder) {
    const std::wstring out = folder + L"\\logs.txt";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "(no file for the output)";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = file;
    std::wstring commandLine = L"\"" + testsupport::ExecutableFolder() + L"ORVCleanC.exe\" --logs";
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, nullptr, &startup, &info)) {
        WaitForSingleObject(info.hProcess, 30000);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    CloseHandle(file);
    return testsupport::ReadAllBytes(out);
}

// A data folder with files the rules keep and files and folders they do not,
// in the data folder and in its BACKUP subfolder.
class CleaningCommandTest : public testing::Test {
  protected:
    CleaningCommandTest() {
        installation_.WriteLocationFiles();
        installation_.WriteRegister({{"01234567", "09999999"}});
        for (const wchar_t* kept : {L"Kontakt.DBF", L"notes.txt", L"C1234567.DBF", L"51234567.DAT",
                                    L"BACKUP\\ORVW.AVS", L"BACKUP\\Kontakt.DBF"}) {
            installation_.WriteDataFile(kept, "kept");
        }
        for (const wchar_t* rejected :
             {L"photo.jpg", L"MWN.POS", L"C7654321.DBF", L"locked.jpg", L"BACKUP\\old.jpg",
              L"Gammalt\\y.DBF", L"Gammalt\\inre\\x.txt", L"BACKUP\\arkiv\\z.txt"}) {
            installation_.WriteDataFile(rejected, "rejected");
        }
        installation_.WriteDataFile(L"tom.DAT", "");
        SetFileAttributesW((installation_.DataFolder() + L"locked.jpg").c_str(),
                           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    }

    // The logs the program wrote, under the LOCALAPPDATA it inherited.
    std::vector<std::wstring> Logs() const {
        return testsupport::TreeListing(installation_.Root() + L"\\Local\\ORVClean");
    }

    std::vector<std::wstring> Listing() const {
        return testsupport::TreeListing(
            installation_.DataFolder().substr(0, installation_.DataFolder().size() - 1));
    }

    // Starts the program and clicks "Starta rensning"; the warning box.
    HWND StartCleaning(RunningProgram& program) {
        HWND window = program.WaitForMainWindow();
        if (window == nullptr) {
            return nullptr;
        }
        testdriver::ClickToolbarButton(apptest::ToolbarOf(window), 2);
        return testdriver::WaitForDialog(program.ProcessId());
    }

    // Starts a cleaning, answers Yes, and returns the summary box.
    HWND CleanWithYes(RunningProgram& program) {
        HWND box = StartCleaning(program);
        if (box == nullptr) {
            return nullptr;
        }
        testdriver::ClickButton(box, L"&Yes");
        EXPECT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
        return testdriver::WaitForDialog(program.ProcessId());
    }

    // Presses "Visa lista…" in the warning; the list window, once it shows.
    static HWND OpenList(RunningProgram& program, HWND warning) {
        testdriver::ClickButton(warning, L"Visa lista…");
        return testdriver::WaitFor([&] {
            for (HWND w : testdriver::VisibleWindows(program.ProcessId())) {
                if (w != warning && testdriver::ChildById(w, ui::kListViewId) != nullptr) {
                    return w;
                }
            }
            return HWND{};
        });
    }

    // The clipboard's text once a copy has put some there.
    static std::wstring Copied() {
        std::wstring text;
        testsupport::WaitUntil([&] { return !(text = testdriver::ClipboardText()).empty(); }, 3000);
        return text;
    }

    OrvantaInstallation installation_;
};

TEST_F(CleaningCommandTest, AnythingButYesTouchesNothing) {
    struct Answer {
        const char* name;
        std::function<void(HWND)> give;
    } const answers[] = {
        {"No", [](HWND box) { testdriver::ClickButton(box, L"&No"); }},
        {"Escape", [](HWND box) { testdriver::PressKey(box, VK_ESCAPE); }},
        {"close control", [](HWND box) { testdriver::CloseWithControl(box); }},
    };
    const std::vector<std::wstring> before = Listing();
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        RunningProgram program;
        HWND box = StartCleaning(program);
        ASSERT_NE(box, nullptr);
        testdriver::DialogContent warning = testdriver::ReadDialog(box);
        EXPECT_EQ(warning.title, L"Warning");
        EXPECT_EQ(warning.text, kWarning);
        EXPECT_EQ(warning.buttons, (std::vector<std::wstring>{L"&Yes", L"&No", L"Visa lista…"}));
        testdriver::SaveScreenshot(box, testdriver::ScreenshotFolder() + L"cleaning_warning.bmp");
        answer.give(box);
        ASSERT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
        // No summary follows, and the window goes on.
        EXPECT_EQ(testdriver::WaitForDialog(program.ProcessId(), 1000), nullptr);
        EXPECT_TRUE(program.Running());
        EXPECT_TRUE(program.MainWindowVisible());
        EXPECT_EQ(Listing(), before);
        EXPECT_EQ(GetFileAttributesW((installation_.Root() + L"\\Local\\ORVClean").c_str()),
                  INVALID_FILE_ATTRIBUTES)
            << "no cleaning, no log";
    }
}

// Not while a program runs from Orvanta's program folder (here the
// installation's root, which Program.txt names): the window says which
// program runs and to close it first, in an error box, and touches nothing.
// Running before the click, it is told instead of the warning; started while
// the warning is shown, it is told after the Yes.
TEST_F(CleaningCommandTest, NoCleaningWhileAProgramRunsFromOrvantasProgramFolder) {
    const std::wstring held = installation_.Root() + L"\\held.bin";
    testsupport::WriteBytes(held, "x");
    const std::vector<std::wstring> before = Listing();
    for (const bool startedDuringTheQuestion : {false, true}) {
        SCOPED_TRACE(startedDuringTheQuestion ? "started during the question" : "running");
        std::unique_ptr<testsupport::HeldOpenFile> orvanta;
        if (!startedDuringTheQuestion) {
            orvanta = std::make_unique<testsupport::HeldOpenFile>(held, installation_.Root());
            ASSERT_TRUE(orvanta->Holding());
        }
        RunningProgram program;
        HWND box = StartCleaning(program);
        ASSERT_NE(box, nullptr);
        if (startedDuringTheQuestion) {
            ASSERT_EQ(testdriver::ReadDialog(box).text, kWarning);
            orvanta = std::make_unique<testsupport::HeldOpenFile>(held, installation_.Root());
            ASSERT_TRUE(orvanta->Holding());
            testdriver::ClickButton(box, L"&Yes");
            ASSERT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
            box = testdriver::WaitForDialog(program.ProcessId());
            ASSERT_NE(box, nullptr);
        }
        const testdriver::DialogContent refusal = testdriver::ReadDialog(box);
        EXPECT_EQ(refusal.title, L"Error");
        EXPECT_EQ(refusal.buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_EQ(refusal.text,
                  L"Ett program i Orvantas programmapp körs: hold_open.exe.\n"
                  L"Stäng det först och försök sedan igen, så att ingen fil som Orvanta sparar "
                  L"raderas.\nIngenting raderades.");
        testdriver::ClickButton(box, L"OK");
        ASSERT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
        // Nothing follows, and the window goes on.
        EXPECT_EQ(testdriver::WaitForDialog(program.ProcessId(), 1000), nullptr);
        EXPECT_TRUE(program.Running());
        EXPECT_EQ(Listing(), before);
        orvanta.reset();
    }
}

// One cleaning of a data folder at a time: while another holds the data
// folder's lock (a console, say), the Yes is followed by an error box that
// says so, and nothing is touched.
TEST_F(CleaningCommandTest, NoCleaningWhileAnotherCleansTheSameDataFolder) {
    const std::vector<std::wstring> before = Listing();
    const platform::Result<platform::CleaningLock> held =
        platform::TakeCleaningLock(installation_.DataFolder());
    ASSERT_TRUE(held);
    RunningProgram program;
    HWND box = StartCleaning(program);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(testdriver::ReadDialog(box).text, kWarning);
    testdriver::ClickButton(box, L"&Yes");
    ASSERT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
    HWND refusal = testdriver::WaitForDialog(program.ProcessId());
    ASSERT_NE(refusal, nullptr);
    const testdriver::DialogContent content = testdriver::ReadDialog(refusal);
    EXPECT_EQ(content.title, L"Error");
    EXPECT_EQ(content.text,
              L"En rensning av den här Datamappen pågår redan. Vänta tills den är klar och "
              L"försök sedan igen.\nIngenting raderades.");
    testdriver::ClickButton(refusal, L"OK");
    ASSERT_TRUE(testsupport::WaitUntil([refusal] { return !IsWindow(refusal); }, 5000));
    EXPECT_EQ(testdriver::WaitForDialog(program.ProcessId(), 1000), nullptr);
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(Listing(), before);
}

TEST_F(CleaningCommandTest, YesCleansTheDataFolderAndBackupAndReportsTheCounts) {
    RunningProgram program;
    HWND summary = CleanWithYes(program);
    ASSERT_NE(summary, nullptr);
    testdriver::DialogContent content = testdriver::ReadDialog(summary);
    EXPECT_EQ(content.title, L"Confirm");
    EXPECT_EQ(content.buttons, std::vector<std::wstring>{L"OK"});
    // photo.jpg, MWN.POS, C7654321.DBF, the read-only locked.jpg, the empty
    // tom.DAT and BACKUP\old.jpg; the folders Gammalt and BACKUP\arkiv.
    EXPECT_EQ(content.text, Summary(6, 2));
    testdriver::SaveScreenshot(summary, testdriver::ScreenshotFolder() + L"cleaning_summary.bmp");
    testdriver::ClickButton(summary, L"OK");
    ASSERT_TRUE(testsupport::WaitUntil([summary] { return !IsWindow(summary); }, 5000));

    std::vector<std::wstring> expected = {
        L"51234567.DAT", L"BACKUP\\",    L"BACKUP\\Kontakt.DBF", L"BACKUP\\ORVW.AVS",
        L"C1234567.DBF", L"Kontakt.DBF", L"notes.txt",           L"ORVW.AVS"};
    std::vector<std::wstring> remaining = Listing();
    std::sort(expected.begin(), expected.end());
    std::sort(remaining.begin(), remaining.end());
    EXPECT_EQ(remaining, expected);

    // A second run, confirmed with Enter, finds nothing more and counts afresh.
    HWND again = StartCleaning(program);
    ASSERT_NE(again, nullptr);
    testdriver::PressKey(again, VK_RETURN);
    ASSERT_TRUE(testsupport::WaitUntil([again] { return !IsWindow(again); }, 5000));
    HWND second = testdriver::WaitForDialog(program.ProcessId());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(testdriver::ReadDialog(second).text, Summary(0, 0));
    testdriver::ClickButton(second, L"OK");
    EXPECT_TRUE(testsupport::WaitUntil([second] { return !IsWindow(second); }, 5000));
    EXPECT_TRUE(program.Running());

    // One log for each cleaning, the first naming what it deleted.
    const std::vector<std::wstring> logs = Logs();
    ASSERT_EQ(logs.size(), 3u);  // Loggar\ and two logs
    const std::string first =
        testsupport::ReadAllBytes(installation_.Root() + L"\\Local\\ORVClean\\" + logs[1]);
    EXPECT_NE(first.find("ORVCleanP " ORV_VERSION_TEXT "\r\n"), std::string::npos);
    EXPECT_NE(first.find("Raderades: photo.jpg ("), std::string::npos);
    EXPECT_NE(first.find("Raderades: BACKUP\\arkiv\\ ("), std::string::npos);
}

// The register is read again at the Yes; when Orvanta holds it open (for a
// backup, say) nothing at all is deleted, the window says why in an error box
// and stays open, and the refused run is logged.
TEST_F(CleaningCommandTest, ARegisterThatCannotBeReadAgainStopsTheCleaning) {
    RunningProgram program;
    HWND box = StartCleaning(program);
    ASSERT_NE(box, nullptr);
    const std::vector<std::wstring> before = Listing();
    testsupport::HeldOpenFile held(installation_.DataFolder() + L"ORVW.AVS");
    ASSERT_TRUE(held.Holding());
    testdriver::ClickButton(box, L"&Yes");
    ASSERT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
    HWND refusal = testdriver::WaitForDialog(program.ProcessId());
    ASSERT_NE(refusal, nullptr);
    const testdriver::DialogContent content = testdriver::ReadDialog(refusal);
    EXPECT_EQ(content.title, L"Error");
    EXPECT_EQ(content.buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_NE(content.text.find(L"ingenting har raderats"), std::wstring::npos);
    EXPECT_NE(content.text.find(L"s\u00e4kerhetskopia"), std::wstring::npos);
    EXPECT_EQ(Listing(), before);
    testdriver::ClickButton(refusal, L"OK");
    ASSERT_TRUE(testsupport::WaitUntil([refusal] { return !IsWindow(refusal); }, 5000));
    EXPECT_EQ(testdriver::WaitForDialog(program.ProcessId(), 1000), nullptr) << "no summary";
    EXPECT_TRUE(program.MainWindowVisible());
    const std::vector<std::wstring> logs = Logs();
    ASSERT_EQ(logs.size(), 2u);  // Loggar\ and the refused run's log
    const std::string log =
        testsupport::ReadAllBytes(installation_.Root() + L"\\Local\\ORVClean\\" + logs[1]);
    EXPECT_NE(log.find("avbröts, ingenting raderades"), std::string::npos) << log;
}

// A second name (a hard link) of a kept read-only file goes, and the file
// keeps its attributes: they belong to the file, not to the name.
TEST_F(CleaningCommandTest, ASecondNameOfAKeptFileGoesAndTheFileStaysReadOnly) {
    const std::wstring kept = installation_.DataFolder() + L"Kontakt.DBF";
    ASSERT_TRUE(SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateHardLinkW((installation_.DataFolder() + L"kontakt_link.jpg").c_str(),
                                kept.c_str(), nullptr));
    RunningProgram program;
    HWND summary = CleanWithYes(program);
    ASSERT_NE(summary, nullptr);
    testdriver::ClickButton(summary, L"OK");
    ASSERT_TRUE(testsupport::WaitUntil([summary] { return !IsWindow(summary); }, 5000));
    EXPECT_FALSE(testsupport::Exists(installation_.DataFolder() + L"kontakt_link.jpg"));
    EXPECT_EQ(testsupport::ReadAllBytes(kept), "kept");
    EXPECT_NE(GetFileAttributesW(kept.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// Windows opens a kept name in any case, and Orvanta goes on working while
// the window is open: names in another case stay, and so do the files of an
// account added to the register after the program started.
TEST_F(CleaningCommandTest, NamesInAnotherCaseAndAccountsAddedSinceStartUpStay) {
    const std::vector<std::wstring> byCase = {L"orv.dat", L"data.Txt", L"c9999999.dbf",
                                              L"BACKUP\\59999999.dat"};
    for (const std::wstring& name : byCase) {
        installation_.WriteDataFile(name, "kept");
    }
    RunningProgram program;
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    installation_.WriteRegister({{"01234567", "09999999"}, {"02345678", "00000000"}});
    installation_.WriteDataFile(L"C2345678.DBF", "new account");
    installation_.WriteDataFile(L"52345678.DAT", "new account");

    HWND summary = CleanWithYes(program);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(testdriver::ReadDialog(summary).text, Summary(6, 2));
    testdriver::ClickButton(summary, L"OK");
    ASSERT_TRUE(testsupport::WaitUntil([summary] { return !IsWindow(summary); }, 5000));

    std::vector<std::wstring> expected = {
        L"51234567.DAT",        L"52345678.DAT",     L"BACKUP\\",     L"BACKUP\\59999999.dat",
        L"BACKUP\\Kontakt.DBF", L"BACKUP\\ORVW.AVS", L"C1234567.DBF", L"C2345678.DBF",
        L"Kontakt.DBF",         L"ORVW.AVS",         L"c9999999.dbf", L"data.Txt",
        L"notes.txt",           L"orv.dat"};
    std::vector<std::wstring> remaining = Listing();
    std::sort(expected.begin(), expected.end());
    std::sort(remaining.begin(), remaining.end());
    EXPECT_EQ(remaining, expected);

    // The log names each file kept only for its case, and says so.
    const std::vector<std::wstring> logs = Logs();
    ASSERT_EQ(logs.size(), 2u);
    const std::string log =
        testsupport::ReadAllBytes(installation_.Root() + L"\\Local\\ORVClean\\" + logs[1]);
    for (const char* line : {"Behölls: orv.dat (", "Behölls: data.Txt (", "Behölls: c9999999.dbf (",
                             "Behölls: BACKUP\\59999999.dat ("}) {
        const std::size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_NE(log.substr(at, log.find('\n', at) - at).find("inte skiljer på stora och små"),
                  std::string::npos)
            << line;
    }
}

// Rejected files that another process holds open stay where they are with
// the attributes they had, in the data folder, in BACKUP and inside a
// subfolder, and the summary names what stayed.
TEST_F(CleaningCommandTest, FilesHeldOpenElsewhereStayWithTheirAttributes) {
    const struct {
        const wchar_t* path;
        DWORD attributes;
    } held[] = {
        {L"held.jpg", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
        {L"BACKUP\\held.jpg", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM},
        {L"Gammalt\\held.jpg",
         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    std::vector<std::unique_ptr<testsupport::HeldOpenFile>> holders;
    for (const auto& h : held) {
        const std::wstring path = installation_.DataFolder() + h.path;
        installation_.WriteDataFile(h.path, "held");
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), h.attributes));
        holders.push_back(std::make_unique<testsupport::HeldOpenFile>(path));
        ASSERT_TRUE(holders.back()->Holding());
    }

    RunningProgram program;
    HWND summary = CleanWithYes(program);
    ASSERT_NE(summary, nullptr);
    const std::wstring text = testdriver::ReadDialog(summary).text;
    testdriver::ClickButton(summary, L"OK");
    ASSERT_TRUE(testsupport::WaitUntil([summary] { return !IsWindow(summary); }, 5000));
    // Gammalt stays, since a file in it does; BACKUP\arkiv goes. Each is
    // named with why, and the summary says what to do and where the log is.
    const std::vector<std::wstring> logs = Logs();
    ASSERT_EQ(logs.size(), 2u);  // Loggar\ and the log
    const std::wstring log = installation_.Root() + L"\\Local\\ORVClean\\" + logs[1];
    EXPECT_EQ(text, Summary(6, 1) +
                        L"\n3 filer eller mappar kunde inte raderas och finns kvar:"
                        L"\n\u2022 Gammalt\\: stoppades av Gammalt\\held.jpg: används av ett "
                        L"annat program (fel 32)"
                        L"\n\u2022 held.jpg: används av ett annat program (fel 32)"
                        L"\n\u2022 BACKUP\\held.jpg: används av ett annat program (fel 32)"
                        L"\nStäng Orvanta och alla andra program som använder filerna i "
                        L"Datamappen, och starta sedan rensningen igen."
                        L"\nLoggen över rensningen finns här:\n" +
                        log);
    EXPECT_NE(testsupport::ReadAllBytes(log).find("Kunde inte raderas: held.jpg"),
              std::string::npos);

    constexpr DWORD kShown =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    for (const auto& h : held) {
        const std::wstring path = installation_.DataFolder() + h.path;
        EXPECT_EQ(GetFileAttributesW(path.c_str()) & kShown, h.attributes)
            << testing::PrintToString(std::wstring(h.path));
    }
}

// A log that cannot be written: the cleaning and its summary are as ever.
TEST_F(CleaningCommandTest, ALogThatCannotBeWrittenChangesNothingTheWindowSays) {
    testsupport::WriteBytes(installation_.Root() + L"\\Local\\ORVClean", "a file, not a folder");
    RunningProgram program;
    HWND summary = CleanWithYes(program);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(testdriver::ReadDialog(summary).text, Summary(6, 2));
    testdriver::ClickButton(summary, L"OK");
    ASSERT_TRUE(testsupport::WaitUntil([summary] { return !IsWindow(summary); }, 5000));
    EXPECT_EQ(testdriver::WaitForDialog(program.ProcessId(), 1000), nullptr) << "no other box";
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(Listing().size(), 8u);
}

// Orvanta's program folder where a setting puts it in the data folder: the
// cleaning never removes it, nor a folder that holds it, nor anything in it,
// and the log names it.
class ProgramFolderTest : public CleaningCommandTest {
  protected:
    void ProgramFolderIs(const std::wstring& folder) {
        testsupport::WriteBytes(installation_.LocationFile(L"Program.txt"),
                                platform::ToAnsiText(folder));
    }
    // The one log the program wrote.
    std::string Log() const {
        const std::vector<std::wstring> logs = Logs();
        EXPECT_EQ(logs.size(), 2u);  // Loggar\ and the log
        return logs.size() < 2 ? std::string()
                               : testsupport::ReadAllBytes(installation_.Root() +
                                                           L"\\Local\\ORVClean\\" + logs[1]);
    }
    // Cleans with Yes; the summary's text.
    std::wstring Clean() {
        RunningProgram program;
        HWND summary = CleanWithYes(program);
        if (summary == nullptr) {
            ADD_FAILURE() << "no summary";
            return {};
        }
        const std::wstring text = testdriver::ReadDialog(summary).text;
        testdriver::ClickButton(summary, L"OK");
        EXPECT_TRUE(testsupport::WaitUntil([summary] { return !IsWindow(summary); }, 5000));
        return text;
    }
};

TEST_F(ProgramFolderTest, AProgramFolderInTheDataFolderStaysWithWhatHoldsIt) {
    installation_.WriteDataFile(L"Orvanta\\Program\\ORV.EXE", "program");
    installation_.WriteDataFile(L"Orvanta\\old.jpg", "beside it");
    ProgramFolderIs(installation_.DataFolder() + L"Orvanta\\Program\\");
    EXPECT_EQ(Clean(), Summary(6, 2));  // as without the program folder there
    EXPECT_EQ(testsupport::ReadAllBytes(installation_.DataFolder() + L"Orvanta\\Program\\ORV.EXE"),
              "program");
    EXPECT_TRUE(testsupport::Exists(installation_.DataFolder() + L"Orvanta\\old.jpg"));
    EXPECT_NE(Log().find("Behölls: Orvanta\\ (innehåller Orvantas programmapp)\r\n"),
              std::string::npos);
}

TEST_F(ProgramFolderTest, WhenTheProgramFolderIsTheDataFolderNothingGoes) {
    ProgramFolderIs(installation_.DataFolder());
    const std::vector<std::wstring> before = Listing();
    EXPECT_EQ(Clean(), Summary(0, 0));
    EXPECT_EQ(Listing(), before);
    EXPECT_NE(
        Log().find(" är Orvantas programmapp eller ligger i den; ingenting i den rensas.\r\n"),
        std::string::npos);
}

// A LOCALAPPDATA in the data folder: Orvanta's location files there stay, and
// no log is written there (the summary says so).
TEST_F(ProgramFolderTest, NoLogIsWrittenInTheDataFolderAndTheSummarySaysSo) {
    const std::wstring local = installation_.DataFolder() + L"Local";
    const std::wstring location = local + L"\\TOLMERA\\ORVANTA\\";
    for (const wchar_t* name : {L"Version.txt", L"Data.txt", L"Program.txt"}) {
        testsupport::WriteBytes(location + name,
                                testsupport::ReadAllBytes(installation_.LocationFile(name)));
    }
    testsupport::ScopedEnvironmentVariable localAppData(L"LOCALAPPDATA", local.c_str());
    EXPECT_EQ(Clean(), Summary(6, 2) + L"\nLoggen skrevs inte: loggmappen " + local +
                           L"\\ORVClean\\Loggar ligger i Datamappen, där nästa rensning skulle ta "
                           L"bort loggen.");
    EXPECT_EQ(testsupport::TreeListing(local),
              (std::vector<std::wstring>{
                  L"TOLMERA\\", L"TOLMERA\\ORVANTA\\", L"TOLMERA\\ORVANTA\\Data.txt",
                  L"TOLMERA\\ORVANTA\\Program.txt", L"TOLMERA\\ORVANTA\\Version.txt"}));
}

}  // namespace

namespace {

// Ctrl+C as the keyboard gives it, once the program's window is in the
// foreground (a dialog takes it when it opens, its owner when it closes).
void PressCtrlC(HWND window) {
    EXPECT_TRUE(testsupport::WaitUntil([window] { return GetForegroundWindow() == window; }, 3000));
    EXPECT_TRUE(testdriver::TypeChord({VK_CONTROL, 'C'}));
}

// The warning tells what the preview found before it asks: its text and
// buttons as ever, with the line of what goes under the text and the list
// of it one button away; the list's Kopiera and Ctrl+C copy it, Escape
// returns to the warning with the focus on Yes, and No still touches nothing.
TEST_F(CleaningCommandTest, TheWarningSaysWhatWillGoAndListsIt) {
    const std::vector<std::wstring> before = Listing();
    RunningProgram program;
    HWND box = StartCleaning(program);
    ASSERT_NE(box, nullptr);
    const testdriver::DialogContent warning = testdriver::ReadDialog(box);
    EXPECT_EQ(warning.text, kWarning);
    EXPECT_EQ(warning.note, kFixtureGoes);
    EXPECT_EQ(warning.buttons, (std::vector<std::wstring>{L"&Yes", L"&No", L"Visa lista…"}));
    EXPECT_EQ(testdriver::WindowText(testdriver::FocusOf(box)), L"&Yes");

    HWND list = OpenList(program, box);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(testdriver::WindowText(list), L"Att radera");
    EXPECT_EQ(testdriver::ReadListView(testdriver::ChildById(list, ui::kListViewId)), kFixtureList);
    testdriver::SaveScreenshot(list, testdriver::ScreenshotFolder() + L"cleaning_list.bmp");
    // Copied, the list stands alone: the data folder, when, and the totals,
    // then its rows as shown, without the closing one.
    std::wstring rows;
    for (size_t r = 0; r + 1 < kFixtureList.size(); ++r) {
        const std::vector<std::wstring>& row = kFixtureList[r];
        rows += row[0] + L" (" + row[1] + L"): " + row[2] + L"\r\n";
    }
    const std::wstring head = L"Datamapp: " + installation_.DataFolder() + L"\r\nFörhandsvisning: ";
    const std::wstring totals =
        L"\r\nAtt radera: 6 filer (40 byte) och 2 mappar (som innehåller 3 filer, 24 byte), "
        L"sammanlagt 64 byte\r\n\r\n";
    HWND copy = testdriver::ChildById(list, ui::kListCopyId);
    for (const bool byKeyboard : {false, true}) {
        SCOPED_TRACE(byKeyboard ? "Ctrl+C" : "Kopiera");
        // Once the caption is back from an earlier copy.
        ASSERT_TRUE(testsupport::WaitUntil(
            [copy] { return testdriver::WindowText(copy) == L"Kopiera"; }, 5000));
        testdriver::EmptyTheClipboard();
        const std::wstring before = NowText();
        if (byKeyboard) {
            PressCtrlC(list);
        } else {
            ASSERT_TRUE(testdriver::ClickButton(list, L"Kopiera"));
        }
        const std::wstring copied = Copied();
        ASSERT_EQ(copied.substr(0, head.size()), head);
        const std::wstring when = copied.substr(head.size(), 19);
        EXPECT_LE(when, before) << "the preview's time, not the copy's";
        EXPECT_GE(when, before.substr(0, 10)) << "today";
        EXPECT_EQ(copied.substr(head.size() + 19), totals + rows);
        EXPECT_TRUE(testsupport::WaitUntil(
            [copy] { return testdriver::WindowText(copy) == L"Kopierat"; }, 3000))
            << "the button says it copied";
    }
    EXPECT_TRUE(
        testsupport::WaitUntil([copy] { return testdriver::WindowText(copy) == L"Kopiera"; }, 5000))
        << "and then is itself again";

    testdriver::PressKey(list, VK_ESCAPE);
    ASSERT_TRUE(testsupport::WaitUntil([list] { return !IsWindow(list); }, 5000));
    ASSERT_TRUE(IsWindow(box)) << "back at the warning";
    EXPECT_TRUE(testsupport::WaitUntil(
        [box] { return testdriver::WindowText(testdriver::FocusOf(box)) == L"&Yes"; }, 3000));

    // Ctrl+C in the warning itself copies it as Windows' message box would.
    testdriver::EmptyTheClipboard();
    PressCtrlC(box);
    EXPECT_EQ(Copied(),
              L"---------------------------\r\nWarning\r\n"
              L"---------------------------\r\n"
              L"Innan du rensar din Datamapp bör du skapa en säkerhetskopia i "
              L"Orvanta.\r\nVill du fortsätta?\r\n" +
                  kFixtureGoes +
                  L"\r\n---------------------------\r\nYes   No   Visa lista…   \r\n"
                  L"---------------------------\r\n");

    // The close control of the list returns too; then No.
    list = OpenList(program, box);
    ASSERT_NE(list, nullptr);
    testdriver::CloseWithControl(list);
    ASSERT_TRUE(testsupport::WaitUntil([list] { return !IsWindow(list); }, 5000));
    ASSERT_TRUE(IsWindow(box));
    testdriver::ClickButton(box, L"&No");
    ASSERT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
    EXPECT_EQ(testdriver::WaitForDialog(program.ProcessId(), 1000), nullptr);
    EXPECT_EQ(Listing(), before);
}

// A click on a column's heading sorts the list by it, a second the other
// way, as Windows' lists do: a subfolder's files stay under it, sorted among
// themselves, and the totals stay last. Sizes sort as numbers; rows alike
// keep the preview's order.
TEST_F(CleaningCommandTest, AClickOnAHeadingSortsTheListByIt) {
    using Names = std::vector<std::wstring>;
    struct Case {
        const char* name;
        int column;
        int clicks;
        Names names;  // the first column, top to bottom
    } const cases[] = {
        {"by name",
         0,
         1,
         {L"BACKUP\\arkiv\\", L"    z.txt", L"BACKUP\\old.jpg", L"C7654321.DBF", L"Gammalt\\",
          L"    inre\\x.txt", L"    y.DBF", L"locked.jpg", L"MWN.POS", L"photo.jpg", L"tom.DAT",
          L"Sammanlagt"}},
        {"by name, the other way",
         0,
         1,
         {L"tom.DAT", L"photo.jpg", L"MWN.POS", L"locked.jpg", L"Gammalt\\", L"    y.DBF",
          L"    inre\\x.txt", L"C7654321.DBF", L"BACKUP\\old.jpg", L"BACKUP\\arkiv\\", L"    z.txt",
          L"Sammanlagt"}},
        {"by size",
         1,
         1,
         {L"tom.DAT", L"C7654321.DBF", L"locked.jpg", L"MWN.POS", L"photo.jpg", L"BACKUP\\arkiv\\",
          L"    z.txt", L"BACKUP\\old.jpg", L"Gammalt\\", L"    inre\\x.txt", L"    y.DBF",
          L"Sammanlagt"}},
        {"by size, the other way",
         1,
         1,
         {L"Gammalt\\", L"    inre\\x.txt", L"    y.DBF", L"C7654321.DBF", L"locked.jpg",
          L"MWN.POS", L"photo.jpg", L"BACKUP\\arkiv\\", L"    z.txt", L"BACKUP\\old.jpg",
          L"tom.DAT", L"Sammanlagt"}},
        {"by reason",
         2,
         1,
         {L"locked.jpg", L"photo.jpg", L"BACKUP\\old.jpg", L"C7654321.DBF", L"MWN.POS", L"tom.DAT",
          L"BACKUP\\arkiv\\", L"    z.txt", L"Gammalt\\", L"    inre\\x.txt", L"    y.DBF",
          L"Sammanlagt"}},
    };
    RunningProgram program;
    HWND box = StartCleaning(program);
    ASSERT_NE(box, nullptr);
    HWND list = OpenList(program, box);
    ASSERT_NE(list, nullptr);
    HWND view = testdriver::ChildById(list, ui::kListViewId);
    auto names = [view] {
        Names shown;
        for (const std::vector<std::wstring>& row : testdriver::ReadListView(view)) {
            shown.push_back(row.at(0));
        }
        return shown;
    };
    // Each case clicks on from where the one before it left the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.clicks; ++i) {
            testdriver::ClickListHeading(view, c.column);
        }
        Names shown;
        EXPECT_TRUE(testsupport::WaitUntil([&] { return (shown = names()) == c.names; }, 3000));
        EXPECT_EQ(shown, c.names);
    }
    testdriver::PressKey(list, VK_ESCAPE);
    ASSERT_TRUE(testsupport::WaitUntil([list] { return !IsWindow(list); }, 5000));
    testdriver::ClickButton(box, L"&No");
    ASSERT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
}

// With nothing to delete the line says so, and there is no list to show.
TEST(CleaningWarningTest, NothingToDeleteIsSaid) {
    OrvantaInstallation installation;
    installation.WriteLocationFiles();
    installation.WriteRegister({{"01234567", "09999999"}});
    installation.WriteDataFile(L"Kontakt.DBF", "kept");
    RunningProgram program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    testdriver::ClickToolbarButton(apptest::ToolbarOf(window), 2);
    HWND box = testdriver::WaitForDialog(program.ProcessId());
    ASSERT_NE(box, nullptr);
    const testdriver::DialogContent warning = testdriver::ReadDialog(box);
    EXPECT_EQ(warning.text, kWarning);
    EXPECT_EQ(warning.note, L"Det finns ingenting att radera.");
    HWND more = testdriver::ChildById(box, ui::kDialogMoreId);
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(IsWindowEnabled(more));
    testdriver::ClickButton(box, L"&No");
    EXPECT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
}

// The Yes cleans what the warning counted, as it was then: a file added to
// a folder that was empty, a small file replaced by a large one and a file
// that came while the warning was open all stay; the rest goes.
TEST_F(CleaningCommandTest, WhatChangedWhileTheWarningWasOpenStays) {
    testsupport::MakeFolders(installation_.DataFolder() + L"Tomt");
    RunningProgram program;
    HWND box = StartCleaning(program);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(testdriver::ReadDialog(box).note,
              L"6 filer (40 byte) och 3 mappar (som innehåller 3 filer, 24 byte) raderas. "
              L"Orvantas filer och kontonas filer ligger kvar.");
    const std::wstring data = installation_.DataFolder();
    testsupport::WriteBytes(data + L"Tomt\\ny.txt", "came later");
    ASSERT_TRUE(DeleteFileW((data + L"photo.jpg").c_str()));
    testsupport::WriteBytes(data + L"photo.jpg", std::string(5000, 'p'));
    testsupport::WriteBytes(data + L"new.jpg", "came later");
    testdriver::ClickButton(box, L"&Yes");
    ASSERT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
    HWND summary = testdriver::WaitForDialog(program.ProcessId());
    ASSERT_NE(summary, nullptr);
    const std::wstring text = testdriver::ReadDialog(summary).text;
    EXPECT_EQ(text.substr(0, Summary(5, 2).size()), Summary(5, 2));
    testdriver::ClickButton(summary, L"OK");
    ASSERT_TRUE(testsupport::WaitUntil([summary] { return !IsWindow(summary); }, 5000));
    EXPECT_EQ(testsupport::ReadAllBytes(data + L"Tomt\\ny.txt"), "came later");
    EXPECT_EQ(testsupport::ReadAllBytes(data + L"photo.jpg"), std::string(5000, 'p'));
    EXPECT_EQ(testsupport::ReadAllBytes(data + L"new.jpg"), "came later");
    for (const wchar_t* gone : {L"MWN.POS", L"C7654321.DBF", L"tom.DAT", L"Gammalt",
                                L"BACKUP\\old.jpg", L"BACKUP\\arkiv"}) {
        EXPECT_FALSE(testsupport::Exists(data + gone)) << testing::PrintToString(gone);
    }
    // The log says why each stayed.
    const std::vector<std::wstring> logs = Logs();
    ASSERT_EQ(logs.size(), 2u);
    const std::string log =
        testsupport::ReadAllBytes(installation_.Root() + L"\\Local\\ORVClean\\" + logs[1]);
    EXPECT_NE(log.find("photo.jpg"), std::string::npos) << log;
    EXPECT_NE(log.find("ändrades efter förhandsvisningen"), std::string::npos) << log;
}

// The summary is copied with Ctrl+C, as Windows' message box is, so that
// the log's path can be pasted.
TEST_F(CleaningCommandTest, CtrlCCopiesTheSummaryWithTheLogsPath) {
    testsupport::HeldOpenFile held(installation_.DataFolder() + L"MWN.POS");
    ASSERT_TRUE(held.Holding());
    RunningProgram program;
    HWND summary = CleanWithYes(program);
    ASSERT_NE(summary, nullptr);
    const std::wstring text = testdriver::ReadDialog(summary).text;
    const std::vector<std::wstring> logs = Logs();
    ASSERT_EQ(logs.size(), 2u);
    const std::wstring log = installation_.Root() + L"\\Local\\ORVClean\\" + logs[1];
    ASSERT_NE(text.find(log), std::wstring::npos) << "the summary names the log";
    testdriver::EmptyTheClipboard();
    PressCtrlC(summary);
    std::wstring body;
    for (wchar_t c : text) {
        body += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
    }
    EXPECT_EQ(Copied(),
              L"---------------------------\r\nConfirm\r\n"
              L"---------------------------\r\n" +
                  body +
                  L"\r\n---------------------------\r\nOK   \r\n"
                  L"---------------------------\r\n");
    testdriver::ClickButton(summary, L"OK");
    EXPECT_TRUE(testsupport::WaitUntil([summary] { return !IsWindow(summary); }, 5000));
}

// A cleaning stopped dead halfway (a power cut, the task manager) leaves its
// log: the header, the line that it began, and the entries it had got to;
// ORVCleanC --logs calls it "avbruten" and says how far it came.
TEST_F(CleaningCommandTest, ACleaningStoppedDeadLeavesItsLogThatLogsCallsStopped) {
    for (int i = 0; i < 60; ++i) {
        installation_.WriteDataFile(L"bild" + std::to_wstring(100 + i) + L".jpg", "x");
    }
    RunningProgram program({}, L"killed_window.exe", L".jpg 50");
    HWND warning = StartCleaning(program);
    ASSERT_NE(warning, nullptr);
    testdriver::ClickButton(warning, L"&Yes");
    const std::optional<DWORD> exit = program.WaitForExit(30000);
    ASSERT_TRUE(exit.has_value());
    ASSERT_EQ(*exit, 86u) << "stopped at its 50th deletion of a .jpg";

    const std::vector<std::wstring> logs = Logs();
    ASSERT_EQ(logs.size(), 2u);  // Loggar\ and the log
    const std::string log =
        testsupport::ReadAllBytes(installation_.Root() + L"\\Local\\ORVClean\\" + logs[1]);
    for (const char* part : {"Program: ORVCleanP ", "Typ: rensning\r\n", "\r\nRensningen började ",
                             "\r\nRaderades: bild"}) {
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    }
    EXPECT_EQ(log.find("Resultat: "), std::string::npos) << log;
    const std::string listing = LogsListing(installation_.Root());
    EXPECT_NE(listing.find("Resultat: avbruten, hittills "), std::string::npos) << listing;
    EXPECT_NE(listing.find(" raderade, 0 kvar"), std::string::npos) << listing;
}

}  // namespace
