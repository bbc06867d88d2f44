/*
 * Starts a program, finds its windows by process id and class, and reports how it ended. The
 * process handle taken in the constructor drives everything else: if the start fails it stays
 * empty, so Running is false and WaitForExit returns nothing.
 */
#include "tests/app/program_driver.h"

#include "platform/text.h"
#include "tests/ui/window_driver.h"

namespace apptest {

RunningProgram::RunningProgram(const std::wstring& currentFolder, const std::wstring& program,
                               const std::wstring& arguments) {
    // The quotes keep a path with spaces together as one argument; folder and program are joined
    // with no separator added.
    std::wstring commandLine = L"\"" + testsupport::ExecutableFolder() + program + L"\"" +
                               (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, hence the mutable buffer.
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup, &info)) {
        CloseHandle(info.hThread);
        process_.Reset(info.hProcess);
        processId_ = info.dwProcessId;
    }
}

RunningProgram::~RunningProgram() {
    if (Running()) {
        TerminateProcess(process_.Get(), 1);
        // TerminateProcess returns before the process has ended, so wait up to ten seconds for it.
        WaitForSingleObject(process_.Get(), 10000);
    }
}

bool RunningProgram::Running() const {
    // A zero timeout only polls: WAIT_TIMEOUT means the process has not ended.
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
    // Asking for the code before the process has ended would give STILL_ACTIVE (259).
    if (!process_.IsValid() || WaitForSingleObject(process_.Get(), timeoutMs) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    return code;
}

HWND FindChild(HWND parent, const wchar_t* className, const std::wstring& text) {
    for (HWND child : testdriver::Children(parent)) {
        // Class names match in any case, text exactly; empty text accepts the first child of the
        // class.
        if (_wcsicmp(testdriver::ClassName(child).c_str(), className) == 0 &&
            (text.empty() || testdriver::WindowText(child) == text)) {
            return child;
        }
    }
    return nullptr;
}

HWND ToolbarOf(HWND mainWindow) { return FindChild(mainWindow, L"ToolbarWindow32"); }

}  // namespace apptest
