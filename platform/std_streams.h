// Where the standard streams lead: a console window, a file, a pipe. A
// console shows text as it comes and wraps it at its width; a file is read
// later, by programs that guess its encoding; a pipe feeds another program.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/handle.h"
#include "platform/result.h"

namespace platform {

enum class StreamKind {
    Console,  // a console window
    File,     // a file on a disk
    Pipe,     // another program reads it
    Other,    // a device such as NUL, or a handle that cannot be told
};

StreamKind KindOfStream(HANDLE stream);

enum class StdStream { Input, Output, Error };

// The handle of standard input, output or error as the process holds it now;
// it may be null or invalid when the process has none.
HANDLE StandardStream(StdStream which);

// Whether the process's console has a window, where a person can read and
// type. A console program started without one (CREATE_NO_WINDOW, as
// services and scheduled tasks may start it) has a console that nobody
// sees; a pseudo console (Windows Terminal, SSH) has a window for this.
bool HasConsoleWindow();

// The output code page of the process's console; 0 when it has none.
unsigned ConsoleOutputCodePage();

// The screen buffer of the process's console ("CONOUT$"), wherever the
// standard streams lead; invalid when the process has no console.
UniqueFile OpenConsoleScreen();

// Writes all the bytes to a file, a pipe or a device, in as many calls as
// the system needs (WriteAll is this for a file, with its fault hook). A
// write that takes nothing fails with ERROR_WRITE_FAULT.
Status WriteToStream(HANDLE stream, std::string_view bytes);

// Writes text to a console as UTF-16, so any letter shows whatever the
// console's code page.
Status WriteToConsole(HANDLE console, std::wstring_view text);

// How many columns the console window behind stream shows (never more than
// its buffer holds, where it wraps a line); 0 when stream is no console or
// its width cannot be read.
int ConsoleColumns(HANDLE stream);

// Whether the file's position is at its start, so that nothing has been
// written to it yet (neither through this handle nor through another that
// shares its position, as "2>&1" makes). False when it cannot be told.
bool AtStartOfFile(HANDLE file);

// Whether two handles lead to one file on a disk, however each was opened.
bool SameFile(HANDLE a, HANDLE b);

}  // namespace platform
