// The console's standard output and error. Text goes to a console as UTF-16
// (so any letter shows), its long lines broken between words; to a file or
// pipe as UTF-8 with Windows line ends, a file beginning with the UTF-8 byte
// order mark (the JSON document never has one); standard output to a file
// or pipe is written in large blocks.
#pragma once

#include <string>

namespace console {

// True when standard output is a console window, not a file or a pipe.
bool OutputIsConsole();

// True when standard output and error go into one file ("> rapport.txt
// 2>&1"), so that what one says the other need not say again.
bool ErrorGoesWithOutput();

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
