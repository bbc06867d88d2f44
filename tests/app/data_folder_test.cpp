// Which folder the real program cleans: the one the location files name,
// made a full path once at start-up, and never a folder that must not be
// cleaned, neither at start-up nor after the Yes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/utf8_text.h"
#include "tests/app/program_driver.h"
#include "tests/support/fixtures.h"
#include "tests/ui/window_driver.h"

namespace {

using apptest::FindChild;
using apptest::OrvantaInstallation;
using apptest::RunningProgram;
using testsupport::Exists;
using testsupport::WriteBytes;

constexpr wchar_t kNothingDeleted[] =
    L": rensningen skulle radera allt där som inte hör till Orvanta. Ingenting har raderats.";

// Clicks "Starta rensning"; the warning box.
HWND StartCleaning(RunningProgram& program, HWND window) {
    testdriver::ClickToolbarButton(apptest::ToolbarOf(window), 2);
    return testdriver::WaitForDialog(program.ProcessId());
}

// Answers the warning Yes; the box that follows, read and closed with OK.
testdriver::DialogContent AnswerYes(RunningProgram& program, HWND warning) {
    testdriver::ClickButton(warning, L"&Yes");
    EXPECT_TRUE(testsupport::WaitUntil([warning] { return !IsWindow(warning); }, 5000));
    HWND box = testdriver::WaitForDialog(program.ProcessId());
    if (box == nullptr) {
        ADD_FAILURE() << "no box after the Yes";
        return {};
    }
    testdriver::DialogContent content = testdriver::ReadDialog(box);
    testdriver::ClickButton(box, L"OK");
    EXPECT_TRUE(testsupport::WaitUntil([box] { return !IsWindow(box); }, 5000));
    return content;
}

// Data.txt "..\" and Program.txt "..\Prog\", with the window started in the
// data folder's BACKUP: every click cleans the data folder and keeps the
// program folder in it. Taken again once the first walk had made the data
// folder current, the second click cleaned its parent, the real data folder
// with ORVW.AVS inside it, and no longer kept the program folder.
TEST(DataFolderPathTest, ARelativeDataFolderIsMadeFullOnceAtStartUp) {
    OrvantaInstallation installation(L"Shop\\Data");
    installation.WriteLocationFiles();
    WriteBytes(installation.LocationFile(L"Data.txt"), "..\\");
    WriteBytes(installation.LocationFile(L"Program.txt"), "..\\Prog\\");
    installation.WriteRegister({{"01234567", "09999999"}});
    installation.WriteDataFile(L"BACKUP\\Kontakt.DBF", "kept");
    installation.WriteDataFile(L"Prog\\ORV.EXE", "Orvanta's program");
    const std::wstring beside = installation.Root() + L"\\Shop\\photo.jpg";
    WriteBytes(beside, "beside the data folder");

    RunningProgram program(installation.DataFolder() + L"BACKUP");
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(testdriver::WindowText(FindChild(window, L"Edit")), installation.DataFolder());
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE("click " + std::to_string(click));
        installation.WriteDataFile(L"photo.jpg", "goes");
        HWND warning = StartCleaning(program, window);
        ASSERT_NE(warning, nullptr);
        const testdriver::DialogContent summary = AnswerYes(program, warning);
        EXPECT_EQ(summary.title, L"Confirm");
        EXPECT_FALSE(Exists(installation.DataFolder() + L"photo.jpg"));
        EXPECT_TRUE(Exists(beside));
        EXPECT_TRUE(Exists(installation.DataFolder() + L"ORVW.AVS"));
        EXPECT_TRUE(Exists(installation.DataFolder() + L"Prog\\ORV.EXE"));
        EXPECT_TRUE(Exists(installation.DataFolder() + L"BACKUP\\Kontakt.DBF"));
    }
}

// Data.txt naming a folder that is never a data folder: the error box at
// start-up, no window, exit status 0, and nothing in the folder touched.
TEST(DataFolderRefusalTest, AFolderNeverCleanedEndsTheStartUp) {
    struct Case {
        const char* name;
        // The folder Data.txt names, made with ORVW.AVS and a file the rules
        // do not keep; what the box says it is.
        std::function<std::wstring(OrvantaInstallation&)> folder;
        std::wstring what;
    } const cases[] = {
        {"Orvanta's location folder",
         [](OrvantaInstallation& i) { return i.Root() + L"\\Local\\TOLMERA\\ORVANTA\\"; },
         L"Orvantas mapp för inställningsfilerna Version.txt, Data.txt och Program.txt (%)"},
        {"the log folder",
         [](OrvantaInstallation& i) { return i.Root() + L"\\Local\\ORVClean\\Loggar\\"; },
         L"mappen för rensningarnas loggar (%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvantaInstallation installation;
        installation.WriteLocationFiles();
        const std::wstring folder = c.folder(installation);
        WriteBytes(folder + L"ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
        WriteBytes(folder + L"photo.jpg", "stays");
        WriteBytes(installation.LocationFile(L"Data.txt"), platform::ToAnsiText(folder));
        RunningProgram program;
        HWND box = testdriver::WaitForDialog(program.ProcessId());
        ASSERT_NE(box, nullptr);
        const testdriver::DialogContent content = testdriver::ReadDialog(box);
        EXPECT_EQ(content.title, L"Error");
        std::wstring what = c.what;
        what.replace(what.find(L'%'), 1, folder.substr(0, folder.size() - 1));
        EXPECT_EQ(content.text, L"Datamappen " + folder + L" rensas aldrig, eftersom den är " +
                                    what + kNothingDeleted);
        EXPECT_FALSE(program.MainWindowVisible());
        testdriver::ClickButton(box, L"OK");
        EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
        EXPECT_FALSE(program.MainWindowVisible());
        EXPECT_TRUE(Exists(folder + L"photo.jpg"));
    }
}

// A drive root: a drive letter of the test's own that leads to a folder of
// the test's own, holding an account register.
TEST(DataFolderRefusalTest, ADriveRootEndsTheStartUp) {
    OrvantaInstallation installation;
    installation.WriteLocationFiles();
    const std::wstring folder = installation.Root() + L"\\Drive";
    WriteBytes(folder + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    WriteBytes(folder + L"\\photo.jpg", "stays");
    const testsupport::DriveLetter drive(folder);
    if (!drive.Ready()) {
        GTEST_SKIP() << "no drive letter of our own here";
    }
    WriteBytes(installation.LocationFile(L"Data.txt"), platform::ToAnsiText(drive.Root()));
    RunningProgram program;
    HWND box = testdriver::WaitForDialog(program.ProcessId());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(testdriver::ReadDialog(box).text, L"Datamappen " + drive.Root() +
                                                    L" rensas aldrig, eftersom den är roten av en "
                                                    L"enhet" +
                                                    kNothingDeleted);
    EXPECT_FALSE(program.MainWindowVisible());
    testdriver::ClickButton(box, L"OK");
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_TRUE(Exists(folder + L"\\photo.jpg"));
}

// While the question waits, the data folder's path comes to lead to
// Orvanta's location folder (a link put in its place): after the Yes the
// folder is refused as at start-up, with an error box, and nothing in either
// folder is deleted.
TEST(DataFolderRefusalTest, AFolderThatBecameOneNeverCleanedIsRefusedAfterTheYes) {
    OrvantaInstallation installation;
    installation.WriteLocationFiles();
    installation.WriteRegister({{"01234567", "09999999"}});
    installation.WriteDataFile(L"photo.jpg", "the data folder's");
    const std::wstring location = installation.Root() + L"\\Local\\TOLMERA\\ORVANTA";
    WriteBytes(location + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    WriteBytes(location + L"\\logo.jpg", "Orvanta's own");
    const std::wstring data = installation.Root() + L"\\Data";

    RunningProgram program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND warning = StartCleaning(program, window);
    ASSERT_NE(warning, nullptr);
    ASSERT_TRUE(MoveFileW(data.c_str(), (data + L".old").c_str()));
    if (!testsupport::MakeFolderLink(location, data)) {
        GTEST_SKIP() << "no folder links here";
    }
    const testdriver::DialogContent box = AnswerYes(program, warning);
    EXPECT_EQ(box.title, L"Error");
    EXPECT_EQ(box.text,
              L"Datamappen " + installation.DataFolder() +
                  L" rensas aldrig, eftersom den är Orvantas mapp för inställningsfilerna "
                  L"Version.txt, Data.txt och Program.txt (" +
                  location + L")" + kNothingDeleted);
    EXPECT_TRUE(Exists(location + L"\\logo.jpg"));
    EXPECT_TRUE(Exists(data + L".old\\photo.jpg"));
    EXPECT_TRUE(program.Running());
}

// Program.txt naming a folder that does not exist: the summary and the log
// say so, where before the program folder went unprotected in silence.
TEST(ProgramFolderNoteTest, AProgramFolderThatDoesNotExistIsSaid) {
    OrvantaInstallation installation;
    installation.WriteLocationFiles();
    installation.WriteRegister({{"01234567", "09999999"}});
    const std::wstring missing = installation.Root() + L"\\Orvanta 8\\";
    std::string quoted = platform::ToAnsiText(missing);
    quoted.insert(quoted.begin(), '"');
    quoted.append("\"\r\n");
    WriteBytes(installation.LocationFile(L"Program.txt"), quoted);
    testsupport::MakeFolders(missing);
    RunningProgram first;  // the quotes and the line end are not part of the folder
    HWND window = first.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND warning = StartCleaning(first, window);
    ASSERT_NE(warning, nullptr);
    const std::wstring plain = AnswerYes(first, warning).text;
    EXPECT_EQ(plain.find(L"programmapp"), std::wstring::npos) << testing::PrintToString(plain);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.WaitForExit(), std::optional<DWORD>(0));

    ASSERT_TRUE(RemoveDirectoryW(missing.c_str()));
    RunningProgram program;
    window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    warning = StartCleaning(program, window);
    ASSERT_NE(warning, nullptr);
    const std::wstring note = L"Orvantas programmapp " + missing + L", som filen Program.txt (" +
                              installation.LocationFile(L"Program.txt") +
                              L") anger, finns inte, så den skyddas inte.";
    const std::wstring text = AnswerYes(program, warning).text;
    EXPECT_NE(text.find(L"\n" + note), std::wstring::npos) << testing::PrintToString(text);
    // Of the two runs' logs, the second says it.
    const std::wstring logFolder = installation.Root() + L"\\Local\\ORVClean\\Loggar\\";
    const std::vector<std::wstring> logs =
        testsupport::TreeListing(logFolder.substr(0, logFolder.size() - 1));
    ASSERT_EQ(logs.size(), 2u);
    int saying = 0;
    for (const std::wstring& log : logs) {
        saying += testsupport::ReadAllBytes(logFolder + log)
                      .find(platform::Utf8Readable(note) + "\r\n") != std::string::npos;
    }
    EXPECT_EQ(saying, 1);
}

}  // namespace
