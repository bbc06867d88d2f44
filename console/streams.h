// The console's standard output and error. Text goes to a console as it is
// (UTF-16, so any letter shows), and to a file or pipe as UTF-8 with Windows
// line ends.
#pragma once

#include <string>

namespace console {

// True when standard output is a console window, not a file or a pipe.
bool OutputIsConsole();

void Out(const std::wstring& text);
void Err(const std::wstring& text);
// Text that is UTF-8 already (the JSON document), to standard output the same way.
void OutUtf8(const std::string& utf8);

}  // namespace console
