// The real program against a temporary installation: start-up, the window as
// designed, start-up failures and the ways out.
#include <gtest/gtest.h>
// The common controls need windows.h first.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <functional>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"
#include "tests/ui/window_driver.h"

namespace {

using apptest::FindChild;
using apptest::OrvantaInstallation;
using apptest::RunningProgram;
using testdriver::BoundsInParent;

// The label is looked up by its whole text, so this constant must match the program's wording to
// the last character, the closing line break included; otherwise the lookup comes back empty.
const std::wstring kIntro =
    L"Datamappen i Orvanta ska användas exklusivt av Orvanta.\n"
    L"För de som uppgraderat från version 6 eller äldre finns det flera filer i Datamappen som "
    L"inte används av version 8.\n"
    L"Detta program tar bort alla filer i Datamappen och Programmappen som inte behövs.\n";
const std::wstring kObs =
    L"OBS! Har du felaktigt sparat andra filer i din Datamapp kommer även de att raderas.";
const std::wstring kIntro2 =
    L"Om du t.ex. har sparat hämtade filer i din Datamapp kommer de att raderas.\n"
    L"Sådana filer bör sparas i annan mapp.";
// The expected text for the start-up cases that set neither a register message nor a data-folder
// message: no version file, version 7 and no data-folder file.
const std::wstring kNotInstalled =
    L"Orvanta 8 är ej installerat eller ej installerat korrekt!\nProgrammet avslutas.";

// The ASSERT leaves only this helper, not the calling test. A caller that goes on to use the
// control must check it for null itself, as the picture and the data-folder field are checked
// below.
void ExpectAt(HWND control, int left, int top, const char* what) {
    ASSERT_NE(control, nullptr) << what;
    RECT r = BoundsInParent(control);
    EXPECT_EQ(r.left, left) << what;
    EXPECT_EQ(r.top, top) << what;
}

// An installation with a data folder whose name has a character of the ANSI
// code page, a register of one account, and nothing else.
class MainWindowTest : public testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so the location files and the register are in
    // place before a test body starts the program that reads them at start-up.
    MainWindowTest() : installation_(L"Räkning") {
        installation_.WriteLocationFiles();
        installation_.WriteRegister({{"1234-5678", "0999 9999"}});
    }

    // Outlives the RunningProgram in a test body: the body's locals are destroyed before the
    // fixture's members, so the program object goes first and the folder after it.
    OrvantaInstallation installation_;
};

// Checks the window from the outside in: title and frame style, size and place on the screen, then
// each control's position in client coordinates, and last where the keyboard focus ends up.
TEST_F(MainWindowTest, ShowsTheWindowAsDesigned) {
    RunningProgram program;
    ASSERT_TRUE(program.Started());
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(testdriver::WindowText(window), L"Orvanta, rensa Datamapp");
    // The styles are single bits in one value, hence the masks. The window can be maximised and
    // minimised, but it has no sizing border to drag.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the border must not resize";
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom edges are the width and the
    // height.
    EXPECT_EQ(client.right, 639);
    EXPECT_EQ(client.bottom, 219);
    RECT frame;
    GetWindowRect(window, &frame);
    // The tolerance of one pixel absorbs integer halving. A frame 645 wide on a screen 1024 wide
    // would start at 189 and end at 834; its centre comes out as 1023 / 2 = 511, against 512 for
    // the screen.
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    ExpectAt(FindChild(window, L"Static", kIntro), 8, 2, "Intro");
    ExpectAt(FindChild(window, L"Static", kObs), 40, 60, "Obs");
    ExpectAt(FindChild(window, L"Static", kIntro2), 8, 81, "Intro2");
    // The picture is found by its kind instead of by a text. The type is a number in the low bits
    // of the style, so those are masked out before the comparison, and the class is checked too
    // because the low style bits mean something else in other window classes.
    HWND picture = nullptr;
    for (HWND child : testdriver::Children(window)) {
        if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            testdriver::ClassName(child) == L"Static") {
            picture = child;
        }
    }
    ExpectAt(picture, 8, 51, "Image2");
    // A missing picture has already been reported by ExpectAt, which does not end this test; the
    // guard keeps a null handle out of the calls below.
    if (picture != nullptr) {
        RECT r = BoundsInParent(picture);
        EXPECT_EQ(r.right - r.left, 24);
        EXPECT_EQ(r.bottom - r.top, 24);
        // The size alone would also fit an empty control; a handle other than 0 shows that an icon
        // has been set in it.
        EXPECT_NE(SendMessageW(picture, STM_GETICON, 0, 0), 0);
    }

    // The data folder exactly as the data-folder file gave it, read-only.
    HWND datamapp = FindChild(window, L"Edit");
    ExpectAt(datamapp, 8, 140, "Datamapp");
    ASSERT_NE(datamapp, nullptr);
    // The comparison covers the whole path, with its closing backslash and the "ä" of the
    // fixture's folder name, which has to survive the way from the data-folder file into the
    // field.
    EXPECT_EQ(testdriver::WindowText(datamapp), installation_.DataFolder());
    EXPECT_TRUE(GetWindowLongPtrW(datamapp, GWL_STYLE) & ES_READONLY);
    RECT field = BoundsInParent(datamapp);
    EXPECT_EQ(field.right - field.left, 521);
    EXPECT_EQ(field.bottom - field.top, 18);
    HWND label = FindChild(window, L"Static", L"Nuvarande Datamapp");
    ASSERT_NE(label, nullptr);
    // Only the label's lower edge is fixed, at 137 for a field that starts at 140, so the label's
    // own height may differ without failing the test.
    EXPECT_EQ(BoundsInParent(label).bottom, 140 - 3) << "three pixels above the field";
    EXPECT_EQ(BoundsInParent(label).left, 8);

    HWND toolbar = apptest::ToolbarOf(window);
    ASSERT_NE(toolbar, nullptr);
    RECT bar = BoundsInParent(toolbar);
    EXPECT_EQ(bar.left, 0);
    // The bar is 41 pixels high and ends at the client area's lower edge: 219 - 41 = 178. The
    // field above it ends at 140 + 18 = 158, which leaves 20 pixels between them.
    EXPECT_EQ(bar.top, 219 - 41);
    EXPECT_EQ(bar.right, 639);
    EXPECT_EQ(bar.bottom, 219);

    // After start-up the keyboard is on the toolbar, not in the field.
    EXPECT_TRUE(
        testsupport::WaitUntil([&] { return testdriver::FocusOf(window) == toolbar; }, 5000));

    testdriver::SaveScreenshot(window, testdriver::ScreenshotFolder() + L"main_window.bmp");
}

TEST_F(MainWindowTest, ToolbarHasItsThreeCommandsAndTwoSeparators) {
    RunningProgram program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    std::vector<testdriver::ToolbarButton> buttons =
        testdriver::ReadToolbar(apptest::ToolbarOf(window));
    // Members left out of an entry keep these defaults. The positions follow from the widths, each
    // left edge being the sum of the widths before it: 0 + 86 = 86, 86 + 8 = 94, 94 + 86 = 180,
    // 180 + 8 = 188. Changing one width moves everything to its right.
    struct Expected {
        bool separator = false;
        const wchar_t* caption = L"";
        int image = 0;  // or a separator's width
        int left = 0;
        int width = 0;
    } const expected[] = {
        {.caption = L"Visa filer", .image = 29, .left = 0, .width = 86},
        {.separator = true, .image = 8, .left = 86, .width = 8},
        {.caption = L"Starta rensning", .image = 30, .left = 94, .width = 86},
        {.separator = true, .image = 8, .left = 180, .width = 8},
        {.caption = L"Avsluta", .image = 65, .left = 188, .width = 86},
    };
    // Must end the test on a mismatch, since the loop uses one index for both lists. Separators
    // count as entries, which is why the commands have the indexes 0, 2 and 4 throughout these
    // tests.
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((buttons[i].style & BTNS_SEP) != 0, expected[i].separator);
        EXPECT_EQ(buttons[i].text, expected[i].caption);
        EXPECT_EQ(buttons[i].image, expected[i].image);
        EXPECT_EQ(buttons[i].rect.left, expected[i].left);
        EXPECT_EQ(buttons[i].rect.right - buttons[i].rect.left, expected[i].width);
        // A separator's height is left open; only the buttons must be 38 pixels high.
        if (!expected[i].separator) {
            EXPECT_EQ(buttons[i].rect.bottom - buttons[i].rect.top, 38);
        }
    }
}

// Pointing at a button shows its tool tip; Avsluta has none.
// Every command from the keyboard: with the focus on the toolbar, the arrow
// keys, Home, End and Tab reach each of its buttons, and Enter or Space
// presses the focused one as a click would. The keys go to the toolbar in
// order, through the program's own message loop.
TEST_F(MainWindowTest, EveryCommandCanBeGivenFromTheKeyboard) {
    // The bait for the cases that reach the warning: a file the cleaning would delete, so finding
    // it afterwards shows that answering No deleted nothing.
    installation_.WriteDataFile(L"photo.jpg", "not kept");
    // Which command a key sequence must trigger. It is recognised by its effect: the open-file
    // dialog, the warning box, or the end of the process.
    enum class Pressed { Visa, Start, Exit };
    struct Case {
        const char* keys;
        // The keys in the order sent, counted from the first button, where the focus is at
        // start-up. {End, Up, Enter} goes to Avsluta, back to Starta rensning and presses it;
        // three times Right passes Starta rensning and Avsluta and wraps to Visa filer.
        std::vector<UINT> presses;
        Pressed pressed;
    } const cases[] = {
        {"Enter", {VK_RETURN}, Pressed::Visa},
        {"Space", {VK_SPACE}, Pressed::Visa},
        {"Right, Enter", {VK_RIGHT, VK_RETURN}, Pressed::Start},
        {"Down, Space", {VK_DOWN, VK_SPACE}, Pressed::Start},
        {"Tab, Enter", {VK_TAB, VK_RETURN}, Pressed::Start},
        {"Right, Right, Enter", {VK_RIGHT, VK_RIGHT, VK_RETURN}, Pressed::Exit},
        {"Tab, Tab, Space", {VK_TAB, VK_TAB, VK_SPACE}, Pressed::Exit},
        {"Left from the first wraps to the last", {VK_LEFT, VK_RETURN}, Pressed::Exit},
        {"Right from the last wraps to the first",
         {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RETURN},
         Pressed::Visa},
        {"End, Up, Enter", {VK_END, VK_UP, VK_RETURN}, Pressed::Start},
        {"End, Home, Space", {VK_END, VK_HOME, VK_SPACE}, Pressed::Visa},
    };
    const std::wstring warning =
        L"Innan du rensar din Datamapp bör du skapa en säkerhetskopia i Orvanta.\n"
        L"Vill du fortsätta?";
    // Each sequence gets a program of its own, so it starts from the first button whatever the
    // case before it did, and an Avsluta case can end the process.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RunningProgram program;
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(window, nullptr);
        HWND toolbar = apptest::ToolbarOf(window);
        // Keys sent before the toolbar has the focus would not be a test of the toolbar, so the
        // sequence waits for it.
        ASSERT_TRUE(
            testsupport::WaitUntil([&] { return testdriver::FocusOf(window) == toolbar; }, 5000));
        for (UINT key : c.presses) {
            testdriver::PressKey(window, key);
        }
        switch (c.pressed) {
            case Pressed::Visa: {
                HWND dialog = testdriver::WaitForDialog(program.ProcessId(), 5000);
                if (dialog == nullptr) {
                    ADD_FAILURE() << "no open-file dialog";
                    // Inside the switch this continues the for loop: the failure is recorded and
                    // the remaining sequences still run, where an ASSERT would end the whole test.
                    continue;
                }
                // WaitForDialog would also deliver a warning or an error box; the file-name field
                // tells the open-file dialog from those.
                EXPECT_NE(testdriver::ChildById(dialog, 1148), nullptr) << "the open-file dialog";
                // Posted, not sent, so the test does not wait inside the dialog's own handling of
                // the click; the wait below sees it close.
                PostMessageW(testdriver::ChildById(dialog, IDCANCEL), BM_CLICK, 0, 0);
                EXPECT_TRUE(testsupport::WaitUntil([&] { return !IsWindow(dialog); }, 5000));
                EXPECT_TRUE(program.Running());
                break;
            }
            case Pressed::Start: {
                // The same warning as a click gives; No touches nothing.
                HWND box = testdriver::WaitForDialog(program.ProcessId(), 5000);
                if (box == nullptr) {
                    ADD_FAILURE() << "no warning";
                    continue;
                }
                EXPECT_EQ(testdriver::ReadDialog(box).text, warning);
                testdriver::ClickButton(box, L"&No");
                EXPECT_TRUE(testsupport::WaitUntil([&] { return !IsWindow(box); }, 5000));
                // Here the empty result is the success, so a passing case spends the whole second
                // waiting.
                EXPECT_EQ(testdriver::WaitForDialog(program.ProcessId(), 1000), nullptr)
                    << "no summary after No";
                EXPECT_TRUE(testsupport::Exists(installation_.DataFolder() + L"photo.jpg"));
                EXPECT_TRUE(program.Running());
                break;
            }
            case Pressed::Exit:
                // Avsluta shows no box to answer: the process has to end by itself, with status 0,
                // within five seconds.
                EXPECT_EQ(program.WaitForExit(5000), std::optional<DWORD>(0));
                break;
        }
    }
}

// Tab at the toolbar's last button, and Shift+Tab at its first, leave it for
// the data-folder field; coming back, the focus lands on the button at that
// end. Shift+Tab needs the keyboard's own Shift, so it goes through SendInput.
TEST_F(MainWindowTest, TabLeavesTheToolbarAtItsEndsAndComesBackToThem) {
    RunningProgram program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND toolbar = apptest::ToolbarOf(window);
    HWND datamapp = FindChild(window, L"Edit");
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return testdriver::FocusOf(window) == toolbar; }, 5000));
    // The first Tab goes from Visa filer to Starta rensning, the second to Avsluta, and the third
    // has no button left and moves on to the field.
    for (UINT key : {VK_TAB, VK_TAB, VK_TAB}) {
        testdriver::PressKey(window, key);
    }
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return testdriver::FocusOf(window) == datamapp; }, 5000));
    // Tab from the field: the first button.
    testdriver::PressKey(window, VK_TAB);
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return testdriver::FocusOf(window) == toolbar; }, 5000));
    // The focus check above only tells that the toolbar has the focus, not which button. Enter
    // settles that: the open-file dialog can only come from Visa filer, the first one.
    testdriver::PressKey(window, VK_RETURN);
    HWND dialog = testdriver::WaitForDialog(program.ProcessId());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(testdriver::ChildById(dialog, 1148), nullptr) << "Visa filer";
    PostMessageW(testdriver::ChildById(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !IsWindow(dialog); }, 5000));
    // The Shift+Tab below depends on this: once the dialog has closed, the focus must be back on
    // the toolbar, still at its first button.
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return testdriver::FocusOf(window) == toolbar; }, 5000));

    // Shift+Tab at the first button leaves for the field; from the field it
    // comes back to the last button.
    SetForegroundWindow(window);
    // SendInput delivers to whatever window is in the foreground, not to a given handle, so the
    // window had to be brought to the front before this chord.
    ASSERT_TRUE(testdriver::TypeChord({VK_SHIFT, VK_TAB}));
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return testdriver::FocusOf(window) == datamapp; }, 5000));
    ASSERT_TRUE(testdriver::TypeChord({VK_SHIFT, VK_TAB}));
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return testdriver::FocusOf(window) == toolbar; }, 5000));
    // Again Enter tells which button has the focus: the program ends only if it came back to
    // Avsluta, the last one.
    testdriver::PressKey(window, VK_RETURN);
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0)) << "Avsluta";
}

// The focused button shows it, and only while the toolbar has the focus.
TEST_F(MainWindowTest, TheFocusedButtonShowsIt) {
    RunningProgram program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND toolbar = apptest::ToolbarOf(window);
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return testdriver::FocusOf(window) == toolbar; }, 5000));
    const std::vector<testdriver::ToolbarButton> buttons = testdriver::ReadToolbar(toolbar);
    ASSERT_EQ(buttons.size(), 5u);
    using Look = std::vector<std::vector<DWORD>>;  // bVisa, bStart, bExit
    // Reads the three commands as they look on the screen, skipping the separators. The slots of
    // the result are therefore 0, 1 and 2 for the toolbar indexes 0, 2 and 4: onVisa[1] is Starta
    // rensning.
    auto look = [&] {
        Look pixels;
        for (int index : {0, 2, 4}) {
            pixels.push_back(testdriver::ScreenPixels(toolbar, buttons[index].rect));
        }
        return pixels;
    };
    // Each step waits until the screen shows the change, then for it to settle.
    auto after = [&](UINT key, const Look& before) {
        testdriver::PressKey(window, key);
        // The result is not checked here. If the screen never changes, the look comes back the
        // same as before and the comparisons at the end fail.
        testsupport::WaitUntil([&] { return look() != before; }, 3000);
        Sleep(200);
        return look();
    };
    // The pixels may be empty at first, so this waits until the first button can be read and then
    // lets the drawing settle; every later look is compared with this one.
    testsupport::WaitUntil([&] { return !look()[0].empty(); }, 3000);
    Sleep(300);
    const Look onVisa = look();
    ASSERT_FALSE(onVisa[0].empty());
    // Each step moves the focus one button to the right, so every button is seen both with and
    // without it.
    const Look onStart = after(VK_RIGHT, onVisa);
    testdriver::SaveScreenshot(window, testdriver::ScreenshotFolder() + L"toolbar_focus.bmp");
    const Look onExit = after(VK_RIGHT, onStart);
    // A button must differ between focused and unfocused, and two unfocused looks of it must be
    // equal. The second half catches a mark that is left behind when the focus moves on, or that
    // appears on the wrong button.
    EXPECT_NE(onVisa[0], onStart[0]) << "Visa filer no longer shows the focus";
    EXPECT_NE(onVisa[1], onStart[1]) << "Starta rensning shows it";
    EXPECT_EQ(onVisa[2], onStart[2]) << "Avsluta is as it was";
    EXPECT_EQ(onStart[0], onExit[0]);
    EXPECT_EQ(onVisa[1], onExit[1]) << "Starta rensning as without the focus";
    EXPECT_NE(onStart[2], onExit[2]) << "Avsluta shows it";
    // The focus in the field: no button shows it.
    const Look inField = after(VK_TAB, onExit);
    // Without this the three comparisons below could pass with the focus somewhere else than in
    // the field.
    ASSERT_EQ(testdriver::FocusOf(window), FindChild(window, L"Edit"));
    // Each button is compared with a look from when another one had the focus: Visa filer from
    // onStart, the other two from onVisa.
    EXPECT_EQ(inField[0], onStart[0]);
    EXPECT_EQ(inField[1], onVisa[1]);
    EXPECT_EQ(inField[2], onVisa[2]);
}

TEST_F(MainWindowTest, ToolTipsExplainTheCommands) {
    RunningProgram program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND toolbar = apptest::ToolbarOf(window);
    std::vector<testdriver::ToolbarButton> buttons = testdriver::ReadToolbar(toolbar);
    ASSERT_EQ(buttons.size(), 5u);
    // The toolbar index of a command and its tool tip; an empty tip means that none may appear.
    struct Case {
        int index;
        std::wstring tip;
    } const cases[] = {
        {0, L"Visar filerna i din Datamapp"},
        {2, L"Raderar de filer som inte behövs i din Datamapp"},
        {4, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The middle of the button in the toolbar's own coordinates. Starta rensning, from 94 to
        // 180, gives 137.
        const POINT inside{(buttons[c.index].rect.left + buttons[c.index].rect.right) / 2,
                           (buttons[c.index].rect.top + buttons[c.index].rect.bottom) / 2};
        // Two forms of one point are needed: SetCursorPos takes screen coordinates, while the
        // mouse message carries client coordinates.
        POINT onScreen = inside;
        ClientToScreen(toolbar, &onScreen);
        SetCursorPos(onScreen.x, onScreen.y);
        PostMessageW(toolbar, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
        std::wstring shown;
        // Polls until a tip with a text is visible. For Avsluta that must not happen, so its 1500
        // milliseconds always run out when the test passes; the 5000 for the others are only an
        // upper limit.
        testsupport::WaitUntil(
            [&] {
                for (HWND tip :
                     testdriver::WindowsOfClass(program.ProcessId(), L"tooltips_class32")) {
                    // The process may own tool-tip windows that are hidden at the moment, and
                    // those must not count.
                    if (IsWindowVisible(tip)) {
                        shown = testdriver::WindowText(tip);
                    }
                }
                return !shown.empty();
            },
            c.tip.empty() ? 1500 : 5000);
        EXPECT_EQ(shown, c.tip);
        // Takes the pointer off the button and waits for the tip to go, so the next case cannot
        // read this one's text. It matters most before Avsluta, which expects none.
        SetCursorPos(0, 0);
        testsupport::WaitUntil(
            [&] {
                for (HWND tip :
                     testdriver::WindowsOfClass(program.ProcessId(), L"tooltips_class32")) {
                    if (IsWindowVisible(tip)) {
                        return false;
                    }
                }
                return true;
            },
            3000);
    }
}

// The data folder's whole path shows on hover only when it does not fit the field.
TEST(DataFolderFieldTest, AWholePathTooLongForTheFieldShowsOnHover) {
    for (const wchar_t* name : {L"Data",
                                L"Bjästa Åkeri AB med ett långt namn, Orvanta Data för "
                                L"kassan i butiken på Storgatan"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        // The folder name is fixed when the installation is made, so each name needs its own
        // installation and its own program start.
        OrvantaInstallation installation(name);
        installation.WriteLocationFiles();
        installation.WriteRegister({{"01234567", "09999999"}});
        // Only tells the two names of the loop apart, "Data" having four characters; it measures
        // nothing. Another name longer than that would be expected to show a tip even if its path
        // fitted the field.
        const bool tooLong = std::wstring(name).size() > 4;
        RunningProgram program;
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(window, nullptr);
        HWND datamapp = FindChild(window, L"Edit");
        ASSERT_NE(datamapp, nullptr);
        RECT field{};
        GetClientRect(datamapp, &field);
        POINT onScreen{field.right / 2, field.bottom / 2};
        ClientToScreen(datamapp, &onScreen);
        SetCursorPos(onScreen.x, onScreen.y);
        PostMessageW(datamapp, WM_MOUSEMOVE, 0, MAKELPARAM(field.right / 2, field.bottom / 2));
        std::wstring shown;
        testsupport::WaitUntil(
            [&] {
                for (HWND tip :
                     testdriver::WindowsOfClass(program.ProcessId(), L"tooltips_class32")) {
                    if (IsWindowVisible(tip)) shown = testdriver::WindowText(tip);
                }
                return !shown.empty();
            },
            tooLong ? 5000 : 1500);
        // The tip must give the full path, as DataFolder() has it; for the short name the poll
        // runs its 1500 milliseconds and shown stays empty.
        EXPECT_EQ(shown, tooLong ? installation.DataFolder() : L"");
        // No wait for the tip to go is needed: the next round looks only at tips belonging to its
        // own new process.
        SetCursorPos(0, 0);
    }
}

TEST_F(MainWindowTest, MaximisedWindowKeepsItsLayoutWithTheToolbarAlongTheBottom) {
    RunningProgram program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND datamapp = FindChild(window, L"Edit");
    HWND obs = FindChild(window, L"Static", kObs);
    // Taken before maximising and relative to the parent, so the window's own move on the screen
    // does not count as a change.
    const RECT fieldBefore = BoundsInParent(datamapp);
    const RECT obsBefore = BoundsInParent(obs);

    PostMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return IsZoomed(window) != FALSE; }, 5000));
    RECT client;
    // The window can count as maximised before its controls have been laid out again, so this
    // waits until the toolbar is as wide as the grown client area. The last successful check
    // leaves that area in client for the comparisons below.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            GetClientRect(window, &client);
            return client.right > 639 &&
                   BoundsInParent(apptest::ToolbarOf(window)).right == client.right;
        },
        5000));
    const RECT fieldAfter = BoundsInParent(datamapp);
    const RECT obsAfter = BoundsInParent(obs);
    EXPECT_TRUE(EqualRect(&fieldBefore, &fieldAfter));
    EXPECT_TRUE(EqualRect(&obsBefore, &obsAfter));
    RECT bar = BoundsInParent(apptest::ToolbarOf(window));
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, client.right);
    EXPECT_EQ(bar.bottom, client.bottom);
    // The bar keeps its height of 41; only its width and its position follow the window.
    EXPECT_EQ(bar.bottom - bar.top, 41);
}

TEST_F(MainWindowTest, EveryWayOutEndsWithExitStatusZero) {
    // A way to close the program, given its main window. For Alt+F4 the message carries what the
    // keyboard would send: bit 29 says that Alt is down, and the 1 is the repeat count.
    struct Way {
        const char* name;
        std::function<void(HWND)> close;
    } const ways[] = {
        {"Avsluta", [](HWND w) { testdriver::ClickToolbarButton(apptest::ToolbarOf(w), 4); }},
        {"close control", [](HWND w) { testdriver::CloseWithControl(w); }},
        {"Alt+F4",
         [](HWND w) { PostMessageW(testdriver::FocusOf(w), WM_SYSKEYDOWN, VK_F4, (1 << 29) | 1); }},
        {"WM_CLOSE", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        RunningProgram program;
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(window, nullptr);
        // The Alt+F4 way posts to the focused control. With a null handle the message would go to
        // the test's own thread instead of the program, so the focus has to exist first.
        testsupport::WaitUntil([&] { return testdriver::FocusOf(window) != nullptr; }, 2000);
        way.close(window);
        EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
    }
}

// Each failing start-up step: the error box, no main window, exit status 0,
// however the box is closed.
TEST(StartupFailureTest, ShowsTheErrorBoxAndEndsWithoutAWindow) {
    // One broken installation and the text it must lead to. With both messages left empty the
    // plain "not installed" text is expected; the register's message is looked at first.
    struct Case {
        const char* name;
        std::function<void(OrvantaInstallation&)> prepare;
        // The register's message (with the register's path where it says
        // "%"), not "not installed".
        std::wstring registerMessage = {};
        // What the data folder is, when it is not there as a folder: said
        // instead of a missing register, with the folder and where its path
        // came from.
        std::wstring dataFolderIs = {};
    } const cases[] = {
        {.name = "no version file",
         .prepare =
             [](OrvantaInstallation& i) {
                 // Writes a complete installation and then takes away one file, so that only this
                 // one fault can cause the error box.
                 i.WriteLocationFiles();
                 i.WriteRegister({});
                 DeleteFileW(i.LocationFile(L"Version.txt").c_str());
             }},
        {.name = "version 7",
         .prepare =
             [](OrvantaInstallation& i) {
                 i.WriteLocationFiles("ORVANTA  7.2 build 20190101");
                 i.WriteRegister({});
             }},
        {.name = "no data-folder file",
         .prepare =
             [](OrvantaInstallation& i) {
                 i.WriteLocationFiles();
                 DeleteFileW(i.LocationFile(L"Data.txt").c_str());
             }},
        {.name = "no register",
         .prepare = [](OrvantaInstallation& i) { i.WriteLocationFiles(); },
         .registerMessage =
             L"Kontoregistret ORVW.AVS finns inte i Datamappen:\n%\nProgrammet avslutas."},
        {.name = "a data folder that does not exist",
         .prepare =
             [](OrvantaInstallation& i) {
                 i.WriteLocationFiles();
                 // RemoveDirectoryW removes only an empty folder, which is why this case writes no
                 // register into it.
                 RemoveDirectoryW(i.DataFolder().c_str());
             },
         .dataFolderIs = L"Datamappen finns inte:\n"},
        {.name = "a data folder that is a file",
         .prepare =
             [](OrvantaInstallation& i) {
                 i.WriteLocationFiles();
                 RemoveDirectoryW(i.DataFolder().c_str());
                 // The folder has to go first, since a file cannot take the name of an existing
                 // folder, and the closing backslash is cut off to get a file name.
                 testsupport::WriteBytes(i.DataFolder().substr(0, i.DataFolder().size() - 1),
                                         "a file");
             },
         .dataFolderIs = L"Datamappen är ingen mapp utan en fil:\n"},
        {.name = "a register shorter than its header",
         .prepare =
             [](OrvantaInstallation& i) {
                 i.WriteLocationFiles();
                 // The expected message quotes the size, so the 113 here and the one in the text
                 // must change together.
                 i.WriteDataFile(L"ORVW.AVS", std::string(113, 'r'));
             },
         .registerMessage = L"Kontoregistret ORVW.AVS är för kort för att vara ett "
                            L"kontoregister (113 byte):\n%\nProgrammet avslutas."},
    };
    for (const Case& c : cases) {
        // Seven cases closed in two ways make fourteen program starts.
        for (bool useCloseControl : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (useCloseControl ? ", close control" : ", OK"));
            // Made anew for each run, because prepare damages it. It is declared before the
            // program and therefore destroyed after it.
            OrvantaInstallation installation;
            c.prepare(installation);
            RunningProgram program;
            HWND box = testdriver::WaitForDialog(program.ProcessId());
            ASSERT_NE(box, nullptr);
            testdriver::DialogContent content = testdriver::ReadDialog(box);
            EXPECT_EQ(content.title, L"Error");
            EXPECT_EQ(content.buttons, std::vector<std::wstring>{L"OK"});
            EXPECT_TRUE(content.hasIcon);
            if (!c.registerMessage.empty()) {
                std::wstring expected = c.registerMessage;
                // Puts the register's full path in place of the "%". A register message without
                // one would make replace throw, since find would then return npos.
                expected.replace(expected.find(L'%'), 1, installation.DataFolder() + L"ORVW.AVS");
                EXPECT_EQ(content.text, expected);
            } else if (!c.dataFolderIs.empty()) {
                EXPECT_EQ(content.text, c.dataFolderIs + installation.DataFolder() +
                                            L"\nSökvägen till Datamappen kommer från filen " +
                                            installation.LocationFile(L"Data.txt") +
                                            L".\nProgrammet avslutas.");
            } else {
                EXPECT_EQ(content.text, kNotInstalled);
            }
            // Checked while the box is still open and again after the exit, so a main window
            // behind the box is noticed too.
            EXPECT_FALSE(program.MainWindowVisible());
            testdriver::SaveScreenshot(box, testdriver::ScreenshotFolder() + L"startup_error.bmp");
            if (useCloseControl) {
                testdriver::CloseWithControl(box);
            } else {
                testdriver::ClickButton(box, L"OK");
            }
            EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
            EXPECT_FALSE(program.MainWindowVisible());
        }
    }
}

TEST(StartupFailureTest, ARegisterHeldOpenByAnotherProgramEndsTheProgram) {
    OrvantaInstallation installation;
    installation.WriteLocationFiles();
    installation.WriteRegister({{"12345678", "87654321"}});
    // Keeps the register open from before the program starts until the test ends; it is declared
    // first, so it is let go only after the program object is gone.
    testsupport::HeldOpenFile held(installation.DataFolder() + L"ORVW.AVS");
    // If the file could not be held, the program would find a readable register and show no box,
    // so the test stops here with the real cause.
    ASSERT_TRUE(held.Holding());
    RunningProgram program;
    HWND box = testdriver::WaitForDialog(program.ProcessId());
    ASSERT_NE(box, nullptr);
    const testdriver::DialogContent content = testdriver::ReadDialog(box);
    EXPECT_EQ(content.title, L"Error");
    // Orvanta holds its register open while it makes a backup: the person is
    // told to wait, not that something is broken.
    EXPECT_EQ(content.text,
              L"Kontoregistret ORVW.AVS kunde inte läsas, eftersom ett annat program har det "
              L"öppet (till exempel Orvanta medan det gör en säkerhetskopia):\n" +
                  installation.DataFolder() +
                  L"ORVW.AVS\nVänta tills Orvanta är klart, eller stäng Orvanta, och starta "
                  L"sedan programmet igen.\nProgrammet avslutas.");
    testdriver::ClickButton(box, L"OK");
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_FALSE(program.MainWindowVisible());
}

}  // namespace
