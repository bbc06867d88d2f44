// Test helper: ORVCleanP stopped dead at a chosen moment of its cleaning, as
// by a power cut or the task manager: no destructor runs and nothing is
// written after it.
// Usage: killed_window ENDING COUNT
// Runs ORVCleanP's window in this process and ends the process at once, with
// exit status 86, just before the COUNT-th file deletion of a path that ends
// with ENDING. Without arguments it is ORVCleanP as it is.
#include <windows.h>
#include <shellapi.h>

#include <exception>
#include <string>

#include "app/main_form.h"
#include "platform/seam.h"
#include "platform/system.h"
#include "ui/application.h"
#include "ui/style.h"

namespace {

constexpr UINT kKilled = 86;

std::wstring gEnding;
int gLeft = 0;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv != nullptr && argc == 3) {
        gEnding = argv[1];
        gLeft = _wtoi(argv[2]);
        platform::SetFaultHook([](platform::Operation op, std::wstring_view name) {
            if (op == platform::Operation::RemoveFile && name.ends_with(gEnding) && --gLeft == 0) {
                TerminateProcess(GetCurrentProcess(), kKilled);
            }
            return DWORD{0};
        });
    }
    // As ORVCleanP's own entry.
    const platform::ComApartment com;
    ui::Application Application;
    try {
        Application.Initialize();
        Application.MainFormOnTaskBar = true;
        ui::StyleManager::TrySetStyle(L"Iceberg Classico", true);
        Application.CreateForm(app::Form1);
        Application.Run();
    } catch (const std::exception& error) {
        Application.ShowException(&error);
    } catch (...) {
        Application.ShowException(nullptr);
    }
    return 0;
}
