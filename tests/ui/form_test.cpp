#include "ui/form.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/ui/window_driver.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/wait_cursor.h"

namespace {

// A form with one toolbar button whose handler fails.
class FailingForm : public ui::Form {
  public:
    FailingForm() {
        CreateHandle(L"FailingForm", L"Prov", 300, 120);
        bar.Create(*this, ui::MessageFont(), images, 86, 38);
        button.Caption = L"Fel";
        button.OnClick = [] { throw std::runtime_error("Filen kunde inte l\xe4sas"); };
        bar.AddButtons({&button});
        AlignBottom(bar, 41);
    }
    ui::ImageList images;
    ui::ToolBar bar;
    ui::ToolButton button;
};

// An exception must never cross the window procedure: it is shown in the
// error box with its message, and the window goes on.
TEST(FormTest, AnExceptionInAHandlerIsShownAndTheWindowStays) {
    ui::Application application;
    FailingForm* form = nullptr;
    application.CreateForm(form);
    ASSERT_NE(form->Handle(), nullptr);

    auto helper = testdriver::AnswerNextDialog(GetCurrentProcessId(), L"OK");
    SendMessageW(form->Handle(), WM_COMMAND, form->button.CommandId,
                 reinterpret_cast<LPARAM>(form->bar.Handle()));
    testdriver::DialogContent content = helper.get();
    EXPECT_EQ(content.title, L"Error");
    EXPECT_EQ(content.text, L"Filen kunde inte läsas");  // ANSI text of the message
    EXPECT_TRUE(IsWindow(form->Handle()));
}

// Commands go to the control that owns the id; the dialog keys' IDOK and
// IDCANCEL, which reach the form when Enter or Escape is pressed, do nothing.
TEST(FormTest, CommandsReachTheirButtonOnly) {
    ui::Application application;
    FailingForm* form = nullptr;
    application.CreateForm(form);
    int clicks = 0;
    form->button.OnClick = [&clicks] { ++clicks; };
    for (WPARAM id : {WPARAM{IDOK}, WPARAM{IDCANCEL}, WPARAM(form->button.CommandId + 1)}) {
        SendMessageW(form->Handle(), WM_COMMAND, id, 0);
    }
    EXPECT_EQ(clicks, 0);
    SendMessageW(form->Handle(), WM_COMMAND, form->button.CommandId, 0);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// The wait cursor is the thread's cursor while the guard lives, and the one
// before it afterwards, whichever it was.
TEST(WaitCursor, SetWhileItLivesAndPutBackAfter) {
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    for (const wchar_t* before : {IDC_ARROW, IDC_IBEAM}) {
        SetCursor(LoadCursorW(nullptr, before));
        {
            ui::WaitCursor busy;
            EXPECT_EQ(GetCursor(), wait);
        }
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, before));
    }
}

}  // namespace
