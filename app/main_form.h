// The main form TForm1 (unit ORVCleanM): the program's only window. Its
// construction lays out the components and runs FormCreate, which finds
// Orvanta 8 and loads the account register before the window is shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cleaning/entry_rules.h"
#include "cleaning/folders_that_stay.h"
#include "host/account_register.h"
#include "host/installation.h"
#include "platform/files.h"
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

    // Filled once by FormCreate, only read afterwards. The full paths, made
    // once from what the location files name, are the folders every step
    // uses; the ANSI texts are derived from them.
    std::wstring DataFolderPath;     // full, with its closing backslash
    std::wstring ProgramFolderPath;  // full, with its closing backslash; empty when none is named
    std::string DataFolder;          // ANSI text, with its closing backslash
    std::string ProgramFolder;       // ANSI text; the cleaning never removes it
    // Its size is the number of accounts: no second field keeps a copy.
    std::vector<host::AccountEntry> Accounts;

  private:
    // The form's design: window, components, their settings and handlers.
    void CreateComponents();

    // Start-up steps: 0 on success, -1 on failure; they show nothing.
    int LocateInstallation();
    int LoadAccountRegister();
    void CleanDataFolder();

    // Beep, error box, and the end of the application once the box is closed.
    void StartupFailure(const std::wstring& message);

    cleaning::AccountIndex accountIndex_;
    bool registerLoaded_ = false;
    // Which file the register was read from: the cleaning run keeps it
    // under whatever case its name has.
    std::optional<platform::FileIdentity> registerFile_;
    // The data folder as found at start-up: a cleaning goes on only in that
    // very folder.
    std::optional<platform::FileIdentity> dataFolderIdentity_;
    // Why LoadAccountRegister failed, for the start-up failure's message.
    host::RegisterFailure registerFailure_;
    // The folders that stay, made at start-up: the data folder is checked
    // against them then and again after the Yes, and the walks keep the
    // ones they need.
    cleaning::FoldersThatStay foldersThatStay_;
};

// The one instance, created and owned by the application.
extern TForm1* Form1;

}  // namespace app
