#include <windows.h>

#include "platform/paths.h"

namespace platform {

std::wstring FullPath(const std::wstring& path) {
    DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return path;
    }
    std::wstring full(needed, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return path;
    }
    full.resize(length);
    return full;
}

std::wstring NormalFullPath(const std::wstring& path) {
    return PlainPath(FullPath(PlainPath(path)));
}

}  // namespace platform
