/*
 * Checks the style parser on descriptions given as text, and the style manager together with the
 * colours and the brush that follow the active style. The parser tests build their variants from
 * one valid description by replacing or appending a piece. The manager tests share state that
 * outlives a single test, so their fixture resets it after each one.
 */
#include "ui/style.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/window_driver.h"

namespace {

// Holds what the parser must accept: a comment, an empty line, both kinds of line ending, an "="
// without spaces and hex digits in mixed case. There is no line break at the end, so an appended
// line has to bring its own.
const std::string kValid =
    "# comment\r\n"
    "name = Iceberg Test\r\n"
    "\n"
    "face=#E6eef5\n"
    "text = #1C2B39\n"
    "toolbar = #D3E1ED\n"
    "toolbar-edge = #A9C0D4\n"
    "font = Segoe UI\n"
    "font-height = 12";

// The piece must occur in the text: otherwise find gives npos and replace throws
// std::out_of_range, so a case that no longer matches kValid cannot pass unaltered. Only the first
// occurrence is replaced.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(StyleTest, ParsesADescription) {
    auto style = ui::ParseStyle(kValid);
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->name, L"Iceberg Test");
    // RGB keeps red in the low byte, so the digits E6 EE F5 become the number 0x00F5EEE6.
    EXPECT_EQ(style->face, RGB(0xE6, 0xEE, 0xF5));
    EXPECT_EQ(style->text, RGB(0x1C, 0x2B, 0x39));
    EXPECT_EQ(style->toolBar, RGB(0xD3, 0xE1, 0xED));
    EXPECT_EQ(style->toolBarEdge, RGB(0xA9, 0xC0, 0xD4));
    EXPECT_EQ(style->fontName, L"Segoe UI");
    EXPECT_EQ(style->fontHeight, 12);

    // The escapes are the UTF-8 bytes of three letters, two for each, so the name must come out
    // three characters longer than "Isberg ", not six.
    auto swedish =
        ui::ParseStyle(Replace(kValid, "Iceberg Test", "Isberg \xC3\xA5\xC3\xA4\xC3\xB6"));
    ASSERT_TRUE(swedish.has_value());
    EXPECT_EQ(swedish->name, L"Isberg åäö");
}

// A damaged description is refused whole rather than giving half a look.
TEST(StyleTest, RefusesDamagedDescriptions) {
    const std::string damaged[] = {
        Replace(kValid, "face=#E6eef5", "face=#E6eef"),   // five digits
        Replace(kValid, "face=#E6eef5", "face=E6EEF5"),   // no #
        Replace(kValid, "face=#E6eef5", "face=#G6EEF5"),  // not hexadecimal
        Replace(kValid, "face=#E6eef5\n", ""),            // a key missing
        kValid + "\nface=#000000",                        // a key twice
        kValid + "\nshadow=#000000",                      // an unknown key
        Replace(kValid, "font-height = 12", "font-height = 0"),
        Replace(kValid, "font-height = 12", "font-height = 12px"),
        Replace(kValid, "name = Iceberg Test", "name ="),  // empty name
        Replace(kValid, "name = Iceberg Test", "name Iceberg Test"),
        Replace(kValid, "Iceberg Test", "Iceberg \xC3"),  // broken UTF-8
        "",
    };
    for (const std::string& text : damaged) {
        EXPECT_FALSE(ui::ParseStyle(text).has_value()) << text;
    }
}

class StyleManagerTest : public testing::Test {
  protected:
    // Runs even when an ASSERT ends a test early, so no style stays active for the next test,
    // which may expect the system's colours or no active style.
    ~StyleManagerTest() override { ui::StyleManager::Reset(); }
};

TEST_F(StyleManagerTest, FindsTheStyleResourceByNameWithoutRegardToCase) {
    const COLORREF systemFace = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(ui::FaceColour(), systemFace);
    // Asked for in another case than it is stored in; the active style must still carry the stored
    // spelling.
    ASSERT_TRUE(ui::StyleManager::TrySetStyle(L"frost TEST", false));
    ASSERT_NE(ui::StyleManager::ActiveStyle(), nullptr);
    EXPECT_EQ(ui::StyleManager::ActiveStyle()->name, L"Frost Test");
    EXPECT_EQ(ui::FaceColour(), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(ui::TextColour(), RGB(0x40, 0x50, 0x60));
    EXPECT_EQ(ui::ToolBarColour(), RGB(0x70, 0x80, 0x90));
    LOGBRUSH brush{};
    GetObjectW(ui::FaceBrush(), sizeof brush, &brush);
    EXPECT_EQ(brush.lbColor, RGB(0x10, 0x20, 0x30)) << "the brush follows the style";
}

TEST_F(StyleManagerTest, AMissingOrDamagedStyleKeepsTheLookAsItWas) {
    ASSERT_TRUE(ui::StyleManager::TrySetStyle(L"Frost Test", false));
    // Reporting is off in both calls: an error box would block this thread, as no helper is there
    // to answer it.
    EXPECT_FALSE(ui::StyleManager::TrySetStyle(L"Broken Test", false));
    EXPECT_FALSE(ui::StyleManager::TrySetStyle(L"Iceberg Classico", false));
    ASSERT_NE(ui::StyleManager::ActiveStyle(), nullptr);
    EXPECT_EQ(ui::StyleManager::ActiveStyle()->name, L"Frost Test");
}

TEST_F(StyleManagerTest, AMissingStyleIsReportedInAnErrorBoxWhenAsked) {
    // The helper has to be started first, because TrySetStyle does not return until the error box
    // is answered.
    auto helper = testdriver::AnswerNextDialog(GetCurrentProcessId(), L"OK");
    EXPECT_FALSE(ui::StyleManager::TrySetStyle(L"Nordic Nowhere", true));
    testdriver::DialogContent content = helper.get();
    EXPECT_EQ(content.title, L"Error");
    EXPECT_EQ(content.text, L"Style 'Nordic Nowhere' not found.");
    EXPECT_EQ(ui::StyleManager::ActiveStyle(), nullptr);
}

}  // namespace
