// The folders never cleaned as a data folder, named through the list the
// programs build (FoldersNeverCleaned) so that the tests name folders of
// their own: never a real drive root, Windows or profile folder.
#include "cleaning/data_folder_refusal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cleaning/cleaning_command.h"
#include "platform/system.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"
#include "tests/support/scripted_dialogs.h"

namespace {

using cleaning::Protection;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Each test starts with its own small tree of real folders under a temporary root, and Protected()
// names some of them as protected. Real folders are needed because protection goes by identity,
// not by spelling: a link or a path with dots must lead to something that is there.
class DataFolderRefusalCases : public testing::Test {
  protected:
    DataFolderRefusalCases() {
        // Only the deepest folders are listed, so Windows, Programs, Profile and Undan exist only
        // as parents made on the way. Profile\Music is left out on purpose, to give Protected() an
        // entry for a folder that is not there.
        for (const wchar_t* folder : {L"Windows\\System32\\Data", L"Programs\\Orvanta\\Data",
                                      L"Profile\\Orvanta", L"Profile\\Documents\\Orvanta",
                                      L"Local\\TOLMERA\\ORVANTA", L"Local\\ORVClean\\Loggar",
                                      L"Undan\\Rensning_2024-05-01_10-00-00\\Datamapp", L"Data"}) {
            testsupport::MakeFolders(root_ / folder);
        }
    }
    // The flag after the kind is withInside: with true, everything below the folder is refused
    // too, as for Windows and Undan. Left out, it protects only the folder itself, so that Profile
    // is refused while Profile\Orvanta may be cleaned.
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

    // A new fixture object is made for every test, so links and folders that one test adds under
    // the root are not seen by the next.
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
        const cleaning::DataFolderRefusal refusal =
            cleaning::RefusedAsDataFolder(root_ / c.data, Protected());
        EXPECT_EQ(refusal.kind, c.kind) << testing::PrintToString(std::wstring(c.data));
        // The folder named is the one from the list, in the list's spelling: for
        // Windows\System32\Data it is Windows, not the folder asked about. For None the case has
        // no folder to compare.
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
    EXPECT_EQ(cleaning::RefusedAsDataFolder(root_ / L"Docs\\", Protected()).kind,
              Protection::KnownFolder);
    // An assertion, not a skip: the first link could be made, so links do work here and a failure
    // now is a real one.
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"Windows\\System32", root_ / L"Sys"));
    // Nothing in the path Sys\Data spells Windows. It is refused only if the link is followed to
    // Windows\System32 and the folders above that are compared with the list.
    EXPECT_EQ(cleaning::RefusedAsDataFolder(root_ / L"Sys\\Data\\", Protected()).kind,
              Protection::WindowsFolder);
}

// A drive letter of the test's own, leading to a folder of the test's own.
TEST_F(DataFolderRefusalCases, ADriveRootIsNeverADataFolder) {
    testsupport::MakeFolders(root_ / L"Drive\\Data");
    // The folder has to exist before the letter is made to lead to it, hence the order of these
    // two lines.
    const testsupport::DriveLetter drive(root_ / L"Drive");
    if (!drive.Ready()) {
        GTEST_SKIP() << "no drive letter of our own here";
    }
    // The list is empty, so the refusal must come from the check for a drive root itself and not
    // from any protected folder.
    const cleaning::DataFolderRefusal refusal = cleaning::RefusedAsDataFolder(drive.Root(), {});
    EXPECT_EQ(refusal.kind, Protection::DriveRoot);
    EXPECT_EQ(refusal.folder, drive.Root());
    // Only the root is refused; a folder directly below it may be cleaned.
    EXPECT_EQ(cleaning::RefusedAsDataFolder(drive.Root() + L"Data\\", {}).kind, Protection::None);
}

// No path is the current directory, wherever that is; a folder that is not
// there is no protected folder, and the walk finds nothing there to clean.
TEST_F(DataFolderRefusalCases, NoFolderNamedIsRefusedAndAMissingOneIsNot) {
    // When it cannot be told which folder is meant, the answer is Unknown with an error code,
    // which counts as a refusal, and not None, which would let the cleaning go on.
    const cleaning::DataFolderRefusal none = cleaning::RefusedAsDataFolder(L"", Protected());
    EXPECT_EQ(none.kind, Protection::Unknown);
    EXPECT_NE(none.error, 0u);
    EXPECT_EQ(cleaning::RefusedAsDataFolder(root_ / L"Gone\\", Protected()).kind, Protection::None);
}

// The sentence names two folders: first the data folder as it was given, with its final backslash,
// then in parentheses the protected folder as the list spells it, without one.
TEST_F(DataFolderRefusalCases, TheSentenceSaysWhichFolderAndThatNothingWasDeleted) {
    const std::wstring data = root_ / L"Local\\ORVClean\\Loggar\\";
    EXPECT_EQ(
        cleaning::DataFolderRefusalText(data, cleaning::RefusedAsDataFolder(data, Protected())),
        L"Datamappen " + data +
            L" rensas aldrig, eftersom den är mappen för rensningarnas loggar (" +
            (root_ / L"Local\\ORVClean\\Loggar") +
            L"): rensningen skulle radera allt där som inte hör till Orvanta. Ingenting "
            L"har raderats.");
}

// The list the programs use names the system's folders; the test only looks
// at the list, and never cleans any of them.
TEST(FoldersNeverCleaned, NameTheSystemsFoldersAndTheProgramsOwn) {
    // The two paths are made up and need not exist: they are expected back in the list exactly as
    // given.
    const std::vector<cleaning::ProtectedFolder> folders =
        cleaning::FoldersNeverCleaned(L"C:\\L\\TOLMERA\\ORVANTA", L"C:\\L\\ORVClean\\Loggar");
    // Looks for one entry with kind, path and flag all equal, so the order of the list and further
    // entries in it do not matter.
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
    // Checked first because an empty path in the list would equal an empty path here, and the next
    // line would then pass without naming any folder.
    EXPECT_FALSE(KnownFolderPath(KnownFolder::Windows).empty());
    // Windows is the system folder expected with withInside true. The others must have false,
    // since a data folder may well lie below Program Files or the profile.
    EXPECT_TRUE(named(Protection::WindowsFolder, KnownFolderPath(KnownFolder::Windows), true));
    EXPECT_TRUE(named(Protection::ProgramFiles, KnownFolderPath(KnownFolder::ProgramFiles), false));
    EXPECT_TRUE(named(Protection::Profile, KnownFolderPath(KnownFolder::Profile), false));
    for (const KnownFolder known :
         {KnownFolder::Desktop, KnownFolder::Documents, KnownFolder::Downloads,
          KnownFolder::Pictures, KnownFolder::Music, KnownFolder::Videos}) {
        EXPECT_TRUE(named(Protection::KnownFolder, KnownFolderPath(known), false));
    }
}

// After the Yes the folder is checked again, and a refusal deletes nothing.
TEST_F(DataFolderRefusalCases, TheCleaningRefusesAgainAfterTheYes) {
    // The final backslash stays, as the file names are appended directly to this path.
    const std::wstring data = root_ / L"Local\\ORVClean\\Loggar\\";
    WriteBytes(data + L"ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    // This is the file at stake. The rules would delete it, because its first dot is not the ninth
    // character, while ORVW.AVS beside it is kept by its whole name.
    WriteBytes(data + L"ORVCleanP_2024-05-01.log", "a log");
    const cleaning::AccountIndex accounts({host::AccountEntry{"01234567", "09999999"}});
    testsupport::ScriptedDialogs dialogs(testsupport::Reply::Yes);
    // The dialogs answer Yes, so what stops the cleaning is the protected list passed last, not
    // the user.
    const cleaning::RunCounts counts =
        cleaning::CleanDataFolder(data, accounts, dialogs, {}, nullptr, {}, Protected());
    EXPECT_EQ(counts.FilesDeleted, 0);
    EXPECT_TRUE(testsupport::Exists(data + L"ORVCleanP_2024-05-01.log"));
    // Exactly one refusal is shown, with the same sentence as DataFolderRefusalText builds, and no
    // summary follows it.
    EXPECT_EQ(dialogs.refusals,
              std::vector<std::wstring>{cleaning::DataFolderRefusalText(
                  data, {Protection::LogFolder, root_ / L"Local\\ORVClean\\Loggar"})});
    EXPECT_TRUE(dialogs.summaries.empty());

    // Not protected, the same folder is cleaned.
    testsupport::ScriptedDialogs again(testsupport::Reply::Yes);
    // Without the list the same call deletes one file, the log. That shows that the zero above
    // came from the refusal and not from a folder with nothing to delete.
    EXPECT_EQ(cleaning::CleanDataFolder(data, accounts, again).FilesDeleted, 1);
    EXPECT_TRUE(again.refusals.empty());
}

}  // namespace
