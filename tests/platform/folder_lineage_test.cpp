#include "platform/folder_lineage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/fixtures.h"

namespace {

using platform::Placement;
using testsupport::DriveLetter;
using testsupport::TempFolder;

std::string Name(Placement placement) {
    switch (placement) {
        case Placement::Outside:
            return "Outside";
        case Placement::Same:
            return "Same";
        case Placement::Inside:
            return "Inside";
        case Placement::Unknown:
            break;
    }
    return "Unknown";
}

// A data folder with subfolders, and roads into it from outside: folder
// links, and drive letters that lead to the data folder itself and into it
// (as "subst" makes them on Windows), beside one that leads to a folder on
// another volume. Made once for all the cases, and the letters seen
// together: a new letter costs Wine up to a second (see DriveLetter).
class FolderLineageTest : public testing::Test {
  protected:
    struct Layout {
        Layout() {
            testsupport::MakeFolders(Data() + L"\\sub\\deep");
            testsupport::MakeFolders(Data() + L"\\BACKUP");
            testsupport::MakeFolders(root / L"Data2");
            testsupport::MakeFolders(root / L"Outside");
            testsupport::WriteBytes(Data() + L"\\f.txt", "f");
            links = testsupport::MakeFolderLink(Data(), root / L"Outside\\toData") &&
                    testsupport::MakeFolderLink(Data() + L"\\sub", root / L"Outside\\toSub");
            // Another volume: a folder on the tmpfs of /dev/shm (drive Z: is
            // the Unix root in a Wine prefix).
            other = L"Z:\\dev\\shm\\orvt_lineage_" + std::to_wstring(GetCurrentProcessId());
            if (CreateDirectoryW(other.c_str(), nullptr)) {
                testsupport::MakeFolders(other + L"\\inner");
                elsewhere = std::make_unique<DriveLetter>(other, DriveLetter::Wait::No);
            }
            intoSub = std::make_unique<DriveLetter>(Data() + L"\\sub", DriveLetter::Wait::No);
            toData = std::make_unique<DriveLetter>(Data(), DriveLetter::Wait::No);
            seen =
                elsewhere && elsewhere->AwaitSeen() && intoSub->AwaitSeen() && toData->AwaitSeen();
        }
        ~Layout() {
            elsewhere.reset();
            if (!other.empty()) testsupport::RemoveTree(other);
        }
        bool Ready() const {
            return links && elsewhere && elsewhere->Ready() && intoSub->Ready() && toData->Ready();
        }
        std::wstring Data() const { return root / L"Data"; }

        TempFolder root;
        bool links = false;
        bool seen = false;
        std::wstring other;
        std::unique_ptr<DriveLetter> elsewhere, intoSub, toData;
    };

    static void SetUpTestSuite() { layout_ = new Layout; }
    static void TearDownTestSuite() {
        delete layout_;
        layout_ = nullptr;
    }
    void SetUp() override {
        if (!layout_->Ready()) {
            GTEST_SKIP() << "no folder links or drive letters of our own here";
        }
        ASSERT_TRUE(layout_->seen)
            << "this process does not name the new drive letters' folders by them";
    }

    static std::wstring Data() { return layout_->Data(); }
    static const std::wstring& Root() { return layout_->root.Path(); }

    static Layout* layout_;
};

FolderLineageTest::Layout* FolderLineageTest::layout_ = nullptr;

TEST_F(FolderLineageTest, PlacesAPathByWhatItReachesNotByItsSpelling) {
    std::wstring upper = Data();
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    const std::wstring sub = layout_->intoSub->Root(), data = layout_->toData->Root();
    const std::wstring other = layout_->elsewhere->Root(), r = Root();
    const struct {
        std::wstring path;
        Placement placement;
        bool exists;
    } cases[] = {
        {Data(), Placement::Same, true},
        {Data() + L"\\", Placement::Same, true},
        {upper, Placement::Same, true},
        {L"\\\\?\\" + Data(), Placement::Same, true},
        {data, Placement::Same, true},  // a letter that leads to the folder itself
        {Data() + L"\\sub", Placement::Inside, true},
        {Data() + L"\\sub\\deep", Placement::Inside, true},
        {Data() + L"\\BACKUP", Placement::Inside, true},
        {Data() + L"\\new\\er", Placement::Inside, false},
        {Data() + L"\\f.txt\\x", Placement::Inside, false},
        {r + L"\\Outside\\toData", Placement::Same, true},
        {r + L"\\Outside\\toData\\new", Placement::Inside, false},
        {r + L"\\Outside\\toSub\\deep", Placement::Inside, true},
        // Drive letters that lead into the folder. Under Wine no road up from
        // them passes through it: the folder's own tree shows where they lead.
        {sub, Placement::Inside, true},
        {sub + L"deep", Placement::Inside, true},
        {sub + L"q\\r", Placement::Inside, false},
        {data + L"new", Placement::Inside, false},
        {other, Placement::Outside, true},
        {other + L"inner", Placement::Outside, true},
        {other + L"q", Placement::Outside, false},
        {r, Placement::Outside, true},  // it holds the folder, it does not lie in it
        {r + L"\\Data2", Placement::Outside, true},
        {r + L"\\Dat\\a", Placement::Outside, false},
        {r + L"\\Outside", Placement::Outside, true},
        {L"C:\\", Placement::Outside, true},
    };
    platform::ContainingFolder folder(Data());
    ASSERT_TRUE(folder.Ready()) << folder.Error();
    for (const auto& c : cases) {
        const platform::FolderPlace place = folder.Place(c.path);
        EXPECT_EQ(Name(place.placement), Name(c.placement))
            << testing::PrintToString(c.path) << " error " << place.error;
        EXPECT_EQ(place.exists, c.exists) << testing::PrintToString(c.path);
    }
}

TEST_F(FolderLineageTest, AFolderFoundBelowCarriesTheFoldersThatLeadDownToIt) {
    const std::wstring deep = Data() + L"\\sub\\deep";
    platform::ContainingFolder folder(Data());
    const platform::FolderPlace place = folder.Place(layout_->intoSub->Root() + L"deep\\new");
    ASSERT_EQ(place.placement, Placement::Inside);
    for (const std::wstring& above : {deep, Data() + L"\\sub", Data()}) {
        const platform::Result<platform::FileIdentity> identity = platform::IdentityByName(above);
        ASSERT_TRUE(identity);
        EXPECT_NE(std::find(place.lineage.begin(), place.lineage.end(), *identity),
                  place.lineage.end())
            << testing::PrintToString(above);
    }
    // The lineage of a folder names it first, then what holds it, each once.
    const platform::FolderLineage lineage = platform::LineageOf(deep);
    ASSERT_FALSE(lineage.identities.empty());
    EXPECT_EQ(lineage.identities.front(), *platform::IdentityByName(deep));
    EXPECT_TRUE(lineage.Holds(*platform::IdentityByName(Root())));
    for (size_t i = 0; i < lineage.identities.size(); ++i) {
        for (size_t j = i + 1; j < lineage.identities.size(); ++j) {
            EXPECT_FALSE(lineage.identities[i] == lineage.identities[j]);
        }
    }
}

TEST_F(FolderLineageTest, WhatCannotBeToldIsNeverOutside) {
    // A folder of the tree that cannot be read while it is searched.
    {
        platform::ContainingFolder folder(Data());
        testsupport::ScopedFaultHook hook([](platform::Operation op, std::wstring_view name) {
            return op == platform::Operation::FindFirst && name.find(L"\\sub\\") != name.npos
                       ? static_cast<DWORD>(ERROR_ACCESS_DENIED)
                       : 0;
        });
        const platform::FolderPlace place = folder.Place(layout_->elsewhere->Root() + L"q");
        EXPECT_EQ(Name(place.placement), "Unknown");
        EXPECT_EQ(place.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    // A path that cannot be looked at, and a folder that cannot be opened.
    platform::ContainingFolder folder(Data());
    EXPECT_EQ(Name(folder.Place(Data() + L"\\a<b").placement), "Unknown");
    platform::ContainingFolder missing(Root() + L"\\missing");
    EXPECT_FALSE(missing.Ready());
    EXPECT_EQ(Name(missing.Place(Data()).placement), "Unknown");
}

}  // namespace

// The two lineages of one path: the roads as written and as resolved, and
// the resolved road alone. They differ where a link inside a folder leads out
// of it: written, the path goes through the folder; what is written through
// it lands outside.
TEST(FolderLineage, TheResolvedRoadAloneSaysWhereAWriteLands) {
    TempFolder root;
    const std::wstring data = root / L"Data", outside = root / L"Outside";
    testsupport::MakeFolders(data + L"\\sub");
    testsupport::MakeFolders(outside + L"\\inner");
    ASSERT_TRUE(testsupport::MakeFolderLink(outside, data + L"\\out"));
    ASSERT_TRUE(testsupport::MakeFolderLink(data + L"\\sub", outside + L"\\toSub"));
    const platform::Result<platform::FileIdentity> dataIdentity = platform::IdentityByName(data);
    ASSERT_TRUE(dataIdentity);
    const struct {
        std::wstring path;
        bool writtenOrResolved;  // LineageOf holds the data folder
        bool resolved;           // ResolvedLineageOf holds it
    } cases[] = {
        {data, true, true},
        {data + L"\\sub", true, true},
        {L"\\\\?\\" + data + L"\\sub", true, true},
        {outside + L"\\toSub", true, true},  // a link from outside into it
        {data + L"\\out", true, false},      // a link inside it that leads out
        {data + L"\\out\\inner", true, false},
        {outside, false, false},
        {root.Path(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(platform::LineageOf(c.path).Holds(*dataIdentity), c.writtenOrResolved);
        const platform::FolderLineage resolved = platform::ResolvedLineageOf(c.path);
        EXPECT_EQ(resolved.Holds(*dataIdentity), c.resolved);
        EXPECT_EQ(resolved.error, 0u);
    }
    const platform::FolderLineage missing = platform::ResolvedLineageOf(data + L"\\missing");
    EXPECT_TRUE(missing.identities.empty());
    EXPECT_NE(missing.error, 0u);
}
