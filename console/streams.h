// The console's standard output and error. Text goes to a console as it is
// (UTF-16, so any letter shows), and to a file or pipe as UTF-8 with Windows
// line ends; standard output to a file or pipe is written in large blocks.
#pragma once

#include <string>

namespace console {

// True when standard output is a console window, not a file or a pipe.
bool OutputIsConsole();

void Out(const std::wstring& text);
void Err(const std::wstring& text);
// Text that is UTF-8 already (the JSON document), to standard output the same way.
void OutUtf8(const std::string& utf8);
// Writes what standard output holds back. Err and the end of a run do it
// themselves; so must anything that waits for the person.
void FlushOut();

// Flushes standard output when it goes out of scope, however the run ends.
struct FlushOutAtEnd {
    FlushOutAtEnd() = default;
    FlushOutAtEnd(const FlushOutAtEnd&) = delete;
    FlushOutAtEnd& operator=(const FlushOutAtEnd&) = delete;
    ~FlushOutAtEnd() { FlushOut(); }
};

}  // namespace console
