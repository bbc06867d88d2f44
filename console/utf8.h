// UTF-16 to UTF-8 and Windows line ends, for the console's output to files
// and pipes. Pure.
#pragma once

#include <string>
#include <string_view>

namespace console {

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

// Every line break that is a bare LF becomes CR LF, the line end Notepad,
// type and every Windows tool expect in a file.
std::string WithWindowsLineEnds(std::string_view text);

}  // namespace console
