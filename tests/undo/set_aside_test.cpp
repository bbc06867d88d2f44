#include "undo/set_aside.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cleaning/folder_removal.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "tests/support/fixtures.h"
#include "tests/support/set_aside_fixtures.h"
#include "undo/set_aside_manifest.h"

namespace {

using testsupport::Snapshot;
using testsupport::TempFolder;
using testsupport::TreeNode;
using testsupport::WriteBytes;
using undo::MoveOutcome;
using Origin = cleaning::Walk;  // where the cleaning found an entry
using undo::RestoreOutcome;
using Names = std::vector<std::wstring>;
using Tree = std::vector<TreeNode>;

constexpr records::LocalTime kWhen{2024, 5, 7, 9, 3, 2};

// The restore of a set-aside folder that must begin: what it did, or an
// empty report and a failed case when it did not begin.
undo::RestoreReport Restored(const std::wstring& setAside) {
    auto restored = undo::RestoreSetAside(setAside, {});
    if (!restored) {
        ADD_FAILURE() << "the restore did not begin: refusal "
                      << static_cast<int>(restored.WhyNot().refusal) << ", error "
                      << restored.WhyNot().error;
        return {};
    }
    return std::move(restored).Value();
}

bool Contains(std::wstring_view text, std::wstring_view part) {
    return text.find(part) != std::wstring_view::npos;
}

// The nodes of a tree below one of its entries, re-rooted there.
Tree Below(const Tree& tree, const std::wstring& prefix) {
    Tree part;
    for (const TreeNode& node : tree) {
        if (node.path.rfind(prefix, 0) == 0 && node.path.size() > prefix.size()) {
            part.push_back({node.path.substr(prefix.size()), node.attributes, node.bytes});
        }
    }
    return part;
}

// Leaves out the entries whose path starts with one of the prefixes.
Tree Without(const Tree& tree, const std::vector<std::wstring>& prefixes) {
    Tree rest;
    for (const TreeNode& node : tree) {
        bool skip = false;
        for (const std::wstring& prefix : prefixes) {
            skip = skip || node.path.rfind(prefix, 0) == 0;
        }
        if (!skip) {
            rest.push_back(node);
        }
    }
    return rest;
}

std::optional<undo::Manifest> ManifestIn(const std::wstring& folder) {
    return undo::ParseManifest(testsupport::ReadAllBytes(folder + L"\\manifest.json"));
}

struct Entry {
    Origin origin;
    const wchar_t* name;
    std::int64_t bytes;
    const wchar_t* reason;
};

// What a cleaning takes from the data folder below: everything but the
// register and BACKUP itself. Names that differ only by where they are
// ("gammal.dat", "Mapp") show that each keeps its place.
const Entry kTaken[] = {
    {Origin::DataFolder, L"gammal.dat", 3, L"ingen regel behåller den"},
    {Origin::DataFolder, L"dold.dat", 6, L"tom fil"},
    {Origin::DataFolder, L"punkt.", 3, L"namn med punkt"},
    {Origin::DataFolder, L"Ärende Åkeri.txt", 2, L"svenska tecken"},
    {Origin::DataFolder, L"Mapp", 2, L"en mapp"},
    {Origin::Backup, L"gammal.dat", 10, L"i BACKUP"},
    {Origin::Backup, L"Mapp", 1, L"mapp i BACKUP"},
};

class SetAsideTest : public testing::Test {
  protected:
    std::wstring Data() const { return root_ / L"Data"; }

    // A data folder with files of every attribute, a name with a trailing
    // dot, Swedish letters, nested and empty folders, and its BACKUP.
    void LayOutData() {
        WriteBytes(Data() + L"\\ORVW.AVS", "register");
        WriteBytes(Data() + L"\\gammal.dat", "old");
        WriteBytes(Data() + L"\\dold.dat", "hidden");
        testsupport::WriteBytesExact(Data(), L"punkt.", "dot");
        WriteBytes(Data() + L"\\Ärende Åkeri.txt", "\xC3\xA5");
        WriteBytes(Data() + L"\\Mapp\\a.txt", "a");
        WriteBytes(Data() + L"\\Mapp\\Djup\\b.txt", "b");
        testsupport::MakeFolders(Data() + L"\\Mapp\\Tom");
        WriteBytes(Data() + L"\\BACKUP\\ORVW.AVS", "backup register");
        WriteBytes(Data() + L"\\BACKUP\\gammal.dat", "backup old");
        WriteBytes(Data() + L"\\BACKUP\\Mapp\\x.dat", "x");
        SetFileAttributesW((Data() + L"\\gammal.dat").c_str(), FILE_ATTRIBUTE_READONLY);
        SetFileAttributesW((Data() + L"\\dold.dat").c_str(),
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        SetFileAttributesW((Data() + L"\\Mapp\\Djup\\b.txt").c_str(),
                           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesW((Data() + L"\\Mapp").c_str(), FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesW((Data() + L"\\BACKUP\\Mapp").c_str(), FILE_ATTRIBUTE_SYSTEM);
    }

    std::unique_ptr<undo::SetAsideFolder> Start(const std::wstring& folder) {
        auto start = undo::StartSetAside(Data(), folder, kWhen, {});
        EXPECT_TRUE(start) << "refusal " << static_cast<int>(start.WhyNot().refusal) << ", error "
                           << start.WhyNot().error;
        return start ? std::move(start).Value() : nullptr;
    }

    TempFolder root_;
};

// ---- Move and restore, on one volume and across two --------------------

class SetAsideRoundTrip : public SetAsideTest, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            second_ = std::make_unique<testsupport::SecondVolume>();
            if (!second_->Ready()) {
                GTEST_SKIP() << "no second volume here (a drive letter on another file system)";
            }
            undo_ = second_->Path();
        } else {
            undo_ = root_ / L"Undo";
        }
    }
    bool AcrossVolumes() const { return GetParam(); }

    std::unique_ptr<testsupport::SecondVolume> second_;
    std::wstring undo_;
};

INSTANTIATE_TEST_SUITE_P(Volumes, SetAsideRoundTrip, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AcrossVolumes" : "SameVolume";
                         });

TEST_P(SetAsideRoundTrip, MoveThenRestoreGivesBackTheSameTree) {
    LayOutData();
    const Tree before = Snapshot(Data());
    auto folder = Start(undo_);
    ASSERT_TRUE(folder);
    const std::wstring setAside = folder->Path();

    for (const Entry& e : kTaken) {
        const undo::MoveResult moved = folder->SetAside(e.origin, e.name, e.bytes, e.reason);
        EXPECT_EQ(moved.outcome, MoveOutcome::Moved) << e.name << " error " << moved.error;
        EXPECT_EQ(moved.copied, AcrossVolumes()) << e.name;
    }
    // Only what was not taken is left; what was taken is at its place, attributes and all.
    EXPECT_EQ(Snapshot(Data()), (Tree{{L"BACKUP\\", FILE_ATTRIBUTE_DIRECTORY, ""},
                                      {L"BACKUP\\ORVW.AVS", 0, "backup register"},
                                      {L"ORVW.AVS", 0, "register"}}));
    EXPECT_EQ(Snapshot(setAside + L"\\Datamapp"), Without(before, {L"ORVW.AVS", L"BACKUP\\"}));
    EXPECT_EQ(Snapshot(setAside + L"\\BACKUP"), Without(Below(before, L"BACKUP\\"), {L"ORVW.AVS"}));

    ASSERT_TRUE(folder->Finish());
    const std::optional<undo::Manifest> manifest = ManifestIn(setAside);
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(manifest->dataFolder, Data());
    EXPECT_EQ(manifest->created, L"2024-05-07 09:03:02");
    ASSERT_EQ(manifest->entries.size(), std::size(kTaken));
    for (size_t i = 0; i < std::size(kTaken); ++i) {
        const Entry& e = kTaken[i];
        const undo::ManifestEntry& m = manifest->entries[i];
        const bool backup = e.origin == Origin::Backup;
        EXPECT_EQ(m.from, Data() + (backup ? L"\\BACKUP\\" : L"\\") + e.name);
        EXPECT_EQ(m.place, std::wstring(backup ? L"BACKUP\\" : L"Datamapp\\") + e.name);
        EXPECT_EQ(m.kind, std::wstring(e.name) == L"Mapp" ? undo::EntryKind::Folder
                                                          : undo::EntryKind::File);
        EXPECT_EQ(m.bytes, e.bytes);
        EXPECT_EQ(m.reason, e.reason);
    }
    folder.reset();

    const undo::RestoreReport report = Restored(setAside);
    ASSERT_EQ(report.entries.size(), std::size(kTaken));
    for (const undo::RestoredEntry& r : report.entries) {
        EXPECT_EQ(r.outcome, RestoreOutcome::Restored) << r.entry.place << " error " << r.error;
    }
    EXPECT_TRUE(report.folderRemoved);
    EXPECT_EQ(Snapshot(Data()), before);
    EXPECT_TRUE(testsupport::TreeListing(undo_).empty());
}

TEST_P(SetAsideRoundTrip, RestoreNeverOverwritesAndKeepsBoth) {
    LayOutData();
    const Tree before = Snapshot(Data());
    auto folder = Start(undo_);
    ASSERT_TRUE(folder);
    const std::wstring setAside = folder->Path();
    for (const wchar_t* name : {L"gammal.dat", L"Mapp", L"dold.dat"}) {
        ASSERT_EQ(folder->SetAside(Origin::DataFolder, name, 0, L"").outcome, MoveOutcome::Moved);
    }
    ASSERT_TRUE(folder->Finish());
    // Two of the old places are taken again: a new file, and a new folder of the same name.
    WriteBytes(Data() + L"\\gammal.dat", "new");
    WriteBytes(Data() + L"\\Mapp\\ny.txt", "new");
    const Tree taken = Snapshot(Data());

    undo::RestoreReport report = Restored(setAside);
    ASSERT_EQ(report.entries.size(), 3u);
    EXPECT_EQ(report.entries[0].outcome, RestoreOutcome::AlreadyThere);
    EXPECT_EQ(report.entries[1].outcome, RestoreOutcome::AlreadyThere);
    EXPECT_EQ(report.entries[2].outcome, RestoreOutcome::Restored);
    EXPECT_FALSE(report.folderRemoved);
    // Both versions are kept: the new ones in the data folder, the old in the set-aside folder.
    EXPECT_EQ(Without(Snapshot(Data()), {L"dold.dat"}), Without(taken, {L"dold.dat"}));
    EXPECT_EQ(Snapshot(setAside + L"\\Datamapp"),
              Without(before, {L"ORVW.AVS", L"BACKUP\\", L"dold.dat", L"punkt.", L"Ärende"}));
    // The manifest now lists only what stayed behind.
    const std::optional<undo::Manifest> left = ManifestIn(setAside);
    ASSERT_TRUE(left.has_value());
    ASSERT_EQ(left->entries.size(), 2u);
    EXPECT_EQ(left->entries[0].place, L"Datamapp\\gammal.dat");
    EXPECT_EQ(left->entries[1].place, L"Datamapp\\Mapp");

    // Once the new ones are out of the way, the rest goes back too.
    testsupport::RemoveTree(Data() + L"\\Mapp");
    ASSERT_TRUE(DeleteFileW((Data() + L"\\gammal.dat").c_str()));
    report = Restored(setAside);
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_EQ(report.entries[0].outcome, RestoreOutcome::Restored);
    EXPECT_EQ(report.entries[1].outcome, RestoreOutcome::Restored);
    EXPECT_TRUE(report.folderRemoved);
    EXPECT_EQ(Snapshot(Data()), before);
}

TEST_P(SetAsideRoundTrip, AFileHeldOpenElsewhereStaysInPlace) {
    LayOutData();
    const Tree before = Snapshot(Data());
    auto folder = Start(undo_);
    ASSERT_TRUE(folder);
    {
        testsupport::HeldOpenFile held(Data() + L"\\gammal.dat");
        ASSERT_TRUE(held.Holding());
        const undo::MoveResult moved = folder->SetAside(Origin::DataFolder, L"gammal.dat", 3, L"");
        EXPECT_EQ(moved.outcome, MoveOutcome::LeftInPlace);
        EXPECT_EQ(moved.error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_TRUE(testsupport::TreeListing(folder->Path() + L"\\Datamapp").empty());
    }
    EXPECT_EQ(Snapshot(Data()), before);
    EXPECT_TRUE(folder->Contents().entries.empty());
}

TEST_P(SetAsideRoundTrip, NamesThatAreNotOneEntryAreNeverMoved) {
    // ".." would be the data folder's parent, "a\b" an entry of a subfolder.
    LayOutData();
    auto folder = Start(undo_);
    ASSERT_TRUE(folder);
    const Names before = testsupport::TreeListing(root_.Path());
    const std::wstring lone = {L'x', wchar_t(0xD800)};
    for (const std::wstring& name :
         {std::wstring(L""), std::wstring(L"."), std::wstring(L".."), std::wstring(L"Mapp\\a.txt"),
          std::wstring(L"Mapp/a.txt"), std::wstring(L"Mapp\\"), std::wstring(L"a:b"), lone}) {
        for (const Origin origin : {Origin::DataFolder, Origin::Backup}) {
            EXPECT_EQ(folder->SetAside(origin, name, 0, L"").outcome, MoveOutcome::LeftInPlace)
                << testing::PrintToString(name);
        }
    }
    EXPECT_EQ(testsupport::TreeListing(root_.Path()), before);
    EXPECT_TRUE(testsupport::TreeListing(folder->Path() + L"\\Datamapp").empty());
}

// ---- Links -------------------------------------------------------------

// A folder link is moved as a link or not at all; what it leads to is never
// moved or entered. Windows renames a link itself. Under Wine a folder link
// is a Unix symbolic link, and Wine renames the folder it leads to instead:
// that folder must come straight back and the link stay, which is what this
// shows here. A canary file in the folder shows it was never moved away.
TEST_P(SetAsideRoundTrip, AFolderLinkIsMovedAsALinkOrNotAtAll) {
    LayOutData();
    WriteBytes(root_ / L"Outside\\canary.dat", "alive");
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"Outside", Data() + L"\\lank"));
    const Tree before = Snapshot(Data());
    const Tree outside = Snapshot(root_ / L"Outside");
    auto folder = Start(undo_);
    ASSERT_TRUE(folder);

    const undo::MoveResult moved = folder->SetAside(Origin::DataFolder, L"lank", 0, L"länk");
    EXPECT_EQ(moved.kind, undo::EntryKind::FolderLink);
    EXPECT_EQ(Snapshot(root_ / L"Outside"), outside);
    if (moved.outcome == MoveOutcome::Moved) {
        EXPECT_FALSE(AcrossVolumes());
        const DWORD attributes = GetFileAttributesW((folder->Path() + L"\\Datamapp\\lank").c_str());
        EXPECT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
        ASSERT_TRUE(folder->Finish());
        const undo::RestoreReport report = Restored(folder->Path());
        ASSERT_EQ(report.entries.size(), 1u);
        EXPECT_NE(report.entries[0].outcome, RestoreOutcome::Split);
    } else {
        EXPECT_EQ(moved.outcome, MoveOutcome::LeftInPlace);
        // Another volume takes no link; here, the system would not move it as one.
        EXPECT_EQ(moved.error, static_cast<DWORD>(AcrossVolumes() ? ERROR_NOT_SAME_DEVICE
                                                                  : ERROR_NOT_SUPPORTED));
        EXPECT_TRUE(testsupport::TreeListing(folder->Path() + L"\\Datamapp").empty());
        EXPECT_TRUE(folder->Contents().entries.empty());
    }
    EXPECT_EQ(Snapshot(root_ / L"Outside"), outside);
    EXPECT_EQ(Snapshot(Data()), before);
}

// ---- Across volumes: nothing is ever half moved --------------------------

class AcrossVolumes : public SetAsideTest {
  protected:
    void SetUp() override {
        if (!second_.Ready()) {
            GTEST_SKIP() << "no second volume here (a drive letter on another file system)";
        }
        LayOutData();
        before_ = Snapshot(Data());
        folder_ = Start(second_.Path());
        ASSERT_TRUE(folder_);
    }
    std::wstring Placed() const { return folder_->Path() + L"\\Datamapp"; }

    testsupport::SecondVolume second_;
    Tree before_;
    std::unique_ptr<undo::SetAsideFolder> folder_;
};

TEST_F(AcrossVolumes, ARenameThereIsRefusedByTheSystem) {
    // What the fixture stands for: the system itself reports the second volume.
    WriteBytes(root_ / L"probe.dat", "p");
    EXPECT_FALSE(
        MoveFileExW((root_ / L"probe.dat").c_str(), (second_.Path() + L"\\probe.dat").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
}

TEST_F(AcrossVolumes, AFolderHoldingALinkStaysWhole) {
    WriteBytes(root_ / L"Outside\\canary.dat", "alive");
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"Outside", Data() + L"\\Mapp\\lank"));
    const Tree withLink = Snapshot(Data());
    const undo::MoveResult moved = folder_->SetAside(Origin::DataFolder, L"Mapp", 0, L"");
    EXPECT_EQ(moved.outcome, MoveOutcome::LeftInPlace);
    EXPECT_EQ(moved.error, static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    EXPECT_EQ(Snapshot(Data()), withLink);
    EXPECT_TRUE(testsupport::TreeListing(Placed()).empty());
    EXPECT_EQ(testsupport::TreeListing(root_ / L"Outside"), Names{L"canary.dat"});
}

TEST_F(AcrossVolumes, AFolderWithAFileHeldOpenStaysWhole) {
    {
        testsupport::HeldOpenFile held(Data() + L"\\Mapp\\Djup\\b.txt");
        ASSERT_TRUE(held.Holding());
        const undo::MoveResult moved = folder_->SetAside(Origin::DataFolder, L"Mapp", 0, L"");
        EXPECT_EQ(moved.outcome, MoveOutcome::LeftInPlace);
        EXPECT_EQ(moved.error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_TRUE(testsupport::TreeListing(Placed()).empty());  // the partial copy is gone
    }
    EXPECT_EQ(Snapshot(Data()), before_);
}

TEST_F(AcrossVolumes, ACopyThatFailsHalfwayIsRemovedAgain) {
    int copies = 0;
    testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) {
        return op == platform::Operation::Copy && ++copies == 2 ? DWORD{ERROR_DISK_FULL} : 0;
    });
    const undo::MoveResult moved = folder_->SetAside(Origin::DataFolder, L"Mapp", 0, L"");
    EXPECT_EQ(moved.outcome, MoveOutcome::LeftInPlace);
    EXPECT_EQ(moved.error, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_TRUE(testsupport::TreeListing(Placed()).empty());
    EXPECT_EQ(Snapshot(Data()), before_);
}

TEST_F(AcrossVolumes, AFileWhoseOriginalCannotBeDeletedStays) {
    testsupport::ScopedFaultHook hook([](platform::Operation op, std::wstring_view name) -> DWORD {
        return op == platform::Operation::RemoveFile && Contains(name, L"\\Data\\gammal.dat")
                   ? ERROR_ACCESS_DENIED
                   : 0;
    });
    const undo::MoveResult moved = folder_->SetAside(Origin::DataFolder, L"gammal.dat", 3, L"");
    EXPECT_EQ(moved.outcome, MoveOutcome::LeftInPlace);
    EXPECT_EQ(moved.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(testsupport::TreeListing(Placed()).empty());  // the read-only copy too
    EXPECT_EQ(Snapshot(Data()), before_);                     // still read-only
}

// The original is deleted depth first: Mapp\a.txt, then Mapp\Djup with its
// read-only file, then the empty Mapp\Tom, which here cannot be removed.
DWORD FailRemovingTom(platform::Operation op, std::wstring_view name) {
    return op == platform::Operation::RemoveFolder && Contains(name, L"\\Data\\Mapp\\Tom")
               ? ERROR_ACCESS_DENIED
               : 0;
}

TEST_F(AcrossVolumes, AnOriginalThatCannotBeDeletedIsMadeWholeAgain) {
    testsupport::ScopedFaultHook hook(FailRemovingTom);
    const undo::MoveResult moved = folder_->SetAside(Origin::DataFolder, L"Mapp", 0, L"");
    EXPECT_EQ(moved.outcome, MoveOutcome::LeftInPlace);
    EXPECT_EQ(moved.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Snapshot(Data()), before_);
    EXPECT_TRUE(testsupport::TreeListing(Placed()).empty());
    EXPECT_TRUE(folder_->Contents().entries.empty());
}

TEST_F(AcrossVolumes, WhenTheOriginalCannotBeMadeWholeTheCopyStaysComplete) {
    testsupport::ScopedFaultHook hook(FailRemovingTom);
    // Copies back into the data folder fail too.
    testsupport::ScopedFaultHook copyBack([&](platform::Operation op, std::wstring_view name) {
        return op == platform::Operation::Copy && Contains(name, second_.Path())
                   ? DWORD{ERROR_DISK_FULL}
                   : 0;
    });
    const undo::MoveResult moved = folder_->SetAside(Origin::DataFolder, L"Mapp", 2, L"");
    EXPECT_EQ(moved.outcome, MoveOutcome::Split);
    EXPECT_EQ(moved.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Every byte of it is in the set-aside folder, and the manifest says where from.
    EXPECT_EQ(Snapshot(Placed() + L"\\Mapp"), Below(before_, L"Mapp\\"));
    ASSERT_EQ(folder_->Contents().entries.size(), 1u);
    EXPECT_EQ(folder_->Contents().entries[0].place, L"Datamapp\\Mapp");
}

// ---- Across volumes: only what was copied goes --------------------------

// Adds bytes to the end of an existing file, as a program that writes to it
// would.
void AppendBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Runs action once, just before the copy of the file whose path ends with
// the given text: the files are real, only the moment is chosen.
testsupport::ScopedFaultHook BeforeCopyOf(std::wstring ending, std::function<void()> action) {
    return testsupport::ScopedFaultHook(
        [ending = std::move(ending), action = std::move(action), done = false](
            platform::Operation op, std::wstring_view name) mutable -> DWORD {
            if (op == platform::Operation::Copy && !done && name.ends_with(ending)) {
                done = true;
                action();
            }
            return 0;
        });
}

// The folder Mapp is listed before anything of it is copied: a.txt, then
// Djup with b.txt, then Tom. While Djup\b.txt is copied, a file appears in
// Mapp and another in Djup, whose listing is read already; then the folder
// is taken by what was copied, and only by that.
TEST_F(AcrossVolumes, WhatAppearsInAFolderWhileItIsCopiedStaysWithItsFolder) {
    const auto hook = BeforeCopyOf(L"\\Mapp\\Djup\\b.txt", [&] {
        WriteBytes(Data() + L"\\Mapp\\ny.txt", "new");
        WriteBytes(Data() + L"\\Mapp\\Djup\\sen.txt", "late");
    });
    const undo::MoveResult moved = folder_->SetAside(Origin::DataFolder, L"Mapp", 2, L"");
    EXPECT_EQ(moved.outcome, MoveOutcome::Split);
    EXPECT_EQ(moved.error, undo::kErrorChangedWhileMoved);
    // What appeared stays, with the folders that hold it and their attributes;
    // everything that was there before is at its new place, and only there.
    const DWORD hidden = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN;
    EXPECT_EQ(Below(Snapshot(Data()), L"Mapp\\"), (Tree{{L"Djup\\", FILE_ATTRIBUTE_DIRECTORY, ""},
                                                        {L"Djup\\sen.txt", 0, "late"},
                                                        {L"ny.txt", 0, "new"}}));
    EXPECT_EQ(GetFileAttributesW((Data() + L"\\Mapp").c_str()) & testsupport::kKeptAttributes,
              hidden);
    EXPECT_EQ(Snapshot(Placed() + L"\\Mapp"), Below(before_, L"Mapp\\"));
    ASSERT_EQ(folder_->Contents().entries.size(), 1u);
    EXPECT_TRUE(folder_->Contents().entries[0].partial);
    ASSERT_TRUE(folder_->Finish());

    // The restore puts back into the folder what it is missing.
    const undo::RestoreReport report = Restored(folder_->Path());
    ASSERT_EQ(report.entries.size(), 1u);
    EXPECT_EQ(report.entries[0].outcome, RestoreOutcome::Restored);
    EXPECT_TRUE(report.folderRemoved);
    Tree expected = before_;
    expected.push_back({L"Mapp\\Djup\\sen.txt", 0, "late"});
    expected.push_back({L"Mapp\\ny.txt", 0, "new"});
    std::sort(expected.begin(), expected.end(),
              [](const TreeNode& a, const TreeNode& b) { return a.path < b.path; });
    EXPECT_EQ(Snapshot(Data()), expected);
}

// A file written to after its copy was made stays as it now is: in a
// folder, with its folders; alone, whole, its older copy removed again.
TEST_F(AcrossVolumes, AFileWrittenToAfterItsCopyStays) {
    {
        const auto hook = BeforeCopyOf(L"\\Mapp\\Djup\\b.txt",
                                       [&] { AppendBytes(Data() + L"\\Mapp\\a.txt", "+"); });
        const undo::MoveResult moved = folder_->SetAside(Origin::DataFolder, L"Mapp", 2, L"");
        EXPECT_EQ(moved.outcome, MoveOutcome::Split);
        EXPECT_EQ(moved.error, undo::kErrorChangedWhileMoved);
    }
    EXPECT_EQ(Below(Snapshot(Data()), L"Mapp\\"), (Tree{{L"a.txt", 0, "a+"}}));
    EXPECT_EQ(Snapshot(Placed() + L"\\Mapp"), Below(before_, L"Mapp\\"));
    {
        // Between a file's copy and the deletion of its original.
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
            if (op == platform::Operation::RemoveFile &&
                name.ends_with(L"\\Data\\Ärende Åkeri.txt")) {
                AppendBytes(Data() + L"\\Ärende Åkeri.txt", "!");
            }
            return DWORD{0};
        });
        const undo::MoveResult moved =
            folder_->SetAside(Origin::DataFolder, L"Ärende Åkeri.txt", 2, L"");
        EXPECT_EQ(moved.outcome, MoveOutcome::LeftInPlace);
        EXPECT_EQ(moved.error, undo::kErrorChangedWhileMoved);
    }
    EXPECT_EQ(testsupport::ReadAllBytes(Data() + L"\\Ärende Åkeri.txt"), "\xC3\xA5!");
    EXPECT_FALSE(testsupport::Exists(Placed() + L"\\Ärende Åkeri.txt"));
    ASSERT_EQ(folder_->Contents().entries.size(), 1u);  // Mapp, in part

    // Back: the copy of what was not written to goes back; the older copy of
    // a.txt stays beside the newer one, which is never overwritten.
    ASSERT_TRUE(folder_->Finish());
    const undo::RestoreReport report = Restored(folder_->Path());
    ASSERT_EQ(report.entries.size(), 1u);
    EXPECT_EQ(report.entries[0].outcome, RestoreOutcome::PartlyRestored);
    EXPECT_EQ(Without(Snapshot(Data()), {L"Mapp\\a.txt", L"Ärende"}),
              Without(before_, {L"Mapp\\a.txt", L"Ärende"}));
    EXPECT_EQ(testsupport::ReadAllBytes(Data() + L"\\Mapp\\a.txt"), "a+");
    EXPECT_EQ(Snapshot(Placed() + L"\\Mapp"), (Tree{{L"a.txt", 0, "a"}}));
}

// While a folder is copied, nothing is at its place yet: a run stopped then
// leaves no partial copy there for a restore to take for the whole. Its
// original is deleted only once the copy is complete at its place.
// Across volumes a move copies a tree and then deletes what it copied, and a
// restore the same the other way: with a stack frame per level, either ran
// out of the small stack a 32-bit program's thread may have long before
// these 250 levels, and the thread died with the tree half moved.
// Each copy a restore makes into the data folder is named in the manifest on
// the disk before it begins; the copies of one folder reuse one name, so the
// manifest is written once for it, not once per entry: rewritten and flushed
// for every entry, a restore's time grew with the square of its entries.
TEST_F(AcrossVolumes, ARestoreNamesTheCopiesOfOneFolderInItsManifestOnce) {
    constexpr int kFiles = 20;
    for (int i = 0; i < kFiles; ++i) {
        const std::wstring name = L"gammal" + std::to_wstring(i) + L".v6";
        WriteBytes(Data() + L"\\" + name, "old");
        ASSERT_EQ(folder_->SetAside(Origin::DataFolder, name, 3, L"").outcome, MoveOutcome::Moved);
    }
    ASSERT_TRUE(folder_->Finish());
    int manifests = 0;
    testsupport::ScopedFaultHook counting([&](platform::Operation op, std::wstring_view name) {
        manifests +=
            op == platform::Operation::CreateFile && name.ends_with(L"\\manifest.json.new");
        return DWORD{0};
    });
    const undo::RestoreReport report = Restored(folder_->Path());
    ASSERT_EQ(report.entries.size(), static_cast<size_t>(kFiles));
    for (const undo::RestoredEntry& restored : report.entries) {
        EXPECT_EQ(restored.outcome, RestoreOutcome::Restored);
    }
    EXPECT_EQ(manifests, 1);
    EXPECT_TRUE(report.folderRemoved);
}

TEST_F(AcrossVolumes, TreesDeeperThanASmallStackCouldRecurseIntoGoAndComeBack) {
    constexpr int kLevels = 250;
    const std::wstring deep = Data() + L"\\Djup";
    testsupport::MakeFolders(deep);
    ASSERT_TRUE(testsupport::MakeNestedFoldersUnix(deep, kLevels));
    undo::MoveResult moved;
    cleaning::TreeMeasure away;
    undo::RestoreReport report;
    ASSERT_TRUE(testsupport::OnSmallStack([&] {
        moved = folder_->SetAside(Origin::DataFolder, L"Djup", kLevels, L"");
        away = cleaning::MeasureFolderTree(Placed() + L"\\Djup");
        static_cast<void>(folder_->Finish());
        report = Restored(folder_->Path());
    }));
    EXPECT_EQ(moved.outcome, MoveOutcome::Moved);
    EXPECT_EQ(away.files, kLevels);
    ASSERT_EQ(report.entries.size(), 1u);
    EXPECT_EQ(report.entries[0].outcome, RestoreOutcome::Restored);
    const cleaning::TreeMeasure back = cleaning::MeasureFolderTree(deep);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.files, kLevels);
    EXPECT_EQ(back.bytes, kLevels);
    EXPECT_TRUE(report.folderRemoved);
}

// A folder that is at its old place again gets back what it is missing,
// the restore going down into every folder that is in both. With a stack
// frame per level, that merge ran out of a small stack long before these
// 250 levels, and the thread died with the tree half put back.
TEST_F(AcrossVolumes, AMergeDeeperThanASmallStackCouldRecurseIntoPutsBackWhatIsMissing) {
    constexpr int kLevels = 250;
    ASSERT_EQ(folder_->SetAside(Origin::DataFolder, L"gammal.dat", 1, L"").outcome,
              MoveOutcome::Moved);
    ASSERT_TRUE(folder_->Finish());
    // What a stopped run left in the folder without listing it, a chain of
    // folders with a file at each level, and the same folders at its old
    // place again, empty.
    const std::wstring away = Placed() + L"\\Djup";
    testsupport::MakeFolders(away);
    ASSERT_TRUE(testsupport::MakeNestedFoldersUnix(away, kLevels));
    std::wstring again = L"\\\\?\\" + Data() + L"\\Djup";
    ASSERT_TRUE(CreateDirectoryW(again.c_str(), nullptr));
    for (int level = 0; level < kLevels; ++level) {
        again += L"\\a";
        ASSERT_TRUE(CreateDirectoryW(again.c_str(), nullptr)) << level;
    }
    undo::RestoreReport report;
    ASSERT_TRUE(testsupport::OnSmallStack([&] { report = Restored(folder_->Path()); }));
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_EQ(report.entries[0].outcome, RestoreOutcome::Restored);
    EXPECT_EQ(report.entries[1].outcome, RestoreOutcome::Restored);
    const cleaning::TreeMeasure back = cleaning::MeasureFolderTree(Data() + L"\\Djup");
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.files, kLevels);
    EXPECT_EQ(back.bytes, kLevels);
    EXPECT_TRUE(report.folderRemoved);
    EXPECT_FALSE(testsupport::Exists(folder_->Path()));
}

TEST_F(AcrossVolumes, NothingIsAtItsPlaceUntilItsCopyIsComplete) {
    int copies = 0;
    int deletions = 0;
    testsupport::ScopedFaultHook copying([&](platform::Operation op, std::wstring_view) {
        if (op == platform::Operation::Copy) {
            ++copies;
            EXPECT_FALSE(testsupport::Exists(Placed() + L"\\Mapp")) << "copy " << copies;
        }
        return DWORD{0};
    });
    testsupport::ScopedFaultHook deleting([&](platform::Operation op, std::wstring_view name) {
        if (op == platform::Operation::RemoveFile && Contains(name, L"\\Data\\Mapp\\")) {
            ++deletions;
            EXPECT_EQ(Snapshot(Placed() + L"\\Mapp"), Below(before_, L"Mapp\\"));
        }
        return DWORD{0};
    });
    EXPECT_EQ(folder_->SetAside(Origin::DataFolder, L"Mapp", 2, L"").outcome, MoveOutcome::Moved);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(deletions, 2);
    // Nothing else is left: neither the incomplete name nor the original.
    EXPECT_EQ(testsupport::TreeListing(folder_->Path()),
              (Names{L"BACKUP\\", L"Datamapp\\", L"Datamapp\\Mapp\\", L"Datamapp\\Mapp\\Djup\\",
                     L"Datamapp\\Mapp\\Djup\\b.txt", L"Datamapp\\Mapp\\Tom\\",
                     L"Datamapp\\Mapp\\a.txt", L"manifest.json"}));
    EXPECT_FALSE(testsupport::Exists(Data() + L"\\Mapp"));
}

// ---- The set-aside folder itself -------------------------------------------

TEST_F(SetAsideTest, RefusesAFolderInTheDataFolderHoweverSpelled) {
    LayOutData();
    WriteBytes(root_ / L"Outside\\canary.dat", "alive");
    ASSERT_TRUE(testsupport::MakeFolderLink(Data(), root_ / L"Outside\\toData"));
    ASSERT_TRUE(testsupport::MakeFolderLink(Data() + L"\\BACKUP", root_ / L"Outside\\toBackup"));
    // Drive letters of their own, as subst makes them: into the data folder,
    // to the data folder itself, and to a folder outside it.
    // Seen together: a new letter costs Wine up to a second (see DriveLetter).
    using Wait = testsupport::DriveLetter::Wait;
    const testsupport::DriveLetter intoData(Data() + L"\\Mapp", Wait::No), toData(Data(), Wait::No),
        outside(root_ / L"Outside", Wait::No);
    if (!intoData.Ready() || !toData.Ready() || !outside.Ready()) {
        GTEST_SKIP() << "no drive letters of our own here";
    }
    ASSERT_TRUE(intoData.AwaitSeen() && toData.AwaitSeen() && outside.AwaitSeen());
    const std::wstring r = root_.Path();
    std::wstring upper = Data(), lower = Data(), slashes = Data();
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    for (wchar_t& c : slashes) c = c == L'\\' ? L'/' : c;

    const struct {
        std::wstring folder;
        bool refused;
    } cases[] = {
        {Data(), true},
        {Data() + L"\\", true},
        {upper, true},
        {lower + L"\\ny", true},
        {slashes + L"/ny", true},
        {Data() + L"\\BACKUP", true},
        {Data() + L"\\ny\\djup\\er", true},
        {Data() + L"\\.\\ny", true},
        {Data() + L"\\BACKUP\\..\\ny", true},
        {r + L"\\Annan\\..\\Data\\ny", true},
        {r + L"\\Annan\\..\\DATA", true},
        {L"\\\\?\\" + Data() + L"\\ny", true},
        {L"\\\\?\\" + Data() + L"\\Mapp\\..\\ny", true},
        {L"\\\\.\\" + Data(), true},
        {L"Data\\ny", true},  // relative to the current folder, the temp folder
        {L"data", true},
        {r + L"\\Outside\\toData", true},  // through folder links
        {r + L"\\Outside\\toData\\ny", true},
        {r + L"\\Outside\\toBackup\\ny", true},
        {intoData.Root(), true},  // through another drive letter
        {intoData.Root() + L"ny", true},
        {intoData.Root() + L"Djup\\ny", true},
        {intoData.Root() + L"ny\\djup", true},
        {toData.Root(), true},
        {toData.Root() + L"BACKUP\\ny", true},
        {outside.Root() + L"ny", false},
        {r + L"\\Data2", false},
        {r + L"\\Dat", false},
        {r + L"\\Data.old\\ny", false},
        {r + L"\\Data ny", false},
        {r, false},
        {r + L"\\Outside", false},
        {r + L"\\Annan\\ny", false},
        {L"Annan", false},
    };
    const std::wstring current = platform::CurrentFolder().Value();
    ASSERT_TRUE(SetCurrentDirectoryW(r.c_str()));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.folder));
        const Names before = testsupport::TreeListing(r);
        const auto check = undo::CheckSetAsideFolder(Data(), c.folder, {});
        EXPECT_EQ(check.Ok(), !c.refused);
        EXPECT_EQ(check.WhyNot().refusal,
                  c.refused ? undo::PlaceRefusal::InsideDataFolder : undo::PlaceRefusal::None);
        const auto start = undo::StartSetAside(Data(), c.folder, kWhen, {});
        if (c.refused) {
            EXPECT_FALSE(start);
            EXPECT_EQ(start.WhyNot().refusal, undo::PlaceRefusal::InsideDataFolder);
            EXPECT_EQ(testsupport::TreeListing(r), before);  // nothing made
        } else {
            ASSERT_TRUE(start);
            EXPECT_TRUE((*start)->Finish());  // nothing set aside: its folder goes again
        }
    }
    // A short (8.3) spelling, where the system gives one.
    wchar_t shortPath[1024] = {};
    const DWORD length = GetShortPathNameW(Data().c_str(), shortPath, 1024);
    if (length > 0 && length < 1024 && Data() != shortPath) {
        EXPECT_EQ(undo::CheckSetAsideFolder(Data(), std::wstring(shortPath) + L"\\ny", {})
                      .WhyNot()
                      .refusal,
                  undo::PlaceRefusal::InsideDataFolder)
            << testing::PrintToString(std::wstring(shortPath));
    }
    SetCurrentDirectoryW(current.c_str());
    EXPECT_EQ(undo::CheckSetAsideFolder(r + L"\\Saknas", r + L"\\Annan", {}).WhyNot().refusal,
              undo::PlaceRefusal::DataFolderNotFound);
    EXPECT_EQ(undo::CheckSetAsideFolder(Data(), L"", {}).WhyNot().refusal,
              undo::PlaceRefusal::NoFolderGiven);
    EXPECT_EQ(testsupport::ReadAllBytes(root_ / L"Outside\\canary.dat"), "alive");
}

// A folder on another volume can only be placed by searching the data
// folder's tree: when a folder there cannot be read, where the folder lies
// cannot be told, and it is refused.
TEST_F(SetAsideTest, AFolderWhosePlaceCannotBeToldIsRefused) {
    LayOutData();
    testsupport::SecondVolume second;
    if (!second.Ready()) {
        GTEST_SKIP() << "no second volume here (a drive letter on another file system)";
    }
    const std::wstring target = second.Path() + L"\\ny";
    EXPECT_TRUE(undo::CheckSetAsideFolder(Data(), target, {}));
    testsupport::ScopedFaultHook hook([](platform::Operation op, std::wstring_view name) -> DWORD {
        return op == platform::Operation::FindFirst && name.find(L"\\Mapp\\") != name.npos
                   ? ERROR_ACCESS_DENIED
                   : 0;
    });
    const auto check = undo::CheckSetAsideFolder(Data(), target, {});
    ASSERT_FALSE(check);
    EXPECT_EQ(check.WhyNot().refusal, undo::PlaceRefusal::CannotTell);
    EXPECT_EQ(check.WhyNot().error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(undo::StartSetAside(Data(), target, kWhen, {}));
    EXPECT_FALSE(testsupport::Exists(target));
}

TEST_F(SetAsideTest, StartMakesADatedFolderOfItsOwn) {
    LayOutData();
    const std::wstring chosen = root_ / L"Ångra\\Nivå två";  // neither level exists yet
    auto first = Start(chosen);
    auto second = Start(chosen);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Path(), chosen + L"\\Rensning_2024-05-07_09-03-02");
    EXPECT_EQ(second->Path(), chosen + L"\\Rensning_2024-05-07_09-03-02_02");
    // Written at once, so the folder names its data folder from the start.
    const std::optional<undo::Manifest> manifest = ManifestIn(first->Path());
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(manifest->dataFolder, Data());
    EXPECT_TRUE(manifest->entries.empty());
    EXPECT_EQ(testsupport::TreeListing(first->Path()),
              (Names{L"BACKUP\\", L"Datamapp\\", L"manifest.json"}));

    ASSERT_EQ(second->SetAside(Origin::DataFolder, L"gammal.dat", 3, L"").outcome,
              MoveOutcome::Moved);
    EXPECT_TRUE(first->Finish());
    EXPECT_TRUE(second->Finish());
    // The one that took nothing is gone again; the chosen folder stays.
    EXPECT_FALSE(testsupport::Exists(first->Path()));
    EXPECT_TRUE(testsupport::Exists(second->Path() + L"\\Datamapp\\gammal.dat"));
}

TEST_F(SetAsideTest, AStartThatFailsLeavesNothing) {
    LayOutData();
    const struct {
        const char* what;
        platform::Operation op;
        const wchar_t* at;  // a part of the name it acts on
    } cases[] = {
        {"the chosen folder", platform::Operation::MakeFolder, L"\\Nivå två"},
        {"the dated folder", platform::Operation::MakeFolder, L"\\Rensning_"},
        {"a place", platform::Operation::MakeFolder, L"\\BACKUP"},
        {"the manifest", platform::Operation::CreateFile, L"manifest"},
        {"writing the manifest", platform::Operation::Write, L""},
        {"putting the manifest in place", platform::Operation::Move, L"manifest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Names before = testsupport::TreeListing(root_.Path());
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
            return op == c.op && Contains(name, c.at) ? DWORD{ERROR_ACCESS_DENIED} : 0;
        });
        const auto start = undo::StartSetAside(Data(), root_ / L"Ångra\\Nivå två", kWhen, {});
        ASSERT_FALSE(start);
        EXPECT_EQ(start.WhyNot().refusal, undo::PlaceRefusal::None);
        EXPECT_EQ(start.WhyNot().error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(testsupport::TreeListing(root_.Path()), before);
    }
}

TEST_F(SetAsideTest, RestoreFindsWhatTheManifestMissed) {
    // A cleaning that ended before its manifest was written: each place still
    // names its origin, so everything goes back.
    LayOutData();
    const Tree before = Snapshot(Data());
    auto folder = Start(root_ / L"Undo");
    ASSERT_TRUE(folder);
    for (const Entry& e : kTaken) {
        ASSERT_EQ(folder->SetAside(e.origin, e.name, e.bytes, e.reason).outcome,
                  MoveOutcome::Moved);
    }
    {
        testsupport::ScopedFaultHook hook([](platform::Operation op, std::wstring_view) {
            return op == platform::Operation::Write ? DWORD{ERROR_DISK_FULL} : 0;
        });
        const platform::Status finished = folder->Finish();
        EXPECT_FALSE(finished);
        EXPECT_EQ(finished.Error(), static_cast<DWORD>(ERROR_DISK_FULL));
    }
    const std::wstring setAside = folder->Path();
    folder.reset();
    const std::optional<undo::Manifest> first = ManifestIn(setAside);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(first->entries.empty());

    const undo::RestoreReport report = Restored(setAside);
    EXPECT_EQ(report.entries.size(), std::size(kTaken));
    for (const undo::RestoredEntry& r : report.entries) {
        EXPECT_EQ(r.outcome, RestoreOutcome::Restored) << r.entry.place;
    }
    EXPECT_TRUE(report.folderRemoved);
    EXPECT_EQ(Snapshot(Data()), before);
}

TEST_F(SetAsideTest, RestoreWithoutAManifestDoesNothing) {
    LayOutData();
    WriteBytes(root_ / L"Undo\\R\\Datamapp\\x.dat", "x");
    for (const char* content : {"", "not json", "{\"format\":2}"}) {
        if (*content != '\0') {
            WriteBytes(root_ / L"Undo\\R\\manifest.json", content);
        }
        const Names before = testsupport::TreeListing(root_.Path());
        const auto report = undo::RestoreSetAside(root_ / L"Undo\\R", {});
        ASSERT_FALSE(report) << content;
        EXPECT_EQ(report.WhyNot().refusal, undo::RestoreRefusal::ManifestUnreadable) << content;
        EXPECT_NE(report.WhyNot().error, 0u);
        EXPECT_EQ(testsupport::TreeListing(root_.Path()), before);
    }
}

}  // namespace
