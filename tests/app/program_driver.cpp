#include "tests/app/program_driver.h"

#include "platform/text.h"
#include "tests/ui/window_driver.h"

namespace apptest {

OrvantaInstallation::OrvantaInstallation(const std::wstring& dataFolderName)
    : localAppData_(L"LOCALAPPDATA", (root_.Path() + L"\\Local").c_str()),
      dataFolder_(root_ / dataFolderName + L"\\") {
    testsupport::MakeFolders(root_ / L"Local\\TOLMERA\\ORVANTA");
    testsupport::MakeFolders(root_ / dataFolderName);
}

std::wstring OrvantaInstallation::LocationFile(const wchar_t* name) const {
    return root_ / (std::wstring(L"Local\\TOLMERA\\ORVANTA\\") + name);
}

void OrvantaInstallation::WriteLocationFiles(const std::string& version) {
    testsupport::WriteBytes(LocationFile(L"Version.txt"), version);
    testsupport::WriteBytes(LocationFile(L"Data.txt"), platform::ToAnsiText(dataFolder_));
    testsupport::WriteBytes(LocationFile(L"Program.txt"),
                            platform::ToAnsiText(root_.Path() + L"\\"));
}

void OrvantaInstallation::WriteRegister(const testsupport::RegisterNumbers& numbers) {
    testsupport::WriteBytes(dataFolder_ + L"ORVW.AVS",
                            testsupport::RegisterImage(numbers, {.pad = '\0'}));
}

void OrvantaInstallation::WriteDataFile(const std::wstring& relative, std::string_view bytes) {
    testsupport::WriteBytes(dataFolder_ + relative, bytes);
}

RunningProgram::RunningProgram() {
    std::wstring commandLine = L"\"" + testsupport::ExecutableFolder() + L"ORVCleanP.exe\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
        CloseHandle(info.hThread);
        process_.Reset(info.hProcess);
        processId_ = info.dwProcessId;
    }
}

RunningProgram::~RunningProgram() {
    if (Running()) {
        TerminateProcess(process_.Get(), 1);
        WaitForSingleObject(process_.Get(), 10000);
    }
}

bool RunningProgram::Running() const {
    return process_.IsValid() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

HWND RunningProgram::WaitForMainWindow(DWORD timeoutMs) const {
    return testdriver::WaitFor(
        [this]() -> HWND {
            for (HWND w : testdriver::WindowsOfClass(processId_, L"TForm1")) {
                if (IsWindowVisible(w)) {
                    return w;
                }
            }
            return nullptr;
        },
        timeoutMs);
}

bool RunningProgram::MainWindowVisible() const {
    for (HWND w : testdriver::WindowsOfClass(processId_, L"TForm1")) {
        if (IsWindowVisible(w)) {
            return true;
        }
    }
    return false;
}

std::optional<DWORD> RunningProgram::WaitForExit(DWORD timeoutMs) const {
    if (!process_.IsValid() || WaitForSingleObject(process_.Get(), timeoutMs) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    return code;
}

HWND FindChild(HWND parent, const wchar_t* className, const std::wstring& text) {
    for (HWND child : testdriver::Children(parent)) {
        if (_wcsicmp(testdriver::ClassName(child).c_str(), className) == 0 &&
            (text.empty() || testdriver::WindowText(child) == text)) {
            return child;
        }
    }
    return nullptr;
}

HWND ToolbarOf(HWND mainWindow) { return FindChild(mainWindow, L"ToolbarWindow32"); }

}  // namespace apptest
