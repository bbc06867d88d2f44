// Where the standard streams lead (a console window, a file, a pipe), and
// writing to them.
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

// Whether the process's console has a window a person sees: one started
// with CREATE_NO_WINDOW (services, scheduled tasks) has none; a pseudo
// console (Windows Terminal, SSH) counts as one.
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

// The columns the console window behind stream shows (at most its buffer's,
// where it wraps); 0 when stream is no console or the width is unreadable.
int ConsoleColumns(HANDLE stream);

// Whether nothing has been written to the file yet, through this handle or
// one sharing its position ("2>&1"); false when it cannot be told.
bool AtStartOfFile(HANDLE file);

// Whether two handles lead to one file on a disk, however each was opened.
bool SameFile(HANDLE a, HANDLE b);

}  // namespace platform
