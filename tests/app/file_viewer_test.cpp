// "Visa filer" in the real program: the open-file dialog and the Notepad
// launch, observed through a stand-in that records what it was given.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/program_driver.h"
#include "tests/support/fixtures.h"
#include "tests/ui/window_driver.h"

namespace {

using apptest::OrvantaInstallation;
using apptest::RunningProgram;

constexpr int kFileNameField = 1148;  // the open-file dialog's name box
constexpr int kFileTypeList = 1136;
constexpr int kReadOnlyBox = 1040;

// The shell always starts system32\notepad.exe, and Wine runs the file there
// instead of its built-in Notepad only under WINEDLLOVERRIDES=notepad.exe=n,
// which Wine reads from the environment it was started with (CTest sets it for
// these tests). So the stand-in goes there; Notepad is unchanged for anything
// started without the override.
bool InstallNotepadStandIn() {
    wchar_t overrides[256] = {};
    GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides, 256);
    if (std::wstring(overrides).find(L"notepad.exe=n") == std::wstring::npos) {
        return false;
    }
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring target = std::wstring(system) + L"\\notepad.exe";
    const std::wstring source = testsupport::ExecutableFolder() + L"notepad_standin.exe";
    if (testsupport::Exists(target) &&
        testsupport::ReadAllBytes(target) == testsupport::ReadAllBytes(source)) {
        return true;
    }
    return CopyFileW(source.c_str(), target.c_str(), FALSE) != 0;
}

class FileViewerTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!InstallNotepadStandIn()) {
            GTEST_SKIP() << "Notepad cannot be replaced by the stand-in here (run under CTest, "
                            "which sets WINEDLLOVERRIDES=notepad.exe=n)";
        }
        installation_.WriteLocationFiles();
        installation_.WriteRegister({});
        installation_.WriteDataFile(L"start.txt", "i datamappen");
    }

    // Starts the program and clicks "Visa filer"; the open-file dialog.
    HWND OpenDialog(RunningProgram& program) {
        HWND window = program.WaitForMainWindow();
        if (window == nullptr) {
            return nullptr;
        }
        testdriver::ClickToolbarButton(apptest::ToolbarOf(window), 0);
        return testdriver::WaitForDialog(program.ProcessId());
    }

    // Types a name into the dialog and presses its Open button.
    static void Choose(HWND dialog, const std::wstring& name) {
        HWND field = testdriver::ChildById(dialog, kFileNameField);
        SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        PostMessageW(testdriver::ChildById(dialog, IDOK), BM_CLICK, 0, 0);
    }

    // What Notepad was started with, one launch a line.
    std::wstring Launches() const {
        if (!testsupport::Exists(log_)) {
            return {};
        }
        std::string bytes = testsupport::ReadAllBytes(log_);
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()),
                            bytes.size() / sizeof(wchar_t));
    }
    bool WaitForLaunches(size_t count) const {
        return testsupport::WaitUntil([&] {
            const std::wstring text = Launches();
            return static_cast<size_t>(std::count(text.begin(), text.end(), L'\n')) >= count;
        });
    }

    OrvantaInstallation installation_;
    testsupport::TempFolder elsewhere_;
    std::wstring log_ = elsewhere_ / L"notepad.log";
    testsupport::ScopedEnvironmentVariable logVariable_{L"ORV_NOTEPAD_LOG", log_.c_str()};
};

TEST_F(FileViewerTest, TheDialogStartsInTheDataFolderWithItsSettings) {
    RunningProgram program;
    HWND dialog = OpenDialog(program);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(testdriver::WindowText(testdriver::ChildById(dialog, kFileTypeList)), L"Alla filer");
    HWND readOnly = testdriver::ChildById(dialog, kReadOnlyBox);
    EXPECT_TRUE(readOnly == nullptr || !IsWindowVisible(readOnly)) << "no read-only box is shown";
    Sleep(500);  // for the screenshot only: the shell view fills in after the dialog shows
    testdriver::SaveScreenshot(dialog, testdriver::ScreenshotFolder() + L"file_viewer_dialog.bmp");

    // A bare name is found in the folder the dialog starts in.
    Choose(dialog, L"start.txt");

    ASSERT_TRUE(WaitForLaunches(1));
    EXPECT_EQ(Launches(), installation_.DataFolder() + L"start.txt\n");
}

// Any existing file, wherever the user browses, reaches Notepad with its name
// unchanged: blanks without quotes, and characters that the ANSI code page
// lacks as they are (a detour through that code page would change them).
TEST_F(FileViewerTest, TheChosenFileReachesNotepadUnchanged) {
    const std::wstring names[] = {
        L"konto lista 2024.txt",
        L"R\u00e4kning \u03a9 \u0142 \u6f22.txt",  // Räkning Ω ł 漢
    };
    RunningProgram program;
    std::wstring expected;
    for (const std::wstring& name : names) {
        const std::wstring path = elsewhere_ / name;
        testsupport::WriteBytes(path, "innehåll");
        HWND dialog = OpenDialog(program);
        ASSERT_NE(dialog, nullptr);
        Choose(dialog, path);
        expected += path + L"\n";
        ASSERT_TRUE(WaitForLaunches(std::count(expected.begin(), expected.end(), L'\n')));
        EXPECT_EQ(Launches(), expected);
    }
}

TEST_F(FileViewerTest, CancellingStartsNothingAndShowsNothing) {
    RunningProgram program;
    HWND dialog = OpenDialog(program);
    ASSERT_NE(dialog, nullptr);
    PostMessageW(testdriver::ChildById(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(testsupport::WaitUntil([dialog] { return !IsWindow(dialog); }, 5000));
    EXPECT_EQ(testdriver::WaitForDialog(program.ProcessId(), 1500), nullptr);
    EXPECT_EQ(Launches(), L"");
    EXPECT_TRUE(program.MainWindowVisible());
}

TEST_F(FileViewerTest, TheDialogOffersThePreviousChoiceAgain) {
    RunningProgram program;
    HWND dialog = OpenDialog(program);
    ASSERT_NE(dialog, nullptr);
    Choose(dialog, L"start.txt");
    ASSERT_TRUE(WaitForLaunches(1));
    ASSERT_TRUE(testsupport::WaitUntil([dialog] { return !IsWindow(dialog); }, 5000));

    HWND again = OpenDialog(program);
    ASSERT_NE(again, nullptr);
    const std::wstring offered =
        testdriver::WindowText(testdriver::ChildById(again, kFileNameField));
    EXPECT_NE(offered.find(L"start.txt"), std::wstring::npos) << testing::PrintToString(offered);
    PostMessageW(testdriver::ChildById(again, IDCANCEL), BM_CLICK, 0, 0);
}

}  // namespace
