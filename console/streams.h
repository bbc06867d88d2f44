// Standard output and error: to a console as UTF-16 with long lines broken
// between words; to a file as UTF-8 with a byte order mark; to a pipe in the
// console window's output code page (the reader's), or UTF-8 without one;
// with Windows line ends. The JSON document is UTF-8 without a mark. Output
// to a file or pipe is written in large blocks.
#pragma once

#include <string>

#include "console/question_route.h"

namespace console {

// Standard output and error go into one file ("> rapport.txt 2>&1"), so
// what one says the other need not repeat.
bool ErrorGoesWithOutput();

// Where the question before a clean or a restore goes, from the streams now.
QuestionRoute RouteOfQuestion(bool json, bool yes);

// The writer of a place: Out, Err, the console itself, or nothing.
using Writer = void (*)(const std::wstring&);
Writer WriterOf(QuestionPlace place);

void Out(const std::wstring& text);
void Err(const std::wstring& text);
// Text that is UTF-8 already (the JSON document), to standard output the same way.
void OutUtf8(const std::string& utf8);
// Writes what standard output holds back; anything that waits for the
// person must (Err and the end of a run do).
void FlushOut();

// Forgets the streams' kinds and the pipes' code page, asked once each: a
// new run's streams may be new.
void ForgetStreamKinds();

// The source of a pipe's code page (0: UTF-8); a test, with no console
// window, gives its own; null restores the console's.
void SetPipeCodePageSource(unsigned (*source)());

// Flushes standard output when it goes out of scope, however the run ends.
struct FlushOutAtEnd {
    FlushOutAtEnd() = default;
    FlushOutAtEnd(const FlushOutAtEnd&) = delete;
    FlushOutAtEnd& operator=(const FlushOutAtEnd&) = delete;
    ~FlushOutAtEnd() { FlushOut(); }
};

}  // namespace console
