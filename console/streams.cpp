#include "console/streams.h"

#include <windows.h>

#include "console/utf8.h"

namespace console {

namespace {

void WriteBytes(HANDLE handle, const std::string& bytes) {
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

void Write(DWORD stream, const std::wstring& text) {
    HANDLE handle = GetStdHandle(stream);
    if (IsConsole(handle)) {
        DWORD written = 0;
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    } else {
        WriteBytes(handle, ToUtf8(text));
    }
}

}  // namespace

bool OutputIsConsole() { return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

void Out(const std::wstring& text) { Write(STD_OUTPUT_HANDLE, text); }
void Err(const std::wstring& text) { Write(STD_ERROR_HANDLE, text); }
void OutUtf8(const std::string& utf8) { WriteBytes(GetStdHandle(STD_OUTPUT_HANDLE), utf8); }

}  // namespace console
