#include "platform/text.h"

#include <windows.h>

#include <climits>

namespace platform {

std::wstring ToWideText(std::string_view ansi) {
    // The system call takes its length as an int and treats a length of 0 as an error.
    if (ansi.empty() || ansi.size() > INT_MAX) {
        return {};
    }
    const int inLength = static_cast<int>(ansi.size());
    int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), inLength, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<size_t>(length), L'\0');
    length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), inLength, wide.data(), length);
    // Should the second call fail, this drops the zero-filled buffer.
    wide.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return wide;
}

std::string ToAnsiText(std::wstring_view wide) { return ToCodePageText(wide, CP_ACP); }

std::string ToCodePageText(std::wstring_view wide, unsigned codePage) {
    if (wide.empty() || wide.size() > INT_MAX) {
        return {};
    }
    const int inLength = static_cast<int>(wide.size());
    int length =
        WideCharToMultiByte(codePage, 0, wide.data(), inLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<size_t>(length), '\0');
    length = WideCharToMultiByte(codePage, 0, wide.data(), inLength, text.data(), length, nullptr,
                                 nullptr);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

}  // namespace platform
