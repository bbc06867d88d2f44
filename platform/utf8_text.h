// UTF-16 and UTF-8 for the files the program writes (cleaning logs and the
// set-aside manifest). Pure. Wide text is taken as UTF-16 code units in both
// builds.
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

// A text file that Notepad and "type" show right: a UTF-8 byte order mark,
// then each line closed by CR LF. A line break inside a line (LF, CR or
// CR LF) becomes CR LF too.
std::string TextFileBytes(const std::vector<std::wstring>& lines);

}  // namespace platform
