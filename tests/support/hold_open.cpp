// Test helper: holds a file open without sharing until told to let go.
// Usage: hold_open <path> <event base name>. Signals "<base>_ready" once the
// file is open and exits when "<base>_release" is signalled (or after a minute).
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        return 2;
    }
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 3;
    }
    std::wstring base = argv[2];
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, (base + L"_ready").c_str());
    HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, (base + L"_release").c_str());
    if (ready == nullptr || release == nullptr) {
        return 4;
    }
    SetEvent(ready);
    WaitForSingleObject(release, 60000);
    CloseHandle(file);
    return 0;
}
