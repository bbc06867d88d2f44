// Windows line ends, for the console's output to files and pipes (its text
// goes to UTF-8 through platform::Utf8Readable, the program's one
// conversion). Pure.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Every line break that is a bare LF becomes CR LF, the line end Notepad,
// type and every Windows tool expect in a file.
std::string WithWindowsLineEnds(std::string_view text);

}  // namespace console
