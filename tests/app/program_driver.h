// Runs the real ORVCleanP.exe against a temporary Orvanta installation, for
// the window tests: the running program's process and windows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/handle.h"
#include "tests/support/fixtures.h"
#include "tests/support/orvanta_installation.h"

namespace apptest {

// The installation the program is started against.
using testsupport::kVersion8;
using testsupport::OrvantaInstallation;

// ORVCleanP.exe (or another program beside it, with arguments), started from
// beside the test executable with this process's environment, in
// currentFolder when one is given (else in this process's current
// directory). A program still running when the object goes is ended.
class RunningProgram {
  public:
    explicit RunningProgram(const std::wstring& currentFolder = {},
                            const std::wstring& program = L"ORVCleanP.exe",
                            const std::wstring& arguments = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return process_.IsValid(); }
    DWORD ProcessId() const { return processId_; }
    bool Running() const;

    // The visible main window, once it has appeared; nullptr after the timeout.
    HWND WaitForMainWindow(DWORD timeoutMs = 15000) const;
    // True if a main window (class TForm1) has been made visible so far.
    bool MainWindowVisible() const;
    // The exit code, once the process has ended; nothing after the timeout.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs = 15000) const;

  private:
    platform::UniqueKernelHandle process_;
    DWORD processId_ = 0;
};

// The main window's child controls, found by class and text.
HWND FindChild(HWND parent, const wchar_t* className, const std::wstring& text = {});
HWND ToolbarOf(HWND mainWindow);

}  // namespace apptest
