#include "cleaning/folder_removal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/opened_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/set_aside_fixtures.h"

namespace {

using cleaning::RemoveFolderTree;
using testsupport::TempFolder;
using testsupport::TreeListing;
using testsupport::WriteBytes;
using Names = std::vector<std::wstring>;

TEST(IsDotEntry, OnlyTheTwoDotEntries) {
    EXPECT_EQ(cleaning::IsDotEntry(L"."), 1);
    EXPECT_EQ(cleaning::IsDotEntry(L".."), 1);
    for (const wchar_t* name : {L"...", L".a", L"a.", L"", L" .", L"x"}) {
        EXPECT_EQ(cleaning::IsDotEntry(name), 0) << testing::PrintToString(std::wstring(name));
    }
}

TEST(RemoveFolderTree, RemovesWholeTrees) {
    TempFolder dir;
    // Empty; nested files and folders; read-only, hidden and system files.
    testsupport::MakeFolders(dir / L"empty");
    WriteBytes(dir / L"full\\a.dat", "a");
    WriteBytes(dir / L"full\\b\\c\\d.dat", "d");
    WriteBytes(dir / L"full\\b\\e.dat", "");
    testsupport::MakeFolders(dir / L"full\\f\\g");
    WriteBytes(dir / L"attrs\\ro.dat", "r");
    WriteBytes(dir / L"attrs\\hidden.dat", "h");
    WriteBytes(dir / L"attrs\\sub\\system.dat", "s");
    SetFileAttributesW((dir / L"attrs\\ro.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW((dir / L"attrs\\hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW((dir / L"attrs\\sub\\system.dat").c_str(),
                       FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    WriteBytes(dir / L"sibling.dat", "stays");

    for (const wchar_t* name : {L"empty", L"full", L"attrs"}) {
        EXPECT_NE(RemoveFolderTree(dir / name), 0) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_EQ(TreeListing(dir.Path()), Names{L"sibling.dat"});
}

TEST(RemoveFolderTree, RelativePathFromTheCurrentFolder) {
    TempFolder dir;
    WriteBytes(dir / L"sub\\inner\\x.dat", "x");
    const std::wstring old = platform::CurrentFolder().Value();
    ASSERT_TRUE(platform::SetCurrentFolder(dir.Path()));
    const int result = RemoveFolderTree(L"sub");
    EXPECT_TRUE(platform::SetCurrentFolder(old));
    EXPECT_NE(result, 0);
    EXPECT_TRUE(TreeListing(dir.Path()).empty());
}

TEST(RemoveFolderTree, NoSuchFolderChangesNothing) {
    TempFolder dir;
    WriteBytes(dir / L"file.dat", "f");
    EXPECT_EQ(RemoveFolderTree(dir / L"missing"), 0);
    EXPECT_EQ(RemoveFolderTree(dir / L"file.dat"), 0);
    EXPECT_EQ(TreeListing(dir.Path()), Names{L"file.dat"});
}

TEST(RemoveFolderTree, StopsAtAFileHeldOpenByAnotherProcessWhichKeepsItsAttributes) {
    TempFolder dir;
    // Listings come sorted here, so a.dat is met before the held file and the rest after it.
    WriteBytes(dir / L"top\\a.dat", "a");
    WriteBytes(dir / L"top\\mid\\b1.dat", "b");
    WriteBytes(dir / L"top\\mid\\b2.dat", "held");
    WriteBytes(dir / L"top\\mid\\b3.dat", "b");
    WriteBytes(dir / L"top\\z.dat", "z");
    // Read-only: its deletion is tried with that attribute lifted.
    constexpr DWORD kAttributes =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(SetFileAttributesW((dir / L"top\\mid\\b2.dat").c_str(), kAttributes));
    testsupport::HeldOpenFile held(dir / L"top\\mid\\b2.dat");
    ASSERT_TRUE(held.Holding());

    const platform::Result<void, cleaning::RemovalFailure> removed =
        cleaning::RemoveFolderTreeOrWhyNot(dir / L"top");
    ASSERT_FALSE(removed);
    EXPECT_EQ(TreeListing(dir.Path()), (Names{L"top\\", L"top\\mid\\", L"top\\mid\\b2.dat",
                                              L"top\\mid\\b3.dat", L"top\\z.dat"}));
    EXPECT_EQ(removed.WhyNot().error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(removed.WhyNot().entry, L"mid\\b2.dat");
    EXPECT_EQ(GetFileAttributesW((dir / L"top\\mid\\b2.dat").c_str()) & kAttributes, kAttributes);
}

TEST(RemoveFolderTree, AListingThatFailsHalfwayIsAFailure) {
    TempFolder dir;
    for (const wchar_t* name : {L"1.dat", L"2.dat", L"3.dat", L"4.dat"})
        WriteBytes(dir / L"top\\" + name, "x");
    int fetches = 0;
    testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) -> DWORD {
        // ".", "..", 1.dat, 2.dat, then the listing breaks.
        return op == platform::Operation::FindNext && ++fetches == 4 ? ERROR_NETNAME_DELETED : 0;
    });
    EXPECT_EQ(RemoveFolderTree(dir / L"top"), 0);
    EXPECT_EQ(TreeListing(dir.Path()), (Names{L"top\\", L"top\\3.dat", L"top\\4.dat"}));
}

TEST(RemoveFolderTree, NamesAreTakenExactly) {
    // "keep." and "keep " name other entries than "keep" only in the exact form;
    // a removal that let the system drop the trailing dot would empty "keep".
    TempFolder dir;
    WriteBytes(dir / L"keep\\precious.dat", "p");
    const std::wstring exact = L"\\\\?\\" + dir.Path();
    ASSERT_TRUE(CreateDirectoryW((exact + L"\\keep.").c_str(), nullptr));
    testsupport::WriteBytesExact(dir.Path(), L"keep.\\junk.dat", "j");
    testsupport::WriteBytesExact(dir.Path(), L"keep.\\keep ", "j");

    EXPECT_NE(RemoveFolderTree(exact + L"\\keep."), 0);
    EXPECT_EQ(TreeListing(dir.Path()), (Names{L"keep\\", L"keep\\precious.dat"}));
}

TEST(RemoveFolderTree, TreesDeeperThanTheClassicPathLimit) {
    TempFolder dir;
    std::wstring path = dir / L"deep";
    while (path.size() < 600) path += L"\\level_of_a_deep_tree";
    WriteBytes(path + L"\\bottom.dat", "b");
    WriteBytes(dir / L"deep\\top.dat", "t");
    ASSERT_TRUE(testsupport::Exists(path + L"\\bottom.dat"));

    EXPECT_NE(RemoveFolderTree(dir / L"deep"), 0);
    EXPECT_TRUE(TreeListing(dir.Path()).empty());
}

TEST(RemoveFolderTree, NeverEntersAFolderLink) {
    TempFolder dir;
    WriteBytes(dir / L"outside\\canary.dat", "alive");
    WriteBytes(dir / L"victim\\a.dat", "a");
    ASSERT_TRUE(testsupport::MakeFolderLink(dir / L"outside", dir / L"victim\\link"))
        << "could not make a folder link";
    // Wine cannot remove a link to a non-empty folder, so the removal reports
    // failure here; on Windows the link itself goes. Either way the folder it
    // points to keeps its contents: that is what this shows. The link's own
    // removal is not shown here.
    RemoveFolderTree(dir / L"victim");
    EXPECT_EQ(testsupport::ReadAllBytes(dir / L"outside\\canary.dat"), "alive");
}

TEST(RemoveFolderTree, StopsAtANameNoPathCanExpress) {
    // One name, made from the Unix side: a path built from it leads out of
    // the folder, to keep.dat beside it.
    TempFolder dir;
    WriteBytes(dir / L"keep.dat", "keep");
    WriteBytes(dir / L"sub\\z.dat", "z");
    ASSERT_TRUE(testsupport::WriteFileUnix(dir / L"sub", L"..\\keep.dat", "junk"));
    const platform::Result<void, cleaning::RemovalFailure> removed =
        cleaning::RemoveFolderTreeOrWhyNot(dir / L"sub");
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.WhyNot().error, static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(TreeListing(dir.Path()),
              (Names{L"keep.dat", L"sub\\", L"sub\\..\\keep.dat", L"sub\\z.dat"}));
    // Measured, it counts as the file it is, and the counts are whole.
    const cleaning::TreeMeasure measure = cleaning::MeasureFolderTree(dir / L"sub");
    EXPECT_TRUE(measure.complete);
    EXPECT_EQ(measure.files, 2);
}

// A folder measured through the hold on the folder that listed it measures
// as it does by its path: the preview measures one way, the check after the
// answer the other, and an unchanged folder must read the same to both.
// One put in the listed folder's place meanwhile is measured as what it is.
TEST(MeasureFolderTree, ThroughTheFolderThatListedItAsByItsPath) {
    TempFolder dir;
    WriteBytes(dir / L"sub\\a.dat", "12345");
    WriteBytes(dir / L"sub\\deeper\\b.dat", "123");
    testsupport::MakeFolders(dir / L"sub\\empty");
    platform::PathKind kind;
    platform::Result<platform::UniqueFile> held = platform::HoldFolder(dir.Path(), kind);
    ASSERT_TRUE(held);
    platform::ListedEntry listed;
    {
        platform::Listing listing(*held, dir.Path());
        ASSERT_TRUE(listing.HasEntry());
        listed = listing.Entry();
    }
    ASSERT_EQ(listed.name, L"sub");
    const cleaning::TreeMeasure byPath = cleaning::MeasureFolderTree(dir / L"sub");
    const cleaning::TreeMeasure through =
        cleaning::MeasureFolderTreeIn(*held, listed, dir / L"sub");
    EXPECT_TRUE(byPath.complete && through.complete);
    EXPECT_EQ(through.files, 2);
    EXPECT_EQ(through.bytes, 8);
    EXPECT_EQ(through.files, byPath.files);
    EXPECT_EQ(through.bytes, byPath.bytes);
    EXPECT_EQ(through.contents, byPath.contents);

    // Another folder in its place: the listed index no longer matches.
    ASSERT_TRUE(MoveFileW((dir / L"sub").c_str(), (dir / L"away").c_str()));
    WriteBytes(dir / L"sub\\other.dat", "1");
    const cleaning::TreeMeasure other = cleaning::MeasureFolderTreeIn(*held, listed, dir / L"sub");
    EXPECT_EQ(other.files, 1);
    EXPECT_EQ(other.contents, cleaning::MeasureFolderTree(dir / L"sub").contents);
}

// What is removed is what was measured: a folder held for its removal is
// measured through that hold, keeps it (nothing can rename it away or put
// another in its place meanwhile), and is then removed through it.
TEST(MeasureFolderTree, AFolderHeldForItsRemovalKeepsItsHoldFromTheMeasureToTheRemoval) {
    TempFolder dir;
    WriteBytes(dir / L"sub\\a.dat", "12345");
    WriteBytes(dir / L"sub\\deeper\\b.dat", "123");
    platform::PathKind kind;
    platform::Result<platform::UniqueFile> parent = platform::HoldFolder(dir.Path(), kind);
    ASSERT_TRUE(parent);
    platform::ListedEntry listed;
    {
        platform::Listing listing(*parent, dir.Path());
        ASSERT_TRUE(listing.HasEntry());
        listed = listing.Entry();
    }
    const cleaning::TreeMeasure before = cleaning::MeasureFolderTree(dir / L"sub");
    platform::Result<platform::UniqueFile> held = platform::HoldFolderIn(
        *parent, listed.name, listed.fileId, dir / L"sub", kind, platform::HoldFor::Removal);
    ASSERT_TRUE(held);
    const cleaning::TreeMeasure measure = cleaning::MeasureHeldFolderTree(*held, dir / L"sub");
    EXPECT_TRUE(measure.complete);
    EXPECT_EQ(measure.files, 2);
    EXPECT_EQ(measure.bytes, 8);
    EXPECT_EQ(measure.contents, before.contents);
    ASSERT_TRUE(held->IsValid()) << "the measure let go of the hold";
    EXPECT_FALSE(MoveFileW((dir / L"sub").c_str(), (dir / L"away").c_str()));
    EXPECT_TRUE(cleaning::RemoveHeldFolderTree(*held, dir / L"sub"));
    EXPECT_FALSE(held->IsValid());
    EXPECT_TRUE(TreeListing(dir.Path()).empty());
}

TEST(RemoveFolderTree, AFolderIsRemovedThroughItsHoldNeverByItsPathAgain) {
    // At the moment each folder's own removal starts, another program tries
    // to rename it away and put an empty folder of its own in its place.
    // Removing by path once the hold is let go would remove that one, and
    // report the original gone while it lives on under its new name.
    for (const wchar_t* swapped : {L"victim\\sub", L"victim"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(swapped)));
        TempFolder dir;
        WriteBytes(dir / L"victim\\sub\\a.dat", "x");
        const std::wstring path = dir / swapped;
        bool tried = false, renamed = false;
        testsupport::ScopedFaultHook hook(
            [&](platform::Operation op, std::wstring_view name) -> DWORD {
                if (op == platform::Operation::RemoveFolder && !tried && name.ends_with(swapped)) {
                    tried = true;
                    renamed = MoveFileW(path.c_str(), (dir / L"moved").c_str()) != 0;
                    if (renamed) {
                        CreateDirectoryW(path.c_str(), nullptr);
                    }
                }
                return 0;
            });
        EXPECT_NE(RemoveFolderTree(dir / L"victim"), 0);
        ASSERT_TRUE(tried);
        EXPECT_FALSE(renamed) << "the folder was not held while it was removed";
        EXPECT_TRUE(TreeListing(dir.Path()).empty());
    }
}

// On Windows a folder whose files were all deleted can still answer "not
// empty" for a moment, while another program (a virus scanner, the indexer)
// has one of them open: its removal is tried again for a short while, and
// only then reported. The folder's answers are replayed through the fault
// seam; the files go for real.
TEST(RemoveFolderTree, AFolderNotYetEmptyIsTriedAgainForAShortWhile) {
    struct Case {
        const char* what;
        std::vector<DWORD> answers;  // the folder's first answers; 0 lets the removal go ahead
        DWORD error;                 // the removal's; 0: it succeeded
        bool retried;
    } const cases[] = {
        {"not empty twice, then empty", {ERROR_DIR_NOT_EMPTY, ERROR_DIR_NOT_EMPTY, 0}, 0, true},
        {"never empty", std::vector<DWORD>(1000, ERROR_DIR_NOT_EMPTY), ERROR_DIR_NOT_EMPTY, true},
        // Nothing a moment changes: reported at once.
        {"refused", std::vector<DWORD>(1000, ERROR_ACCESS_DENIED), ERROR_ACCESS_DENIED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        WriteBytes(dir / L"top\\sub\\a.dat", "a");
        WriteBytes(dir / L"top\\sub\\b.dat", "b");
        const std::wstring sub = dir / L"top\\sub";
        std::size_t asked = 0;
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
            if (op != platform::Operation::RemoveFolder || name != sub) {
                return DWORD{0};
            }
            return asked < c.answers.size() ? c.answers[asked++] : DWORD{0};
        });
        const ULONGLONG start = GetTickCount64();
        const platform::Result<void, cleaning::RemovalFailure> removed =
            cleaning::RemoveFolderTreeOrWhyNot(dir / L"top");
        const ULONGLONG took = GetTickCount64() - start;
        if (c.error == 0) {
            EXPECT_TRUE(removed);
            EXPECT_TRUE(TreeListing(dir.Path()).empty());
        } else {
            ASSERT_FALSE(removed);
            EXPECT_EQ(removed.WhyNot().error, c.error);
            EXPECT_EQ(removed.WhyNot().entry, L"sub\\");
            // What went stays gone; the folder that would not go stays.
            EXPECT_EQ(TreeListing(dir.Path()), (Names{L"top\\", L"top\\sub\\"}));
        }
        EXPECT_EQ(asked > 1, c.retried) << asked << " tries";
        EXPECT_LT(asked, 50u) << "a bounded number of tries";
        EXPECT_LT(took, 3000u) << "over a short while";
    }
}

TEST(RemoveFolderTree, EveryEntryIsExaminedTheFirstOneToo) {
    // A drive root lists neither "." nor "..": a removal that passed over
    // the first entry of every listing unexamined, taking it for ".", left
    // that entry behind.
    testsupport::SecondVolume volume;
    if (!volume.Ready()) {
        GTEST_SKIP() << "no second drive letter here";
    }
    const std::wstring root = volume.Path().substr(0, 3);  // "Q:\"
    WriteBytes(root + L"a.dat", "a");
    WriteBytes(root + L"b.dat", "b");
    WriteBytes(volume.Path() + L"\\c.dat", "c");
    // Windows never removes a drive root, Wine may remove the folder behind
    // it: only what it held is looked at.
    RemoveFolderTree(root);
    for (const std::wstring& entry : {root + L"a.dat", root + L"b.dat", volume.Path()}) {
        EXPECT_FALSE(testsupport::Exists(entry)) << testing::PrintToString(entry);
    }
}

TEST(RemoveFolderTree, TreesDeeperThanASmallStackCouldRecurseInto) {
    // With a stack frame per level, a recursive removal ran out of these
    // 32 KiB at about 120 levels (and of 64 KiB at about 280); the thread
    // then dies with its work undone. Deeper trees only cost Wine more time.
    constexpr int kLevels = 250;
    TempFolder dir;
    testsupport::MakeFolders(dir / L"d");
    ASSERT_TRUE(testsupport::MakeNestedFoldersUnix(dir / L"d", kLevels));
    cleaning::TreeMeasure measure;
    measure.complete = false;
    int removed = 0;
    ASSERT_TRUE(testsupport::OnSmallStack([&] {
        measure = cleaning::MeasureFolderTree(dir / L"d");
        removed = RemoveFolderTree(dir / L"d");
    }));
    EXPECT_TRUE(measure.complete);
    EXPECT_EQ(measure.files, kLevels);
    EXPECT_EQ(measure.bytes, kLevels);
    EXPECT_NE(removed, 0);
    EXPECT_TRUE(TreeListing(dir.Path()).empty());
}

TEST(RemoveFolderTree, AFolderSwappedForALinkDuringTheRemovalIsNeverEntered) {
    // Real folders and a real link; only the moment of the swap is chosen,
    // at the removal of a file. Before the fix the removal entered folders
    // by path on the word of a buffered listing: after a swap it emptied the
    // folder a link points to.
    struct Case {
        const wchar_t* trigger;  // the file whose removal starts the swap
        bool renameRefused;      // the folder to swap is held at that moment
    } const cases[] = {
        // The folder being emptied: held, so it cannot be renamed away. (Under
        // Wine the open listing alone refuses the rename too, since Wine's
        // FindFirstFileW shares no deletion; Windows' does.)
        {L"victim\\sub\\a.dat", true},
        // A folder not yet entered: swapped, then found to be a link when entered.
        {L"victim\\a.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.trigger)));
        TempFolder dir;
        for (const wchar_t* name : {L"a.dat", L"b.dat", L"c.dat"}) {
            WriteBytes(dir / L"outside\\" + name, "canary");
            WriteBytes(dir / L"victim\\sub\\" + name, "x");
        }
        WriteBytes(dir / L"victim\\a.dat", "x");
        const std::wstring trigger = dir / c.trigger;
        const std::wstring swapped = dir / L"victim\\sub";
        bool tried = false, renamed = false, linked = false;
        testsupport::ScopedFaultHook hook(
            [&](platform::Operation op, std::wstring_view name) -> DWORD {
                if (op == platform::Operation::RemoveFile && !tried && name == trigger) {
                    tried = true;
                    renamed = MoveFileW(swapped.c_str(), (dir / L"moved").c_str()) != 0;
                    linked = renamed && testsupport::MakeFolderLink(dir / L"outside", swapped);
                }
                return 0;
            });
        RemoveFolderTree(dir / L"victim");
        ASSERT_TRUE(tried);
        EXPECT_EQ(renamed, !c.renameRefused);
        if (renamed) {
            ASSERT_TRUE(linked) << "could not make a folder link";
        }
        for (const wchar_t* name : {L"a.dat", L"b.dat", L"c.dat"}) {
            EXPECT_TRUE(testsupport::Exists(dir / L"outside\\" + name))
                << testing::PrintToString(std::wstring(name));
        }
    }
}

}  // namespace
