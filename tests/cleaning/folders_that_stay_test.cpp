// The folders that stay, named through the list the programs build
// (FoldersNeverCleaned) so that the tests name folders of their own: never a
// real drive root, Windows or profile folder.
#include "cleaning/folders_that_stay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cleaning/cleaning_command.h"
#include "platform/system.h"
#include "records/refusal_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"
#include "tests/support/scripted_dialogs.h"

namespace {

using cleaning::Protection;
using testsupport::TempFolder;
using testsupport::WriteBytes;

class DataFolderRefusalCases : public testing::Test {
  protected:
    DataFolderRefusalCases() {
        for (const wchar_t* folder : {L"Windows\\System32\\Data", L"Programs\\Orvanta\\Data",
                                      L"Profile\\Orvanta", L"Profile\\Documents\\Orvanta",
                                      L"Local\\TOLMERA\\ORVANTA", L"Local\\ORVClean\\Loggar",
                                      L"Undan\\Rensning_2024-05-01_10-00-00\\Datamapp", L"Data"}) {
            testsupport::MakeFolders(root_ / folder);
        }
        // Judged by where they lie: by their own road, not by a letter that
        // another test's cleaning left behind.
        testsupport::AwaitFreshDriveList();
    }
    std::vector<cleaning::ProtectedFolder> Protected() const {
        return {
            {root_ / L"Windows", Protection::WindowsFolder, true},
            {root_ / L"Programs", Protection::ProgramFiles},
            {root_ / L"Profile", Protection::Profile},
            {root_ / L"Profile\\Documents", Protection::KnownFolder},
            {root_ / L"Profile\\Music", Protection::KnownFolder},  // not there
            {root_ / L"Local\\TOLMERA\\ORVANTA", Protection::LocationFolder},
            {root_ / L"Local\\ORVClean\\Loggar", Protection::LogFolder},
            {root_ / L"Undan", Protection::SetAsideFolder, true},
        };
    }
    cleaning::FoldersThatStay Stays() const { return cleaning::FoldersThatStay(Protected()); }

    TempFolder root_;
};

TEST_F(DataFolderRefusalCases, EachProtectedFolderItselfAndWhatLiesInTheWindowsFolder) {
    struct Case {
        const wchar_t* data;  // below the test's root
        Protection kind;
        const wchar_t* folder;  // the protected one named, below the root
    } cases[] = {
        {L"Windows\\", Protection::WindowsFolder, L"Windows"},
        {L"Windows\\System32\\Data\\", Protection::WindowsFolder, L"Windows"},
        {L"Programs\\", Protection::ProgramFiles, L"Programs"},
        {L"Programs\\Orvanta\\Data\\", Protection::None, L""},  // only the root itself
        {L"Profile\\", Protection::Profile, L"Profile"},
        {L"Profile\\Orvanta\\", Protection::None, L""},
        {L"Profile\\Documents\\", Protection::KnownFolder, L"Profile\\Documents"},
        {L"PROFILE\\documents\\", Protection::KnownFolder, L"Profile\\Documents"},
        {L"Profile\\Documents\\Orvanta\\", Protection::None, L""},
        {L"Local\\TOLMERA\\ORVANTA\\", Protection::LocationFolder, L"Local\\TOLMERA\\ORVANTA"},
        {L"Local\\TOLMERA\\", Protection::None, L""},
        {L"Local\\ORVClean\\Loggar\\", Protection::LogFolder, L"Local\\ORVClean\\Loggar"},
        {L"Undan\\Rensning_2024-05-01_10-00-00\\Datamapp\\", Protection::SetAsideFolder, L"Undan"},
        {L"Data\\", Protection::None, L""},
        {L"Data\\..\\Profile\\.\\", Protection::Profile, L"Profile"},
    };
    for (const Case& c : cases) {
        const cleaning::DataFolderRefusal refusal = Stays().RefusedAsDataFolder(root_ / c.data);
        EXPECT_EQ(refusal.kind, c.kind) << testing::PrintToString(std::wstring(c.data));
        if (c.kind != Protection::None) {
            EXPECT_EQ(refusal.folder, root_ / c.folder)
                << testing::PrintToString(std::wstring(c.data));
        }
    }
}

// By identity: a link that leads to a protected folder is that folder.
TEST_F(DataFolderRefusalCases, ALinkToAProtectedFolderIsThatFolder) {
    if (!testsupport::MakeFolderLink(root_ / L"Profile\\Documents", root_ / L"Docs")) {
        GTEST_SKIP() << "no folder links here";
    }
    EXPECT_EQ(Stays().RefusedAsDataFolder(root_ / L"Docs\\").kind, Protection::KnownFolder);
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"Windows\\System32", root_ / L"Sys"));
    EXPECT_EQ(Stays().RefusedAsDataFolder(root_ / L"Sys\\Data\\").kind, Protection::WindowsFolder);
}

// The same folders refuse a folder to set entries aside in, each as itself
// (but the Windows folder, with all in it, made or not yet made), apart from
// the set-aside folders: a new one goes beside the last.
TEST_F(DataFolderRefusalCases, TheSameFoldersRefuseASetAsideFolder) {
    struct Case {
        const wchar_t* folder;  // below the test's root
        Protection kind;
    } cases[] = {
        {L"Windows", Protection::WindowsFolder},
        {L"Windows\\System32\\Data", Protection::WindowsFolder},
        {L"Windows\\Ny\\Undan", Protection::WindowsFolder},
        {L"Programs", Protection::ProgramFiles},
        {L"Programs\\Orvanta\\Data", Protection::None},
        {L"Profile\\", Protection::Profile},
        {L"PROFILE\\documents", Protection::KnownFolder},
        {L"Profile\\Ny", Protection::None},
        {L"Profile\\Documents\\Undan", Protection::None},
        {L"Local\\TOLMERA\\ORVANTA", Protection::LocationFolder},
        {L"Local\\ORVClean\\Loggar", Protection::LogFolder},
        {L"Undan", Protection::None},
        {L"Undan\\Rensning_2024-05-01_10-00-00", Protection::None},
        {L"Data", Protection::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Stays().RefusedAsSetAsideFolder(root_ / c.folder).kind, c.kind)
            << testing::PrintToString(std::wstring(c.folder));
    }
}

// A drive letter of the test's own, leading to a folder of the test's own.
TEST_F(DataFolderRefusalCases, ADriveRootIsNeverADataFolder) {
    testsupport::MakeFolders(root_ / L"Drive\\Data");
    const testsupport::DriveLetter drive(root_ / L"Drive");
    if (!drive.Ready()) {
        GTEST_SKIP() << "no drive letter of our own here";
    }
    const cleaning::DataFolderRefusal refusal =
        cleaning::FoldersThatStay().RefusedAsDataFolder(drive.Root());
    EXPECT_EQ(refusal.kind, Protection::DriveRoot);
    EXPECT_EQ(refusal.folder, drive.Root());
    EXPECT_EQ(cleaning::FoldersThatStay().RefusedAsDataFolder(drive.Root() + L"Data\\").kind,
              Protection::None);
}

// No path is the current directory, wherever that is; a folder that is not
// there is no protected folder, and the walk finds nothing there to clean.
TEST_F(DataFolderRefusalCases, NoFolderNamedIsRefusedAndAMissingOneIsNot) {
    const cleaning::DataFolderRefusal none = Stays().RefusedAsDataFolder(L"");
    EXPECT_EQ(none.kind, Protection::Unknown);
    EXPECT_NE(none.error, 0u);
    EXPECT_EQ(Stays().RefusedAsDataFolder(root_ / L"Gone\\").kind, Protection::None);
}

TEST_F(DataFolderRefusalCases, TheSentenceSaysWhichFolderAndThatNothingWasDeleted) {
    const std::wstring data = root_ / L"Local\\ORVClean\\Loggar\\";
    EXPECT_EQ(records::DataFolderRefusalText(data, Stays().RefusedAsDataFolder(data)),
              L"Datamappen " + data +
                  L" rensas aldrig, eftersom den är mappen för rensningarnas loggar (" +
                  (root_ / L"Local\\ORVClean\\Loggar") +
                  L"): rensningen skulle radera allt där som inte hör till Orvanta. Ingenting "
                  L"har raderats.");
}

// The list the programs use names the system's folders; the test only looks
// at the list, and never cleans any of them.
TEST(FoldersNeverCleaned, NameTheSystemsFoldersAndTheProgramsOwn) {
    const std::vector<cleaning::ProtectedFolder> folders =
        cleaning::FoldersNeverCleaned(L"C:\\L\\TOLMERA\\ORVANTA", L"C:\\L\\ORVClean\\Loggar");
    auto named = [&](Protection kind, const std::wstring& path, bool withInside) {
        for (const cleaning::ProtectedFolder& folder : folders) {
            if (folder.kind == kind && folder.path == path && folder.withInside == withInside) {
                return true;
            }
        }
        return false;
    };
    using platform::KnownFolder;
    using platform::KnownFolderPath;
    EXPECT_TRUE(named(Protection::LocationFolder, L"C:\\L\\TOLMERA\\ORVANTA", false));
    EXPECT_TRUE(named(Protection::LogFolder, L"C:\\L\\ORVClean\\Loggar", false));
    EXPECT_FALSE(KnownFolderPath(KnownFolder::Windows).empty());
    EXPECT_TRUE(named(Protection::WindowsFolder, KnownFolderPath(KnownFolder::Windows), true));
    EXPECT_TRUE(named(Protection::ProgramFiles, KnownFolderPath(KnownFolder::ProgramFiles), false));
    EXPECT_TRUE(named(Protection::Profile, KnownFolderPath(KnownFolder::Profile), false));
    for (const KnownFolder known :
         {KnownFolder::Desktop, KnownFolder::Documents, KnownFolder::Downloads,
          KnownFolder::Pictures, KnownFolder::Music, KnownFolder::Videos}) {
        EXPECT_TRUE(named(Protection::KnownFolder, KnownFolderPath(known), false));
    }
}

// The folders of the users and the programs' shared ones, as the known-folder
// API names them: folders of the test's own stand beside the real ones (the
// seam only adds). Each is refused as exactly itself, and the user's own
// profile is named as such; a folder below one stays possible.
TEST(FoldersNeverCleaned, TheUsersAndTheProgramsSharedFoldersEachAsItself) {
    TempFolder root;
    const std::wstring users = root / L"Users";
    const std::wstring anna = users + L"\\Anna";
    for (const wchar_t* folder :
         {L"Users\\Bo\\Orvanta", L"Users\\Public", L"Users\\Anna\\AppData\\Local\\Orvanta",
          L"Users\\Anna\\AppData\\LocalLow", L"Users\\Anna\\AppData\\Roaming", L"Roaming",
          L"ProgramData\\Orvanta", L"Program Files\\Common Files\\Orvanta"}) {
        testsupport::MakeFolders(root / folder);
    }
    // Judged as drive roots or not: by their own road, not by a letter that
    // another test's cleaning left behind.
    testsupport::AwaitFreshDriveList();
    const std::wstring seam =
        L"UserProfiles=" + users + L"|Public=" + users + L"\\Public|Profile=" + anna +
        L"|LocalAppData=" + anna + L"\\AppData\\Local|LocalAppDataLow=" + anna +
        L"\\AppData\\LocalLow|RoamingAppData=" + (root / L"Roaming") + L"|ProgramData=" +
        (root / L"ProgramData") + L"|ProgramFilesCommon=" + (root / L"Program Files\\Common Files");
    testsupport::ScopedEnvironmentVariable more(platform::kMoreKnownFoldersVariable, seam.c_str());
    const cleaning::FoldersThatStay stays(cleaning::FoldersNeverCleaned(L"", L""));
    struct Case {
        const wchar_t* folder;  // below the test's root
        Protection kind;
    } cases[] = {
        {L"Users", Protection::UserProfiles},
        {L"Users\\Bo", Protection::InUserProfiles},
        {L"users\\bo\\", Protection::InUserProfiles},
        {L"Users\\Public", Protection::Public},
        {L"Users\\Anna", Protection::Profile},
        {L"Users\\Anna\\AppData", Protection::AppData},
        {L"Users\\Anna\\AppData\\Local", Protection::AppData},
        {L"Users\\Anna\\AppData\\LocalLow", Protection::AppData},
        {L"Roaming", Protection::AppData},  // redirected: its parent is no AppData
        {L"ProgramData", Protection::ProgramData},
        {L"Program Files\\Common Files", Protection::CommonFiles},
        {L"Users\\Bo\\Orvanta", Protection::None},
        {L"Users\\Anna\\AppData\\Local\\Orvanta", Protection::None},
        {L"ProgramData\\Orvanta", Protection::None},
        {L"Program Files\\Common Files\\Orvanta", Protection::None},
        {L"Program Files", Protection::None},  // not the system's here
        {L"", Protection::None},               // the test's root, which holds Roaming
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        EXPECT_EQ(stays.RefusedAsDataFolder(root / c.folder).kind, c.kind);
        EXPECT_EQ(stays.RefusedAsSetAsideFolder(root / c.folder).kind, c.kind);
    }
    // The system's own are named too, whatever the seam adds.
    std::vector<std::wstring> named;
    for (const cleaning::ProtectedFolder& folder : stays.NeverCleaned()) {
        named.push_back(folder.path);
    }
    for (const platform::KnownFolder known :
         {platform::KnownFolder::UserProfiles, platform::KnownFolder::ProgramData,
          platform::KnownFolder::LocalAppData}) {
        const std::wstring path = platform::KnownFolderPath(known);
        EXPECT_FALSE(path.empty());
        EXPECT_NE(std::find(named.begin(), named.end(), path), named.end())
            << testing::PrintToString(path);
    }
}

// After the Yes the folder is checked again, and a refusal deletes nothing.
TEST_F(DataFolderRefusalCases, TheCleaningRefusesAgainAfterTheYes) {
    const std::wstring data = root_ / L"Local\\ORVClean\\Loggar\\";
    WriteBytes(data + L"ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    WriteBytes(data + L"ORVCleanP_2024-05-01.log", "a log");
    const cleaning::AccountIndex accounts({host::AccountEntry{"01234567", "09999999"}});
    testsupport::ScriptedDialogs dialogs(testsupport::Reply::Yes);
    const cleaning::RunCounts counts =
        cleaning::CleanDataFolder(data, accounts, dialogs, {}, nullptr, Stays());
    EXPECT_EQ(counts.FilesDeleted, 0);
    EXPECT_TRUE(testsupport::Exists(data + L"ORVCleanP_2024-05-01.log"));
    EXPECT_EQ(dialogs.refusals,
              std::vector<std::wstring>{records::DataFolderRefusalText(
                  data, {Protection::LogFolder, root_ / L"Local\\ORVClean\\Loggar"})});
    EXPECT_TRUE(dialogs.summaries.empty());

    // Not protected, the same folder is cleaned.
    testsupport::ScriptedDialogs again(testsupport::Reply::Yes);
    EXPECT_EQ(cleaning::CleanDataFolder(data, accounts, again).FilesDeleted, 1);
    EXPECT_TRUE(again.refusals.empty());
}

}  // namespace
