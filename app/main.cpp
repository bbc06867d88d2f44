// The process entry of ORVCleanP. It takes no arguments and ends with exit
// status 0 on every path, failures included.
#include <windows.h>

#include <exception>

#include "app/main_form.h"
#include "platform/system.h"
#include "ui/application.h"
#include "ui/style.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before the open-file dialog and the shell launch of "Visa filer".
    const platform::ComApartment com;
    ui::Application Application;
    try {
        Application.Initialize();
        Application.MainFormOnTaskBar = true;
        // Without the style the window keeps the system's look; the style
        // manager says so in its own box.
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
