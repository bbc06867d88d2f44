/*
 * Takes a snapshot of the system's processes, asks each for its program file and keeps those that
 * a ContainingFolder places in the folder or at it. The folder is checked before the snapshot, so
 * a bad one fails without any process being looked at. A process that gives no path is skipped,
 * while a listing that breaks off fails the whole call rather than returning a partial list.
 */
#include "platform/processes.h"

#include <tlhelp32.h>

#include "platform/folder_lineage.h"
#include "platform/handle.h"

namespace platform {

namespace {
// The program file of a process; empty when it cannot be asked for.
std::wstring ProgramFileOf(DWORD processId) {
    const UniqueKernelHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
        return {};
    }
    // Room for the longest path Windows handles. length goes in as the capacity and comes back as
    // the characters written, without the terminator, hence the resize below.
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process.Get(), 0, path.data(), &length)) {
        return {};
    }
    path.resize(length);
    return path;
}
}  // namespace

Result<std::vector<RunningProgram>> ProgramsRunningFrom(const std::wstring& folder) {
    ContainingFolder container(FullPath(folder));
    if (!container.Ready()) {
        return Failure(container.Error());
    }
    const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return LastFailure();
    }
    std::vector<RunningProgram> found;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    BOOL more = Process32FirstW(snapshot.Get(), &entry);
    if (!more) {
        return LastFailure();
    }
    const DWORD self = GetCurrentProcessId();
    for (; more; more = Process32NextW(snapshot.Get(), &entry)) {
        // Id 0 is the system's idle process, which cannot be opened.
        if (entry.th32ProcessID == self || entry.th32ProcessID == 0) {
            continue;
        }
        const std::wstring path = ProgramFileOf(entry.th32ProcessID);
        if (path.empty()) {
            continue;
        }
        const Placement placement = container.Place(path).placement;
        if (placement == Placement::Inside || placement == Placement::Same) {
            found.push_back({entry.th32ProcessID, path});
        }
    }
    // The loop ends only when Process32NextW returns false, so the last error is still that
    // call's: the normal end of the list or a real failure.
    const DWORD end = GetLastError();
    if (end != ERROR_NO_MORE_FILES) {
        return Failure(end);
    }
    return found;
}

}  // namespace platform
