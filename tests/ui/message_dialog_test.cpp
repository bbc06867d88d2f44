#include "ui/message_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "tests/ui/window_driver.h"
#include "ui/style.h"

namespace {

using testdriver::DialogContent;

enum class Action { Enter, Escape, CloseControl, ClickYes, ClickNo, ClickOk };

// The array is indexed by the enumerator's value, so it must keep the order of Action and grow
// with it: ClickYes is 3 and gives "Yes".
const char* Name(Action a) {
    const char* names[] = {"Enter", "Escape", "close control", "Yes", "No", "OK"};
    return names[static_cast<int>(a)];
}

using UniqueWindow = platform::UniqueHandle<platform::NullHandleTraits<HWND, &DestroyWindow>>;

// An owner window for the dialog, as the form would be.
UniqueWindow OwnerWindow() {
    // The predefined STATIC class needs no registration. With this place and size the owner's
    // centre is at (110, 60), far from the middle of the screen, which the test of the dialog's
    // position relies on.
    return UniqueWindow(CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr));
}

// Written by the helper thread and read by the test thread without a lock; the wait at the end of
// ShowAndAct orders the two. The defaults describe a dialog that never appeared, so check found
// first.
struct Observed {
    bool found = false;
    DialogContent content;
    bool ownerDisabled = false;
    bool focusOnDefault = false;
    std::wstring focusedCaption;
};

// Shows the dialog on this thread while a helper thread finds it, reads it
// and acts on it. If the action does not close it, the helper closes it
// anyway after a while, so a fault cannot hang the test.
int ShowAndAct(HWND owner, const std::wstring& text, ui::DialogType type, unsigned buttons,
               Action action, Observed& seen) {
    // Taken before the helper starts: inside the lambda GetCurrentThreadId would name the helper
    // itself.
    const DWORD thread = GetCurrentThreadId();
    const DWORD process = GetCurrentProcessId();
    // The async policy forces a real thread. A deferred one would run only at the wait below,
    // which is not reached while the dialog stays unanswered.
    auto helper = std::async(std::launch::async, [&] {
        HWND dialog = testdriver::WaitForDialog(process, 10000);
        if (dialog == nullptr) {
            return;
        }
        // The search goes by process, so the thread is compared to confirm that the dialog is the
        // one opened by this call.
        seen.found = GetWindowThreadProcessId(dialog, nullptr) == thread;
        seen.content = testdriver::ReadDialog(dialog);
        // IsWindowEnabled gives 0 for a null handle, so without the first test a missing owner
        // would count as disabled.
        seen.ownerDisabled = owner != nullptr && !IsWindowEnabled(owner);
        seen.focusedCaption = testdriver::WindowText(testdriver::FocusOf(dialog));
        switch (action) {
            case Action::Enter:
                testdriver::PressKey(dialog, VK_RETURN);
                break;
            case Action::Escape:
                testdriver::PressKey(dialog, VK_ESCAPE);
                break;
            case Action::CloseControl:
                testdriver::CloseWithControl(dialog);
                break;
            case Action::ClickYes:
                // ClickButton compares the whole window text, so the "&" of the access key belongs
                // to the caption.
                testdriver::ClickButton(dialog, L"&Yes");
                break;
            case Action::ClickNo:
                testdriver::ClickButton(dialog, L"&No");
                break;
            case Action::ClickOk:
                testdriver::ClickButton(dialog, L"OK");
                break;
        }
        if (!testsupport::WaitUntil([dialog] { return !IsWindow(dialog); }, 5000)) {
            // -100 is none of the results that the tests expect.
            EndDialog(dialog, -100);
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
    });
    int result = ui::MessageDlg(owner, text, type, buttons);
    // MessageDlg can return while the helper is still in its last poll, so seen is complete only
    // after this.
    helper.wait();
    return result;
}

// The results are the Windows button ids: IDOK 1, IDCANCEL 2, IDYES 6 and IDNO 7. Escape answers
// No, or OK where that is the only button, while the close control gives 2 in either case.
TEST(MessageDialogTest, ButtonsKeysAndCloseControlGiveTheirResults) {
    using ui::DialogType;
    const unsigned yesNo = ui::kButtonYes | ui::kButtonNo;
    struct Case {
        DialogType type;
        unsigned buttons;
        Action action;
        int result;
    } cases[] = {
        {DialogType::Warning, yesNo, Action::Enter, 6},
        {DialogType::Warning, yesNo, Action::Escape, 7},
        {DialogType::Warning, yesNo, Action::CloseControl, 2},
        {DialogType::Warning, yesNo, Action::ClickYes, 6},
        {DialogType::Warning, yesNo, Action::ClickNo, 7},
        {DialogType::Confirmation, ui::kButtonOk, Action::Enter, 1},
        {DialogType::Confirmation, ui::kButtonOk, Action::Escape, 1},
        {DialogType::Confirmation, ui::kButtonOk, Action::CloseControl, 2},
        {DialogType::Error, ui::kButtonOk, Action::ClickOk, 1},
        {DialogType::Error, ui::kButtonOk, Action::CloseControl, 2},
    };
    const UniqueWindow owner = OwnerWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.action)) + " on a dialog of type " +
                     std::to_string(static_cast<int>(c.type)));
        // A new record for each case, so that one without a dialog cannot pass on what the
        // previous case saw.
        Observed seen;
        EXPECT_EQ(ShowAndAct(owner.Get(), L"Fråga", c.type, c.buttons, c.action, seen), c.result);
        EXPECT_TRUE(seen.found);
        EXPECT_TRUE(seen.ownerDisabled) << "a modal dialog disables its owner";
        EXPECT_TRUE(IsWindowEnabled(owner.Get())) << "and enables it again when it closes";
    }
}

// The captions are the dialog's own, whatever the language of Windows; the
// default button (Enter) has the focus when the dialog opens.
TEST(MessageDialogTest, TitlesButtonsIconAndPlace) {
    using ui::DialogType;
    struct Case {
        DialogType type;
        unsigned buttons;
        std::wstring title;
        // Listed from left to right, the order ReadDialog sorts them into.
        std::vector<std::wstring> captions;
        std::wstring focused;
    } cases[] = {
        {DialogType::Warning,
         ui::kButtonYes | ui::kButtonNo,
         L"Warning",
         {L"&Yes", L"&No"},
         L"&Yes"},
        {DialogType::Error, ui::kButtonOk, L"Error", {L"OK"}, L"OK"},
        {DialogType::Confirmation, ui::kButtonOk, L"Confirm", {L"OK"}, L"OK"},
    };
    const std::wstring text =
        L"Innan du rensar din Datamapp bör du skapa en säkerhetskopia i Orvanta.\nVill du "
        L"fortsätta?";
    const UniqueWindow owner = OwnerWindow();
    for (const Case& c : cases) {
        Observed seen;
        ShowAndAct(owner.Get(), text, c.type, c.buttons, Action::CloseControl, seen);
        // Without a dialog the comparisons below would only look at defaults.
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.content.title, c.title);
        EXPECT_EQ(seen.content.text, text);
        EXPECT_EQ(seen.content.buttons, c.captions);
        EXPECT_TRUE(seen.content.hasIcon);
        EXPECT_EQ(seen.focusedCaption, c.focused);
        // Centred on the screen, not on the owner (which sits in a corner).
        const RECT& r = seen.content.bounds;
        // Halving whole pixels can lose one: a dialog 301 wide on a 1920 screen may span 809 to
        // 1110, whose centre comes out as 959 against 960.
        EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    }
}

TEST(MessageDialogTest, LongTextIsShownWhole) {
    // Lines break at the text's own line breaks; the dialog grows to fit them.
    std::wstring text;
    for (int i = 0; i < 12; ++i) {
        text += L"Rad " + std::to_wstring(i) + L": Din Datamapp har rensats på filer\n";
    }
    Observed seen;
    ShowAndAct(nullptr, text, ui::DialogType::Confirmation, ui::kButtonOk, Action::ClickOk, seen);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.content.text, text);
    // A lower bound only: twelve lines of at least 12 pixels make 144, and the frame and button
    // come on top.
    EXPECT_GT(seen.content.bounds.bottom - seen.content.bounds.top, 12 * 12);
}

}  // namespace

namespace {

// Runs the dialog on this thread while act works it from a helper thread,
// which closes it in the end whatever happened.
int ShowWhile(const std::wstring& text, ui::DialogType type, unsigned buttons,
              const ui::DialogAdditions& additions, const std::function<void(HWND)>& act) {
    const DWORD process = GetCurrentProcessId();
    auto helper = std::async(std::launch::async, [&] {
        HWND dialog = testdriver::WaitForDialog(process, 10000);
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        act(dialog);
        if (IsWindow(dialog)) {
            testdriver::CloseWithControl(dialog);
        }
        if (!testsupport::WaitUntil([dialog] { return !IsWindow(dialog); }, 5000)) {
            EndDialog(dialog, -100);
        }
    });
    const int result = ui::MessageDlg(nullptr, text, type, buttons, additions);
    helper.wait();
    return result;
}

// Ctrl+C as the keyboard gives it, once the dialog is in the foreground (a
// dialog takes the foreground when it opens).
void PressCtrlC(HWND dialog) {
    EXPECT_TRUE(testsupport::WaitUntil([dialog] { return GetForegroundWindow() == dialog; }, 3000));
    EXPECT_TRUE(testdriver::TypeChord({VK_CONTROL, 'C'}));
}

}  // namespace

// Ctrl+C copies the box as Windows' message box does: dashes around the
// title, the text and the captions (without their ampersands), CR LF line
// ends, whichever control has the focus; the box stays open.
TEST(MessageDialogTest, CtrlCCopiesTheBoxAsWindowsMessageBoxDoes) {
    struct Case {
        ui::DialogType type;
        unsigned buttons;
        std::wstring note;
        std::wstring expected;
    } const cases[] = {
        {ui::DialogType::Confirmation, ui::kButtonOk, L"",
         L"---------------------------\r\nConfirm\r\n---------------------------\r\n"
         L"Loggen finns här:\r\nC:\\Loggar\\Rensning.log\r\n---------------------------\r\n"
         L"OK   \r\n---------------------------\r\n"},
        {ui::DialogType::Warning, ui::kButtonYes | ui::kButtonNo, L"Och en rad till.",
         L"---------------------------\r\nWarning\r\n---------------------------\r\n"
         L"Loggen finns här:\r\nC:\\Loggar\\Rensning.log\r\nOch en rad till.\r\n"
         L"---------------------------\r\nYes   No   Mer…   \r\n"
         L"---------------------------\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        ui::DialogAdditions additions;
        additions.note = c.note;
        if (!c.note.empty()) {
            additions.moreCaption = L"Mer…";
        }
        std::wstring copied;
        bool stayedOpen = false;
        ShowWhile(L"Loggen finns här:\nC:\\Loggar\\Rensning.log", c.type, c.buttons, additions,
                  [&](HWND dialog) {
                      testdriver::EmptyTheClipboard();
                      PressCtrlC(dialog);
                      testsupport::WaitUntil(
                          [&] { return !(copied = testdriver::ClipboardText()).empty(); }, 3000);
                      stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
                  });
        EXPECT_EQ(copied, c.expected);
        EXPECT_TRUE(stayedOpen);
    }
}

// The added line stands under the text, the added button after the others;
// the button does its work with the dialog still open, and then Enter and the
// focus are on the default button again. Disabled, it does nothing.
TEST(MessageDialogTest, TheAddedLineAndButton) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        int pressed = 0;
        HWND pressedIn = nullptr;
        ui::DialogAdditions additions;
        additions.note = L"4 filer (1,2 MB) raderas.";
        additions.moreCaption = L"Visa lista…";
        additions.moreEnabled = enabled;
        additions.onMore = [&](HWND dialog) {
            ++pressed;
            pressedIn = dialog;
        };
        DialogContent content;
        HWND shown = nullptr;
        std::wstring focusAfter;
        RECT text{}, note{};
        const int result = ShowWhile(
            L"Vill du fortsätta?", ui::DialogType::Warning, ui::kButtonYes | ui::kButtonNo,
            additions, [&](HWND dialog) {
                shown = dialog;
                content = testdriver::ReadDialog(dialog);
                text = testdriver::BoundsInParent(testdriver::ChildById(dialog, ui::kDialogTextId));
                note = testdriver::BoundsInParent(testdriver::ChildById(dialog, ui::kDialogNoteId));
                testdriver::ClickButton(dialog, L"Visa lista…");
                testsupport::WaitUntil([&] { return pressed > 0; }, enabled ? 3000 : 500);
                Sleep(200);
                focusAfter = testdriver::WindowText(testdriver::FocusOf(dialog));
                testdriver::PressKey(dialog, VK_RETURN);
            });
        EXPECT_EQ(content.text, L"Vill du fortsätta?");
        EXPECT_EQ(content.note, L"4 filer (1,2 MB) raderas.");
        EXPECT_GE(note.top, text.bottom);
        EXPECT_EQ(content.buttons, (std::vector<std::wstring>{L"&Yes", L"&No", L"Visa lista…"}));
        EXPECT_EQ(pressed, enabled ? 1 : 0);
        if (enabled) {
            EXPECT_EQ(pressedIn, shown);
        }
        EXPECT_EQ(focusAfter, L"&Yes");
        EXPECT_EQ(result, ui::kAnswerYes) << "Enter chooses Yes afterwards";
    }
}
