// The main form TForm1 (unit ORVCleanM): the program's only window. Its
// construction lays out the components and runs FormCreate, which finds
// Orvanta 8 and loads the account register before the window is shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cleaning/entry_rules.h"
#include "cleaning/start_up.h"
#include "host/account_register.h"
#include "platform/result.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace app {

class TForm1 : public ui::Form {
  public:
    TForm1();

    // Components.
    ui::ImageList ilButImg;
    ui::Label Intro;
    ui::Label Obs;
    ui::Label Intro2;
    ui::ToolBar ToolBar1;
    ui::ToolButton bVisa;
    ui::ToolButton ToolButton2;
    ui::ToolButton bStart;
    ui::ToolButton ToolButton4;
    ui::ToolButton bExit;
    ui::LabeledEdit Datamapp;
    ui::OpenDialog FOpen;
    ui::Image Image2;

    // Event handlers.
    void FormCreate();
    void bExitClick();
    void FormActivate();
    void bVisaClick();
    void bStartClick();

    // What the start-up found, only read afterwards: the folders are the full
    // paths, made once from what the location files name, that every step uses.
    const std::wstring& DataFolder() const;     // with its closing backslash
    const std::wstring& ProgramFolder() const;  // empty when none is named
    const std::vector<host::AccountEntry>& Accounts() const;

  private:
    // The form's design: window, components, their settings and handlers.
    void CreateComponents();

    // Start-up steps: 0 on success, -1 on failure; they show nothing.
    int LocateInstallation();
    int LoadAccountRegister();
    void CleanDataFolder();

    // Beep, error box, and the end of the application once the box is closed.
    void StartupFailure(const std::wstring& message);

    // The whole start-up as one value: a failure says which step stopped it.
    // A cleaning runs only with a start-up that passed.
    std::optional<platform::Result<cleaning::StartUp, cleaning::StartFailure>> startUp_;
    const cleaning::StartUp* Started() const;
    cleaning::AccountIndex accountIndex_;
};

// The one instance, created and owned by the application.
extern TForm1* Form1;

}  // namespace app
