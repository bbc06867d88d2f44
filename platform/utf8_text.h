// UTF-16 and UTF-8 for the files the program writes. Pure; wide text is
// UTF-16 code units in both builds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-16 to UTF-8. A lone surrogate (possible in a Windows file name) has no
// UTF-8 form: the strict conversion then gives nothing, the readable one a
// U+FFFD in its place.
std::optional<std::string> Utf8Exactly(std::wstring_view text);
std::string Utf8Readable(std::wstring_view text);

// UTF-8 to UTF-16; nothing when the bytes are not well-formed UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view bytes);

// A text file Notepad and "type" show right: a UTF-8 mark, each line (and
// each break inside one) closed by CR LF.
std::string TextFileBytes(const std::vector<std::wstring>& lines);

}  // namespace platform
