// The console's standard output and error. Text goes to a console as UTF-16
// (so any letter shows), its long lines broken between words; to a file as
// UTF-8 beginning with the UTF-8 byte order mark; to a pipe in the console
// window's output code page, which the program reading it uses, or as UTF-8
// without a console window; always with Windows line ends. The JSON
// document is UTF-8 always and never has a mark. Standard output to a file
// or pipe is written in large blocks.
#pragma once

#include <string>

#include "console/question_route.h"

namespace console {

// True when standard output and error go into one file ("> rapport.txt
// 2>&1"), so that what one says the other need not say again.
bool ErrorGoesWithOutput();

// Where the question before a clean or a restore goes, from where the
// standard streams lead now and whether the process has a console.
QuestionRoute RouteOfQuestion(bool json, bool yes);

// The writer of a place: Out, Err, the console itself, or nothing.
using Writer = void (*)(const std::wstring&);
Writer WriterOf(QuestionPlace place);

void Out(const std::wstring& text);
void Err(const std::wstring& text);
// Text that is UTF-8 already (the JSON document), to standard output the same way.
void OutUtf8(const std::string& utf8);
// Writes what standard output holds back. Err and the end of a run do it
// themselves; so must anything that waits for the person.
void FlushOut();

// Forgets what kind of stream each standard stream was found to be, which
// is asked once per handle, and the code page of pipes: at the start of a
// run, whose streams may be new.
void ForgetStreamKinds();

// Where the code page of text to a pipe comes from: the console window's
// output code page, or 0 (UTF-8) without one. A test, whose process has no
// console window, gives its own; null gives the console's back.
void SetPipeCodePageSource(unsigned (*source)());

// Flushes standard output when it goes out of scope, however the run ends.
struct FlushOutAtEnd {
    FlushOutAtEnd() = default;
    FlushOutAtEnd(const FlushOutAtEnd&) = delete;
    FlushOutAtEnd& operator=(const FlushOutAtEnd&) = delete;
    ~FlushOutAtEnd() { FlushOut(); }
};

}  // namespace console
