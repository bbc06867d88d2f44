// The preview the window runs before its warning, on real folders: the
// warning's line, and that a clean held to what it listed removes nothing
// more, also when the preview could not read everything.
#include "app/cleaning_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixtures.h"

namespace {

using app::CleaningPreview;
using testsupport::TreeListing;
using testsupport::WriteBytes;
using Names = std::vector<std::wstring>;

class CleaningPreviewTest : public testing::Test {
  protected:
    CleaningPreviewTest() : data_(folder_.Path() + L"\\") {}

    CleaningPreview Preview() {
        CleaningPreview preview;
        cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Preview, &preview);
        return preview;
    }
    // The clean after the Yes, held to what the preview listed.
    void CleanAsConfirmed(const CleaningPreview& preview) {
        cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Delete, nullptr, {}, nullptr,
                                 {}, &preview.Confirmed());
    }

    testsupport::TempFolder folder_;
    std::wstring data_;
    cleaning::AccountIndex accounts_;
};

// The line counts the files at the top with their size, the folders with
// what they hold, in the words and numbers the reports use.
TEST_F(CleaningPreviewTest, TheLineCountsWhatGoes) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, std::string>> files;
        std::wstring line;
    } const cases[] = {
        {"nothing", {{L"Kontakt.DBF", "kept"}}, L"Det finns ingenting att radera."},
        {"one file",
         {{L"photo.jpg", "12345"}},
         L"1 fil (5 byte) raderas. Orvantas filer och kontonas filer ligger kvar."},
        {"folders only",
         {{L"a\\x.txt", std::string(1500, 'x')}, {L"BACKUP\\b\\c\\y.txt", "y"}},
         L"2 mappar (som innehåller 2 filer, 1,5 kB) raderas. Orvantas filer och kontonas filer "
         L"ligger kvar."},
        {"files, and folders that hold none",
         {{L"MWN.POS", "pos"}, {L"BACKUP\\old.jpg", "jpg"}, {L"tom\\", ""}},
         L"2 filer (6 byte) och 1 mapp raderas. Orvantas filer och kontonas filer ligger kvar."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        data_ = folder.Path() + L"\\";
        for (const auto& [name, bytes] : c.files) {
            if (name.back() == L'\\') {
                testsupport::MakeFolders(data_ + name);
            } else {
                WriteBytes(data_ + name, bytes);
            }
        }
        const CleaningPreview preview = Preview();
        EXPECT_EQ(preview.Line(), c.line);
        EXPECT_FALSE(preview.Failed());
    }
}

// A walk the preview could not enter is not counted and the line says so;
// what it did not see stays, although the clean itself could now enter it.
TEST_F(CleaningPreviewTest, WhatThePreviewCouldNotReadStays) {
    WriteBytes(data_ + L"photo.jpg", "x");
    WriteBytes(data_ + L"BACKUP\\old.jpg", "x");
    CleaningPreview preview;
    {
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
            return op == platform::Operation::HoldFolder && name == data_ + L"BACKUP"
                       ? DWORD{ERROR_ACCESS_DENIED}
                       : DWORD{0};
        });
        preview = Preview();
    }
    EXPECT_TRUE(preview.Failed());
    EXPECT_EQ(preview.Line(),
              L"1 fil (1 byte) raderas. Orvantas filer och kontonas filer ligger kvar. "
              L"Förhandsvisningen kunde inte läsa allt i Datamappen: det som inte räknas här "
              L"ligger kvar.");
    CleanAsConfirmed(preview);
    EXPECT_EQ(TreeListing(folder_.Path()), (Names{L"BACKUP\\", L"BACKUP\\old.jpg"}));
}

// A data folder the preview could not read at all: nothing is counted, the
// line says that nothing goes, and nothing does.
TEST_F(CleaningPreviewTest, APreviewThatReadNothingDeletesNothing) {
    WriteBytes(data_ + L"photo.jpg", "x");
    WriteBytes(data_ + L"BACKUP\\old.jpg", "x");
    CleaningPreview preview;
    {
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) {
            return op == platform::Operation::FindFirst ? DWORD{ERROR_ACCESS_DENIED} : DWORD{0};
        });
        preview = Preview();
    }
    EXPECT_TRUE(preview.Failed());
    EXPECT_TRUE(preview.Going().empty());
    EXPECT_EQ(preview.Line(),
              L"Förhandsvisningen kunde inte läsa allt i Datamappen, så ingenting raderas.");
    CleanAsConfirmed(preview);
    EXPECT_EQ(TreeListing(folder_.Path()), (Names{L"BACKUP\\", L"BACKUP\\old.jpg", L"photo.jpg"}));
}

}  // namespace
