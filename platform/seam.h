// The one place where tests make a platform operation fail in a way a real
// file system does not on demand (a listing that breaks halfway, a full disk
// halfway through a copy), or replay an answer that only Windows gives.
// Production code never installs a hook.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "platform/result.h"

namespace platform {

enum class Operation {
    Open,
    Read,
    SizeByName,
    SizeOfOpened,  // the size of an open file, read through its handle; name: the file
    FindFirst,
    FindNext,
    RemoveFile,
    RemoveFolder,
    // The step of a file's or a folder's deletion that takes its name away at
    // once (POSIX semantics), made once RemoveFile or RemoveFolder let the
    // deletion go ahead; name: the entry. An answer that the system or the
    // volume does not do it (ERROR_INVALID_PARAMETER) makes the deletion
    // fall back to the plain one, as when the system answers so.
    DeleteAtOnce,
    SetCurrentFolder,
    HoldFolder,
    ReadCurrentFolder,
    // A program started through the shell; the name is the program's path.
    Launch,
    // The writing operations (file_writes.h, and the rename of an opened file).
    MakeFolder,     // name: the folder
    CreateFile,     // name: the file
    Write,          // name: empty
    Move,           // name: the entry moved
    Copy,           // name: the file copied
    SetAttributes,  // name: the entry
};

// Called before the real operation with the name it acts on (the pattern for
// listings, empty for reads). Returns 0 to let the real call go ahead, or the
// Win32 error code with which the operation then fails without being made.
using FaultHook = std::function<ErrorCode(Operation, std::wstring_view name)>;

// A hook's answer that the operation succeeded without being made, for
// replaying an answer of Windows that the system here never gives (Wine
// refuses DeleteAtOnce on every volume). Only DeleteAtOnce takes it.
inline constexpr ErrorCode kReplaySuccess = 0xFFFFFFFFul;

// Installs a hook (or removes it, given an empty one) and returns the previous one.
FaultHook SetFaultHook(FaultHook hook);

// 0, or the error the installed hook asks for. Sets the thread's last error.
ErrorCode InjectedFault(Operation op, std::wstring_view name);

// Whether a hook is installed: what is kept only to name an operation to the
// hook need not be kept otherwise.
bool FaultHookInstalled();

// What EntryAttributes reports, for tests of attributes that the file system
// here never reports back (Wine keeps no read-only attribute on a folder).
// Called with the entry's path and the attributes the system gave; returns
// the attributes to report.
using AttributeHook = std::function<DWORD(std::wstring_view path, DWORD attributes)>;

// Installs a hook (or removes it, given an empty one) and returns the previous one.
AttributeHook SetAttributeHook(AttributeHook hook);

// The attributes to report for path: the installed hook's answer, else attributes.
DWORD ReportedAttributes(std::wstring_view path, DWORD attributes);

}  // namespace platform
