// Where the question before a clean or a restore is asked, and whether it can
// be answered at all, from what the three standard streams lead to and
// whether the process has a console. Pure: the kinds are found elsewhere.
#pragma once

namespace console {

// What a standard stream leads to.
enum class Stream {
    Console,  // a console window: a person reads or types there
    File,
    Pipe,
    Device,  // NUL or another device: nothing is read from it, nothing written shows
    None,    // the process was given no handle
};

struct StreamsSeen {
    Stream input = Stream::None;
    Stream output = Stream::None;
    Stream error = Stream::None;
    // The process has a console that a person sees: one with a window (its
    // screen buffer opens), even when none of its streams leads there:
    // "> rapport.txt 2>&1" in a console window. A console without a window
    // (a program started with CREATE_NO_WINDOW) is seen by nobody.
    bool hasConsole = false;
    // Standard output and error are one file, so the error stream's text
    // lands under the report's heading.
    bool errorWithOutput = false;
    bool json = false;  // standard output carries the JSON document: no question there
    bool yes = false;   // --yes: nobody is asked
};

enum class Asking {
    NotAsked,  // --yes
    Ask,       // ask at place, read the answer from standard input
    Refused,   // nothing to read an answer from: refuse before anything is done
};

enum class QuestionPlace {
    Nowhere,  // no stream a person or a script reads: asked, and answered, unseen
    Output,
    Error,
    Console,  // the console itself, past redirected streams
};

struct QuestionRoute {
    Asking asking = Asking::NotAsked;
    QuestionPlace place = QuestionPlace::Nowhere;
    // The question names the data folder: the report's heading, which names
    // it, is not where the question is.
    bool namesFolder = false;
    // The text report is not where the question is (a file, while the
    // question is asked on the console): the report gets what the question
    // shows of the run (the totals, what goes back) and its outcome too, so
    // that read alone it says what was done.
    bool reportToo = false;
};

// The answer comes from standard input whenever it is a file or a pipe (as
// scripts and tests give it), or the console while a person sees it. From
// NUL, without standard input, or from a console without a window, nothing
// can answer, and waiting would wait for nobody, even in a console window:
// "< NUL" says that no answer will come. A person at a console sees the
// question there: on standard output while that is the console and carries
// the text report, else on the error stream while that is the console, else
// on the console itself. Without a console it goes to the error stream as
// long as that is a file or a pipe, else to standard output (but never into
// the JSON document).
QuestionRoute RouteQuestion(const StreamsSeen& seen);

}  // namespace console
