#include "console/streams.h"

#include <windows.h>

#include "console/block_writer.h"
#include "console/utf8.h"

namespace console {

namespace {

void WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written == 0) {
            return;  // nowhere to tell it: the stream itself is what failed
        }
        bytes.remove_prefix(written);
    }
}

// Standard output to a file or pipe, held back in blocks. A run flushes it
// before it ends, so the handle is the one the run wrote to.
BlockWriter& HeldOut() {
    static BlockWriter writer(
        [](std::string_view bytes) { WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes); });
    return writer;
}

// To a file or a pipe: UTF-8 with Windows line ends; standard output in blocks.
void WriteBytes(DWORD stream, HANDLE handle, const std::string& utf8) {
    const std::string bytes = WithWindowsLineEnds(utf8);
    if (stream == STD_OUTPUT_HANDLE) {
        HeldOut().Add(bytes);
    } else {
        FlushOut();  // what came before stays before, where both go to one file
        WriteAll(handle, bytes);
    }
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

void Write(DWORD stream, const std::wstring& text) {
    HANDLE handle = GetStdHandle(stream);
    if (IsConsole(handle)) {
        FlushOut();
        DWORD written = 0;
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    } else {
        WriteBytes(stream, handle, ToUtf8(text));
    }
}

}  // namespace

void FlushOut() { HeldOut().Flush(); }

bool OutputIsConsole() { return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

void Out(const std::wstring& text) { Write(STD_OUTPUT_HANDLE, text); }
void Err(const std::wstring& text) { Write(STD_ERROR_HANDLE, text); }
void OutUtf8(const std::string& utf8) {
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!IsConsole(handle)) {
        WriteBytes(STD_OUTPUT_HANDLE, handle, utf8);
        return;
    }
    // A console shows UTF-8 bytes in its own code page: å would come out as two signs.
    std::wstring text(utf8.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    text.data(), static_cast<int>(text.size())));
    Out(text);
}

}  // namespace console
