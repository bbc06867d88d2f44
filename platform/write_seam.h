// Where tests make the operations of file_writes.h fail in ways a real file
// system does not on demand (a full disk halfway through a copy, a folder
// that cannot be made). Production code never installs a hook. Kept apart
// from seam.h so that each set of operations has its own.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "platform/result.h"

namespace platform {

enum class WriteOperation {
    MakeFolder,     // name: the folder
    CreateFile,     // name: the file
    Write,          // name: empty
    Move,           // name: the entry moved
    Copy,           // name: the file copied
    SetAttributes,  // name: the entry
};

// Called before the real operation. Returns 0 to let it go ahead, or the
// Win32 error code with which the operation then fails without being made.
using WriteFaultHook = std::function<ErrorCode(WriteOperation, std::wstring_view name)>;

// Installs a hook (or removes it, given an empty one) and returns the previous one.
WriteFaultHook SetWriteFaultHook(WriteFaultHook hook);

// 0, or the error the installed hook asks for. Sets the thread's last error.
ErrorCode InjectedWriteFault(WriteOperation op, std::wstring_view name);

}  // namespace platform
