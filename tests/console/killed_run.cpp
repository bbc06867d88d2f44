// Test helper: an ORVCleanC run stopped dead at a chosen moment, as by a
// power cut or the task manager: no destructor runs and nothing is written
// after it.
// Usage: killed_run copy|remove ENDING COUNT ORVCleanC-ARGUMENTS...
// Runs ORVCleanC with the arguments in this process and ends the process at
// once, with exit status 86, just before the COUNT-th copy ("copy") or file
// deletion ("remove") of a path that ends with ENDING. Exits normally, with
// ORVCleanC's status, when that moment never comes.
#include <windows.h>

#include <string>
#include <vector>

#include "console/run.h"
#include "platform/seam.h"

namespace {

constexpr UINT kKilled = 86;

std::wstring gEnding;
int gLeft = 0;

void StopHereIfDue(std::wstring_view name) {
    if (name.ends_with(gEnding) && --gLeft == 0) {
        TerminateProcess(GetCurrentProcess(), kKilled);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        return 2;
    }
    const std::wstring moment = argv[1];
    gEnding = argv[2];
    gLeft = _wtoi(argv[3]);
    if (moment == L"copy") {
        platform::SetFaultHook([](platform::Operation op, std::wstring_view name) {
            if (op == platform::Operation::Copy) {
                StopHereIfDue(name);
            }
            return DWORD{0};
        });
    } else if (moment == L"remove") {
        platform::SetFaultHook([](platform::Operation op, std::wstring_view name) {
            if (op == platform::Operation::RemoveFile) {
                StopHereIfDue(name);
            }
            return DWORD{0};
        });
    } else {
        return 2;
    }
    return console::Run(std::vector<std::wstring>(argv + 4, argv + argc));
}
