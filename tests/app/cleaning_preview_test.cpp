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
using Files = std::vector<std::pair<std::wstring, std::string>>;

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

    // A data folder of its own in folder, holding files (a name with a
    // closing backslash is a folder).
    void LayOut(const testsupport::TempFolder& folder, const Files& files) {
        data_ = folder.Path() + L"\\";
        for (const auto& [name, bytes] : files) {
            if (name.back() == L'\\') {
                testsupport::MakeFolders(data_ + name);
            } else {
                WriteBytes(data_ + name, bytes);
            }
        }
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
        Files files;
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
        LayOut(folder, c.files);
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

// The list shows under each subfolder that goes the files it holds, at any
// depth, from the listing that measured it, so that their sizes add up to
// the folder's; and last the totals. A folder not read to its end shows no
// size, as the console shows it, and under it what could be read.
TEST_F(CleaningPreviewTest, TheListShowsWhatEachFolderHoldsAndTheTotals) {
    struct Row {
        std::wstring name, size;
        bool part;
        bool operator==(const Row&) const = default;
    };
    struct Case {
        const char* name;
        Files files;
        std::wstring unreadable;  // a folder whose listing fails
        std::vector<Row> rows;
        std::vector<std::wstring> closing;
    } const cases[] = {
        {"files at any depth",
         {{L"a\\x.dat", std::string(1500, 'x')}, {L"a\\b\\c\\y.txt", "y"}, {L"MWN.POS", "pos"}},
         {},
         {{L"a\\", L"1,5 kB", false},
          {L"    b\\c\\y.txt", L"1 byte", true},
          {L"    x.dat", L"1,5 kB", true},
          {L"MWN.POS", L"3 byte", false}},
         {L"Sammanlagt", L"1,5 kB", L"1 fil (3 byte) och 1 mapp (som innehåller 2 filer, 1,5 kB)"}},
        {"a folder that holds no file",
         {{L"tom\\inne\\", ""}, {L"BACKUP\\old.jpg", "jpg"}},
         {},
         {{L"tom\\", L"0 byte", false}, {L"BACKUP\\old.jpg", L"3 byte", false}},
         {L"Sammanlagt", L"3 byte", L"1 fil (3 byte) och 1 mapp"}},
        {"a folder read in part",
         {{L"a\\x.dat", "12"}, {L"a\\l\\y.dat", "y"}},
         L"a\\l",
         {{L"a\\", L"", false}, {L"    x.dat", L"2 byte", true}},
         {L"Sammanlagt", L"2 byte", L"1 mapp (som innehåller 1 fil, 2 byte)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        LayOut(folder, c.files);
        CleaningPreview preview;
        {
            const std::wstring unreadable = c.unreadable.empty() ? L"" : data_ + c.unreadable;
            testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
                return op == platform::Operation::HoldFolder && !unreadable.empty() &&
                               name.ends_with(unreadable.substr(2))
                           ? DWORD{ERROR_ACCESS_DENIED}
                           : DWORD{0};
            });
            preview = Preview();
        }
        const ui::ListContent list = preview.List();
        std::vector<Row> rows;
        for (const ui::ListRow& row : list.rows) {
            rows.push_back({row.cells.at(0), row.cells.at(1), row.partOfAbove});
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(list.closingRow, c.closing);
    }
}

}  // namespace
