// Where tests make a platform operation fail as no real file system does on
// demand (a listing broken halfway, a disk full mid-copy), or replay an
// answer only Windows gives. Production code never installs a hook.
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
    // The step of a deletion that takes the name away at once (POSIX
    // semantics), after RemoveFile or RemoveFolder let it go ahead; name: the
    // entry. ERROR_INVALID_PARAMETER makes it fall back to the plain one, as
    // when the system answers so.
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

// Called before the real operation with the name it acts on (a listing's
// pattern, empty for reads): 0 lets it go ahead, an error code fails it
// unmade.
using FaultHook = std::function<ErrorCode(Operation, std::wstring_view name)>;

// A hook's answer that DeleteAtOnce succeeded unmade, replaying what Windows
// answers and Wine never does (it refuses DeleteAtOnce on every volume).
inline constexpr ErrorCode kReplaySuccess = 0xFFFFFFFFul;

// Installs a hook (or removes it, given an empty one) and returns the previous one.
FaultHook SetFaultHook(FaultHook hook);

// 0, or the error the installed hook asks for. Sets the thread's last error.
ErrorCode InjectedFault(Operation op, std::wstring_view name);

// Whether a hook is installed: what only names an operation to it need not
// be kept otherwise.
bool FaultHookInstalled();

// What EntryAttributes reports, for tests of attributes the file system here
// never reports back (Wine keeps no read-only attribute on a folder): given
// the path and the system's attributes, the attributes to report.
using AttributeHook = std::function<DWORD(std::wstring_view path, DWORD attributes)>;

// Installs a hook (or removes it, given an empty one) and returns the previous one.
AttributeHook SetAttributeHook(AttributeHook hook);

// The attributes to report for path: the installed hook's answer, else attributes.
DWORD ReportedAttributes(std::wstring_view path, DWORD attributes);

}  // namespace platform
