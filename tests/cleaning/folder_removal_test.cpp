#include "cleaning/folder_removal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/fixtures.h"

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
    const std::wstring old = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(dir.Path()));
    const int result = RemoveFolderTree(L"sub");
    platform::SetCurrentFolder(old);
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

TEST(RemoveFolderTree, StopsAtAFileHeldOpenByAnotherProcess) {
    TempFolder dir;
    // Listings come sorted here, so a.dat is met before the held file and the rest after it.
    WriteBytes(dir / L"top\\a.dat", "a");
    WriteBytes(dir / L"top\\mid\\b1.dat", "b");
    WriteBytes(dir / L"top\\mid\\b2.dat", "held");
    WriteBytes(dir / L"top\\mid\\b3.dat", "b");
    WriteBytes(dir / L"top\\z.dat", "z");
    testsupport::HeldOpenFile held(dir / L"top\\mid\\b2.dat");
    ASSERT_TRUE(held.Holding());

    EXPECT_EQ(RemoveFolderTree(dir / L"top"), 0);
    EXPECT_EQ(TreeListing(dir.Path()), (Names{L"top\\", L"top\\mid\\", L"top\\mid\\b2.dat",
                                              L"top\\mid\\b3.dat", L"top\\z.dat"}));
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

}  // namespace
