#include "app/main_form.h"

#include <optional>

#include "app/cleaning_preview.h"
#include "cleaning/cleaning_command.h"
#include "platform/system.h"
#include "records/refusal_text.h"
#include "records/run_log.h"
#include "records/run_log_store.h"
#include "records/run_summary.h"
#include "records/start_up_text.h"
#include "texts/shared_texts.h"
#include "texts/window_texts.h"
#include "ui/application.h"
#include "ui/list_dialog.h"
#include "ui/message_dialog.h"
#include "ui/wait_cursor.h"
#include "undo/set_aside.h"

namespace app {

TForm1* Form1 = nullptr;

namespace {

constexpr COLORREF kMaroon = RGB(128, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);

ui::Font FormFont() { return ui::MakeFont(L"Segoe UI", 12, false, ANSI_CHARSET); }

// The cleaning run's question and summary, as the form's message dialogs.
// Before the question the preview runs, under the wait cursor, and the
// warning says what it found and offers the list of it; the clean after the
// Yes removes only that. Between the Yes and the summary the walks run
// without handling messages: the wait cursor shows that the window is busy
// until the summary (or until the run ends some other way).
class FormDialogs : public cleaning::RunDialogs {
  public:
    // note: a line the summary adds before where the log is (see
    // ProgramFolderNote); empty for none.
    FormDialogs(ui::Form& owner, const records::RunLog& log, std::wstring note,
                const cleaning::CleaningCommand& command)
        : form_(owner),
          owner_(owner.Handle()),
          log_(log),
          note_(std::move(note)),
          command_(command) {}
    void BeforeQuestion() override {
        const ui::WaitCursor busy;
        // The walks leave the data folder current. While the question waits
        // it must not be: a current folder is held open, and neither Orvanta
        // nor anyone else could rename or move it meanwhile. After any answer
        // but Yes the current folder is as it was.
        const platform::Result<std::wstring> current = platform::CurrentFolder();
        preview_ = CleaningPreview();
        command_.Preview(&preview_);
        if (current) {
            static_cast<void>(platform::SetCurrentFolder(*current));
        }
    }
    // Always the preview's set, empty when none ran: nothing it did not list goes.
    const cleaning::ConfirmedEntries* Confirmed() const override { return &preview_.Confirmed(); }
    bool AskToProceed(const std::wstring& text) override {
        ui::DialogAdditions additions;
        additions.note = preview_.Line();
        additions.moreCaption = texts::kShowListButton;
        additions.moreEnabled = !preview_.Going().empty();
        additions.onMore = [this](HWND warning) { ui::ListDlg(warning, preview_.List()); };
        const bool yes =
            ui::MessageDlg(owner_, text, ui::DialogType::Warning, ui::kButtonYes | ui::kButtonNo,
                           additions) == ui::kAnswerYes;
        if (yes) {
            busy_.emplace();
            // The walks handle no messages until the summary: without this
            // the window would show the warning's ghost all that while.
            form_.PaintNow();
        }
        return yes;
    }
    void ShowRefusal(const cleaning::Refusal& refusal) override {
        busy_.reset();
        ui::MessageDlg(owner_, records::RefusalText(refusal), ui::DialogType::Error, ui::kButtonOk);
    }
    void ShowSummary(const cleaning::RunCounts& counts) override {
        busy_.reset();
        // The log is written before the summary is shown.
        const records::RunLogWrite& written = log_.Written();
        records::LogPlace place;
        place.written = written.Ok();
        if (written) {
            place.path = *written;
        } else {
            place.inDataFolder = written.WhyNot().inDataFolder;
            place.whyNot = records::LogNotWrittenText(written.WhyNot());
        }
        ui::MessageDlg(owner_,
                       records::SummaryText(counts) + (note_.empty() ? L"" : L"\n" + note_) +
                           records::LogText(counts, place),
                       ui::DialogType::Confirmation, ui::kButtonOk);
    }

  private:
    ui::Form& form_;
    HWND owner_;
    const records::RunLog& log_;
    std::wstring note_;
    const cleaning::CleaningCommand& command_;
    CleaningPreview preview_;
    std::optional<ui::WaitCursor> busy_;
};

}  // namespace

TForm1::TForm1() {
    CreateComponents();
    // The last step of construction, before the window is ever shown. An
    // exception is shown and the form's creation goes on.
    try {
        FormCreate();
    } catch (...) {
        ui::ReportCurrentException();
    }
}

void TForm1::CreateComponents() {
    CreateHandle(L"TForm1", texts::kFormCaption, 639, 219);

    ilButImg.Load(L"BUTTONIMAGES", 16);
    Intro.Create(*this, 8, 2, FormFont());
    Obs.Create(*this, 40, 60, ui::MakeFont(L"Segoe UI", 12, true, ANSI_CHARSET), kMaroon);
    Intro2.Create(*this, 8, 81, FormFont());

    // The captions in the system's message font: Segoe UI of the design's
    // height on Windows, and narrow enough for "Starta rensning" wherever
    // Segoe UI is replaced by a wider font.
    ToolBar1.Create(*this, ui::MessageFont(), ilButImg, 86, 38);
    bVisa.Caption = texts::kShowFilesCaption;
    bVisa.Hint = texts::kShowFilesHint;
    bVisa.ImageIndex = 29;
    bVisa.OnClick = [this] { bVisaClick(); };
    ToolButton2.Kind = ui::ToolButtonKind::Separator;
    ToolButton2.Width = 8;
    bStart.Caption = texts::kStartCaption;
    bStart.Hint = texts::kStartHint;
    bStart.ImageIndex = 30;
    bStart.OnClick = [this] { bStartClick(); };
    ToolButton4.Kind = ui::ToolButtonKind::Separator;
    ToolButton4.Width = 8;
    bExit.Caption = texts::kExitCaption;
    bExit.ImageIndex = 65;
    bExit.OnClick = [this] { bExitClick(); };
    ToolBar1.AddButtons({&bVisa, &ToolButton2, &bStart, &ToolButton4, &bExit});
    AlignBottom(ToolBar1, 41);

    // Created after the toolbar: the toolbar comes first in the tab order.
    Datamapp.Create(*this, RECT{8, 140, 8 + 521, 140 + 18},
                    ui::MakeFont(L"Segoe UI Semibold", 12, true, ANSI_CHARSET), true,
                    texts::kDataFolderLabel, ui::MakeFont(L"Segoe UI", 11, false, ANSI_CHARSET),
                    kNavy);
    Image2.Create(*this, 8, 51, L"OBSPICTURE", 24);

    OnActivate = [this] { FormActivate(); };
}

void TForm1::FormCreate() {
    Intro.SetText(texts::kIntro);
    Obs.SetText(texts::kObs);
    Intro2.SetText(texts::kIntro2);
    if (LocateInstallation() < 0) {
        StartupFailure(records::StartFailureText(startUp_->WhyNot(), records::StartFace::Window));
        return;
    }
    // The full path, which is what the cleaning uses: a relative Data.txt
    // shows here where it leads.
    Datamapp.SetText(DataFolder());
    if (LoadAccountRegister() < 0 || !*startUp_) {
        StartupFailure(records::StartFailureText(startUp_->WhyNot(), records::StartFace::Window));
        return;
    }
}

void TForm1::StartupFailure(const std::wstring& message) {
    platform::SimpleBeep();
    ui::MessageDlg(Handle(), message, ui::DialogType::Error, ui::kButtonOk);
    // The window is never shown: the application's Run returns at once.
    ui::Application::Current()->Terminate();
}

void TForm1::bExitClick() { Close(); }

void TForm1::FormActivate() { SetFocus(ToolBar1.Handle()); }

void TForm1::bVisaClick() {
    FOpen.InitialDir = DataFolder();
    FOpen.Filter = texts::kAllFilesFilter;
    FOpen.Options = ui::ofReadOnly | ui::ofHideReadOnly | ui::ofNoChangeDir | ui::ofPathMustExist |
                    ui::ofFileMustExist | ui::ofNoNetworkButton | ui::ofEnableSizing;
    if (!FOpen.Execute(Handle())) {
        return;
    }
    // The name goes to Notepad exactly as the dialog gave it: a detour
    // through the ANSI code page would turn a character the code page lacks
    // into another and hand Notepad the name of a different file, or of none.
    // Nothing more is done when the start fails.
    static_cast<void>(platform::OpenInNotepadElevated(FOpen.FileName));
}

void TForm1::bStartClick() { CleanDataFolder(); }

const cleaning::StartUp* TForm1::Started() const {
    return startUp_ && *startUp_ ? &**startUp_ : nullptr;
}

const std::wstring& TForm1::DataFolder() const {
    static const std::wstring none;
    if (!startUp_) {
        return none;
    }
    // After a failure, what the steps before it reached.
    return *startUp_ ? (*startUp_)->dataFolder : startUp_->WhyNot().dataFolder;
}

const std::wstring& TForm1::ProgramFolder() const {
    static const std::wstring none;
    return Started() != nullptr ? Started()->programFolder : none;
}

const std::vector<host::AccountEntry>& TForm1::Accounts() const {
    static const std::vector<host::AccountEntry> none;
    return Started() != nullptr ? Started()->accounts : none;
}

// The start-up is made whole here, as the console makes it; its steps after
// this one answer from it.
int TForm1::LocateInstallation() {
    cleaning::StartRequest request;
    request.logFolder = records::RunLogFolder();
    request.setAsideHolding = undo::SetAsideFolderHolding;
    startUp_.emplace(cleaning::StartCleaning(request));
    if (const cleaning::StartUp* start = Started()) {
        accountIndex_ = cleaning::AccountIndex(start->accounts);
    }
    return *startUp_ || startUp_->WhyNot().step != cleaning::StartStep::Locate ? 0 : -1;
}

int TForm1::LoadAccountRegister() {
    return *startUp_ || startUp_->WhyNot().step != cleaning::StartStep::Register ? 0 : -1;
}

void TForm1::CleanDataFolder() {
    // An exception shown during start-up lets the window open; without the
    // register every account's files would count as foreign, so no cleaning.
    const cleaning::StartUp* start = Started();
    if (start == nullptr) {
        platform::SimpleBeep();
        ui::MessageDlg(Handle(), texts::kRegisterNotLoaded, ui::DialogType::Error, ui::kButtonOk);
        return;
    }
    // The log is a record only: whether it could be written changes neither
    // the run nor what the window says, unless it was kept out of the data
    // folder.
    records::RunLog log(L"ORVCleanP", start->dataFolder);
    const std::wstring note = records::ProgramFolderNote(start->programFolder);
    if (!note.empty()) {
        log.Note(note);
    }
    cleaning::CleaningCommand command(*start, accountIndex_);
    FormDialogs dialogs(*this, log, note, command);
    cleaning::CleanDataFolder(command, dialogs, &log);
}

}  // namespace app
