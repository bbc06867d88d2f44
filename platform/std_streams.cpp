#include "platform/std_streams.h"

#include <algorithm>

namespace platform {

StreamKind KindOfStream(HANDLE stream) {
    // GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when it
    // fails.
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
        return StreamKind::Other;
    }
    switch (GetFileType(stream)) {
        case FILE_TYPE_DISK:
            return StreamKind::File;
        case FILE_TYPE_PIPE:
            return StreamKind::Pipe;
        case FILE_TYPE_CHAR: {
            // NUL and serial ports are character devices too; only a
            // console has a console mode.
            DWORD mode = 0;
            return GetConsoleMode(stream, &mode) ? StreamKind::Console : StreamKind::Other;
        }
        default:
            return StreamKind::Other;
    }
}

HANDLE StandardStream(StdStream which) {
    switch (which) {
        case StdStream::Input:
            return GetStdHandle(STD_INPUT_HANDLE);
        case StdStream::Output:
            return GetStdHandle(STD_OUTPUT_HANDLE);
        case StdStream::Error:
            break;
    }
    return GetStdHandle(STD_ERROR_HANDLE);
}

bool HasConsoleWindow() { return GetConsoleWindow() != nullptr; }

unsigned ConsoleOutputCodePage() { return GetConsoleOutputCP(); }

UniqueFile OpenConsoleScreen() {
    // Read access too: the console's width is read through it.
    return UniqueFile(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                  nullptr));
}

Status WriteToStream(HANDLE stream, std::string_view bytes) {
    // Blocks of up to 16 MiB: one call for any log or manifest of a normal size.
    constexpr size_t kBlock = size_t{16} << 20;
    while (!bytes.empty()) {
        const DWORD count = static_cast<DWORD>(std::min(bytes.size(), kBlock));
        DWORD written = 0;
        if (!WriteFile(stream, bytes.data(), count, &written, nullptr)) {
            return LastFailure();
        }
        if (written == 0) {
            return Failure(ERROR_WRITE_FAULT);
        }
        bytes.remove_prefix(written);
    }
    return {};
}

Status WriteToConsole(HANDLE console, std::wstring_view text) {
    DWORD written = 0;
    return CallStatus(
        WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
}

int ConsoleColumns(HANDLE stream) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(stream, &info) || info.dwSize.X <= 0) {
        return 0;
    }
    // The window's width: a buffer wider than its window (an older console's
    // default) shows a line that fills the buffer only by scrolling sideways.
    const int window = info.srWindow.Right - info.srWindow.Left + 1;
    return window > 0 && window < info.dwSize.X ? window : info.dwSize.X;
}

bool AtStartOfFile(HANDLE file) {
    LARGE_INTEGER position{};
    // Moving by 0 from the current position changes nothing and only reports where it is.
    return SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT) &&
           position.QuadPart == 0;
}

bool SameFile(HANDLE a, HANDLE b) {
    // Volume serial and file index identify disk files only, so null handles, pipes and consoles
    // never count as the same.
    if (KindOfStream(a) != StreamKind::File || KindOfStream(b) != StreamKind::File) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    // An index is unique only within its volume, so the serial number must match as well.
    return GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace platform
