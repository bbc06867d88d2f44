// Runs the real ORVCleanP.exe against a temporary Orvanta installation, for
// the window tests: the installation's location files, its data folder and
// register, and the running program's process and windows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/handle.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"

namespace apptest {

// Bytes 8 to 10 are " 8.".
inline const std::string kVersion8 = "ORVANTA  8.0 build 20240501";

// A temporary installation. While it exists, LOCALAPPDATA of this process,
// which the started program inherits, points at its location files.
class OrvantaInstallation {
  public:
    // The data folder's name may hold characters of the ANSI code page.
    explicit OrvantaInstallation(const std::wstring& dataFolderName = L"Data");

    const std::wstring& Root() const { return root_.Path(); }
    // With its closing backslash, as the data-folder file holds it.
    const std::wstring& DataFolder() const { return dataFolder_; }
    std::wstring LocationFile(const wchar_t* name) const;

    // The three location files; Data.txt holds DataFolder() in ANSI text.
    void WriteLocationFiles(const std::string& version = kVersion8);
    // The account register, one record per pair of numbers; a number shorter
    // than its field is closed by NUL bytes.
    void WriteRegister(const testsupport::RegisterNumbers& numbers);
    // A file below the data folder (relative path), with parent folders.
    void WriteDataFile(const std::wstring& relative, std::string_view bytes);

  private:
    testsupport::TempFolder root_;
    testsupport::ScopedEnvironmentVariable localAppData_;
    std::wstring dataFolder_;
};

// ORVCleanP.exe, started from beside the test executable with this process's
// environment. A program still running when the object goes is ended.
class RunningProgram {
  public:
    RunningProgram();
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
