#include "console/streams.h"

#include <windows.h>

#include "console/utf8.h"

namespace console {

namespace {

// To a file or a pipe: UTF-8 with Windows line ends.
void WriteBytes(HANDLE handle, const std::string& utf8) {
    const std::string bytes = WithWindowsLineEnds(utf8);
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
void OutUtf8(const std::string& utf8) {
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!IsConsole(handle)) {
        WriteBytes(handle, utf8);
        return;
    }
    // A console shows UTF-8 bytes in its own code page: å would come out as two signs.
    std::wstring text(utf8.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    text.data(), static_cast<int>(text.size())));
    Out(text);
}

}  // namespace console
