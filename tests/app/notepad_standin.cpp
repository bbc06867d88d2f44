// Stands in for Notepad in the tests' Wine prefix: appends the parameters it
// was started with, exactly, and a line break to the file that
// ORV_NOTEPAD_LOG names (UTF-16), then ends.
#include <windows.h>

#include <string>

#include "platform/handle.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR parameters, int) {
    wchar_t log[MAX_PATH * 4] = {};
    if (GetEnvironmentVariableW(L"ORV_NOTEPAD_LOG", log, MAX_PATH * 4) == 0) {
        return 1;
    }
    // The test reads the log while it waits, and a second launch may still be
    // writing: wait for the file instead of losing the launch.
    platform::UniqueFile file;
    for (int attempt = 0; attempt < 500 && !file; ++attempt) {
        file.Reset(CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            Sleep(20);
        }
    }
    if (!file) {
        return 2;
    }
    const std::wstring line = std::wstring(parameters) + L"\n";
    DWORD written = 0;
    WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written,
              nullptr);
    return 0;
}
