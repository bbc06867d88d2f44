#include "cleaning/cleaning_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/fixtures.h"

namespace {

using cleaning::RunCounts;
using testsupport::TempFolder;
using testsupport::TreeListing;
using testsupport::WriteBytes;
using Names = std::vector<std::wstring>;

// Answers the question as told and records what the run showed.
class ScriptedDialogs : public cleaning::RunDialogs {
  public:
    explicit ScriptedDialogs(int answer) : answer_(answer) {}
    int AskToProceed(const std::wstring& text) override {
        questions.push_back(text);
        return answer_;
    }
    void ShowSummary(const std::wstring& text) override { summaries.push_back(text); }

    std::vector<std::wstring> questions;
    std::vector<std::wstring> summaries;

  private:
    int answer_;
};

// A data folder under a temp folder, a register with one entry (01234567,
// 09999999), and the current directory put back after each test.
class CleaningRunTest : public testing::Test {
  protected:
    CleaningRunTest() : accounts_({host::AccountEntry{"01234567", "09999999"}}) {
        testsupport::MakeFolders(data_);
    }
    ~CleaningRunTest() override { platform::SetCurrentFolder(oldCurrent_); }

    std::wstring Data(const std::wstring& relative) const { return data_ + L"\\" + relative; }
    RunCounts Run(ScriptedDialogs& dialogs) {
        return cleaning::CleanDataFolder(platform::ToAnsiText(data_) + "\\", accounts_, dialogs);
    }
    RunCounts RunYes() {
        ScriptedDialogs dialogs(cleaning::kAnswerYes);
        RunCounts counts = Run(dialogs);
        EXPECT_EQ(dialogs.summaries.size(), 1u);
        return counts;
    }

    const std::wstring oldCurrent_ = platform::CurrentFolder();
    TempFolder root_;
    const std::wstring data_ = root_ / L"Data";
    cleaning::AccountIndex accounts_;
};

TEST_F(CleaningRunTest, KeepsWhatTheRulesKeepAndRemovesTheRestInBothWalks) {
    for (const wchar_t* kept : {L"ORVW.AVS", L"Kontakt.DBF", L"notes.txt", L"C1234567.DBF",
                                L"51234567.DAT", L"ORV.DAT", L"Adress.DBF", L"BACKUP\\ORVW.AVS",
                                L"BACKUP\\C1234567.DBF", L"BACKUP\\BACKUP\\stale.jpg"}) {
        WriteBytes(Data(kept), "kept");
    }
    for (const wchar_t* rejected :
         {L"photo.jpg", L"MWN.POS", L"C7654321.DBF", L"01111111.DAT", L"ro.jpg", L"hidden.jpg",
          L"BACKUP\\stale.jpg", L"BACKUP\\57654321.DAT"}) {
        WriteBytes(Data(rejected), "rejected");
    }
    WriteBytes(Data(L"empty.TXT"), "");  // empty: deleted whatever its name
    WriteBytes(Data(L"BACKUP\\Kontakt.DBF"), "");
    SetFileAttributesW(Data(L"ro.jpg").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(Data(L"hidden.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // Whole subfolders, counted once each whatever they hold.
    WriteBytes(Data(L"old\\a\\b\\ORVW.AVS"), "r");
    WriteBytes(Data(L"old\\x.jpg"), "x");
    WriteBytes(Data(L"BACKUP\\sub\\C1234567.DBF"), "k");
    testsupport::MakeFolders(Data(L"emptydir"));
    // "Backup" is not "BACKUP": removed whole by the first walk.
    ASSERT_TRUE(testsupport::MakeFolderUnix(Data(L"Backup")));
    WriteBytes(Data(L"Backup\\ORVW.AVS"), "r");

    const RunCounts counts = RunYes();

    Names expected{L"51234567.DAT",
                   L"Adress.DBF",
                   L"BACKUP\\",
                   L"BACKUP\\BACKUP\\",
                   L"BACKUP\\BACKUP\\stale.jpg",
                   L"BACKUP\\C1234567.DBF",
                   L"BACKUP\\ORVW.AVS",
                   L"C1234567.DBF",
                   L"Kontakt.DBF",
                   L"notes.txt",
                   L"ORV.DAT",
                   L"ORVW.AVS"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeListing(data_), expected);
    EXPECT_EQ(counts.FilesDeleted, 10);
    EXPECT_EQ(counts.FoldersDeleted, 4);  // old, emptydir, Backup, BACKUP\sub
    EXPECT_EQ(platform::CurrentFolder(), data_);
}

TEST_F(CleaningRunTest, OnlyYesGoesOn) {
    WriteBytes(Data(L"photo.jpg"), "x");
    WriteBytes(Data(L"sub\\a.dat"), "x");
    const Names before = TreeListing(data_);
    for (int answer : {cleaning::kAnswerNo, cleaning::kAnswerClosed, 1, 0}) {
        ScriptedDialogs dialogs(answer);
        const RunCounts counts = Run(dialogs);
        EXPECT_EQ(dialogs.questions, std::vector<std::wstring>{cleaning::kWarningText});
        EXPECT_TRUE(dialogs.summaries.empty()) << "answer " << answer;
        EXPECT_EQ(counts.FilesDeleted + counts.FoldersDeleted, 0);
        EXPECT_EQ(TreeListing(data_), before) << "answer " << answer;
        EXPECT_EQ(platform::CurrentFolder(), oldCurrent_) << "answer " << answer;
    }
}

TEST(SummaryText, ThreeLinesWithPlainNumbers) {
    EXPECT_EQ(cleaning::SummaryText({12, 3}),
              L"Din Datamapp har rensats p\u00e5 filer som inte \u00e4r n\u00f6dv\u00e4ndiga "
              L"f\u00f6r Orvanta\n"
              L"Antalet raderade filer: 12\nAntalet raderade mappar: 3");
    const std::wstring large = cleaning::SummaryText({1234567, 0});
    EXPECT_EQ(large.substr(large.find(L'\n')),
              L"\nAntalet raderade filer: 1234567\nAntalet raderade mappar: 0");
}

TEST_F(CleaningRunTest, TheQuestionAndTheSummaryAreShownWithTheirTexts) {
    WriteBytes(Data(L"photo.jpg"), "x");
    ScriptedDialogs dialogs(cleaning::kAnswerYes);
    Run(dialogs);
    EXPECT_EQ(dialogs.questions, std::vector<std::wstring>{
                                     L"Innan du rensar din Datamapp b\u00f6r du skapa en "
                                     L"s\u00e4kerhetskopia i Orvanta.\nVill du forts\u00e4tta?"});
    EXPECT_EQ(dialogs.summaries, std::vector<std::wstring>{cleaning::SummaryText({1, 0})});
}

TEST_F(CleaningRunTest, OnlyKeptFilesMeansNothingToReport) {
    WriteBytes(Data(L"ORVW.AVS"), "r");
    WriteBytes(Data(L"BACKUP\\ORVW.AVS"), "r");
    const Names before = TreeListing(data_);
    const RunCounts counts = RunYes();
    EXPECT_EQ(counts.FilesDeleted, 0);
    EXPECT_EQ(counts.FoldersDeleted, 0);
    EXPECT_EQ(TreeListing(data_), before);
}

TEST_F(CleaningRunTest, FilesHeldOpenElsewhereStay) {
    WriteBytes(Data(L"held.jpg"), "held");
    WriteBytes(Data(L"other.jpg"), "x");
    WriteBytes(Data(L"sub\\a.jpg"), "x");
    WriteBytes(Data(L"sub\\held.jpg"), "held");
    WriteBytes(Data(L"sub\\z.jpg"), "x");
    SetFileAttributesW(Data(L"held.jpg").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    testsupport::HeldOpenFile held(Data(L"held.jpg"));
    testsupport::HeldOpenFile heldInSub(Data(L"sub\\held.jpg"));
    ASSERT_TRUE(held.Holding() && heldInSub.Holding());

    const RunCounts counts = RunYes();

    EXPECT_EQ(counts.FilesDeleted, 1);  // other.jpg
    EXPECT_EQ(counts.FoldersDeleted, 0);
    EXPECT_EQ(TreeListing(data_), (Names{L"held.jpg", L"sub\\", L"sub\\held.jpg", L"sub\\z.jpg"}));
    const DWORD attributes = GetFileAttributesW(Data(L"held.jpg").c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u)
        << "the attributes of a rejected file are cleared before the deletion is tried";
}

TEST_F(CleaningRunTest, AFolderLinkIsNeverEntered) {
    WriteBytes(root_ / L"outside\\canary.jpg", "alive");
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"outside", Data(L"link")))
        << "could not make a folder link";
    // Wine cannot remove a link to a non-empty folder, so the link stays here and
    // is not counted; Windows removes the link itself. What this shows is that
    // the folder it points to keeps every file; the link's own removal is not
    // shown here.
    RunYes();
    EXPECT_EQ(testsupport::ReadAllBytes(root_ / L"outside\\canary.jpg"), "alive");
}

TEST_F(CleaningRunTest, ListedNamesAreActedOnExactly) {
    // Names the system would rewrite (a trailing dot or space) and names whose
    // ANSI form is another entry's name: each deletion must hit exactly the
    // listed entry and never its look-alike.
    WriteBytes(Data(L"ORVW.AVS"), "register");
    WriteBytes(Data(L"Kontakt.DBF"), "contacts");
    WriteBytes(Data(L"BACKUP\\ORVW.AVS"), "register copy");
    testsupport::WriteBytesExact(data_, L"ORVW.AVS.", "junk");
    testsupport::WriteBytesExact(data_, L"Kontakt.DBF ", "junk");
    const std::wstring exact = L"\\\\?\\" + data_;
    ASSERT_TRUE(CreateDirectoryW((exact + L"\\BACKUP.").c_str(), nullptr));
    testsupport::WriteBytesExact(data_, L"BACKUP.\\junk.jpg", "junk");
    // Fullwidth letters: best-fit ANSI makes these "BACKUP" and "ORVW.AVS".
    WriteBytes(Data(L"\uff22\uff21\uff23\uff2b\uff35\uff30\\junk.jpg"), "junk");
    WriteBytes(Data(L"\uff2f\uff32\uff36\uff37.\uff21\uff36\uff33"), "junk");
    // CJK letters become "?", a wildcard.
    WriteBytes(Data(L"\u65e5\u672c\\junk.jpg"), "junk");

    const RunCounts counts = RunYes();

    EXPECT_EQ(TreeListing(data_),
              (Names{L"BACKUP\\", L"BACKUP\\ORVW.AVS", L"Kontakt.DBF", L"ORVW.AVS"}));
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"ORVW.AVS")), "register");
    EXPECT_EQ(counts.FilesDeleted, 3);
    EXPECT_EQ(counts.FoldersDeleted, 3);
}

TEST_F(CleaningRunTest, AVanishedDataFolderTouchesNothingAnywhere) {
    // The current directory holds files the rules would reject: a run that
    // walked "wherever it happened to be" would delete them.
    WriteBytes(root_ / L"elsewhere\\photo.jpg", "x");
    WriteBytes(root_ / L"elsewhere\\BACKUP\\photo.jpg", "x");
    testsupport::RemoveTree(data_);
    ASSERT_TRUE(platform::SetCurrentFolder(root_ / L"elsewhere"));
    const Names before = TreeListing(root_.Path());

    const RunCounts counts = RunYes();

    EXPECT_EQ(TreeListing(root_.Path()), before);
    EXPECT_EQ(counts.FilesDeleted + counts.FoldersDeleted, 0);
}

TEST_F(CleaningRunTest, EmptyOrUnterminatedDataFolderStaysInside) {
    WriteBytes(root_ / L"elsewhere\\photo.jpg", "x");
    WriteBytes(root_ / L"DataBACKUP\\photo.jpg", "sibling");
    WriteBytes(Data(L"BACKUP\\photo.jpg"), "x");
    ASSERT_TRUE(platform::SetCurrentFolder(root_ / L"elsewhere"));

    ScriptedDialogs first(cleaning::kAnswerYes);
    cleaning::CleanDataFolder("", accounts_, first);
    EXPECT_TRUE(testsupport::Exists(root_ / L"elsewhere\\photo.jpg"));

    // Without its closing backslash the data folder still leads to its own
    // BACKUP, never to the sibling "DataBACKUP".
    ScriptedDialogs second(cleaning::kAnswerYes);
    const RunCounts counts =
        cleaning::CleanDataFolder(platform::ToAnsiText(data_), accounts_, second);
    EXPECT_EQ(counts.FilesDeleted, 1);
    EXPECT_FALSE(testsupport::Exists(Data(L"BACKUP\\photo.jpg")));
    EXPECT_TRUE(testsupport::Exists(root_ / L"DataBACKUP\\photo.jpg"));
}

TEST_F(CleaningRunTest, ARelativeDataFolderLeadsToItsOwnBackup) {
    WriteBytes(Data(L"photo.jpg"), "x");
    WriteBytes(Data(L"BACKUP\\photo.jpg"), "x");
    ASSERT_TRUE(platform::SetCurrentFolder(root_.Path()));
    ScriptedDialogs dialogs(cleaning::kAnswerYes);
    const RunCounts counts = cleaning::CleanDataFolder("Data\\", accounts_, dialogs);
    EXPECT_EQ(counts.FilesDeleted, 2);
    EXPECT_EQ(TreeListing(data_), (Names{L"BACKUP\\"}));
    EXPECT_EQ(platform::CurrentFolder(), data_);
}

TEST_F(CleaningRunTest, WithoutBackupTheDataFolderIsWalkedOnce) {
    WriteBytes(Data(L"photo.jpg"), "x");
    int listings = 0;
    testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) -> DWORD {
        listings += op == platform::Operation::FindFirst ? 1 : 0;
        return 0;
    });
    const RunCounts counts = RunYes();
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(counts.FilesDeleted, 1);
    EXPECT_EQ(platform::CurrentFolder(), data_);
}

TEST_F(CleaningRunTest, AListingThatFailsHalfwayEndsThatWalkOnly) {
    for (const wchar_t* name : {L"1.jpg", L"2.jpg", L"3.jpg", L"4.jpg"})
        WriteBytes(Data(name), "x");
    WriteBytes(Data(L"BACKUP\\5.jpg"), "x");
    int fetches = 0;
    testsupport::ScopedFaultHook hook(
        [&](platform::Operation op, std::wstring_view pattern) -> DWORD {
            // In the data folder: ".", "..", 1.jpg, 2.jpg, then the listing breaks.
            return op == platform::Operation::FindNext && pattern == L"*.*" && ++fetches == 4
                       ? ERROR_NETNAME_DELETED
                       : 0;
        });
    const RunCounts counts = RunYes();
    EXPECT_EQ(TreeListing(data_), (Names{L"3.jpg", L"4.jpg", L"BACKUP\\"}));
    EXPECT_EQ(counts.FilesDeleted, 3);
}

TEST_F(CleaningRunTest, AFailedSizeLookupNeverDeletesAKeptFile) {
    WriteBytes(Data(L"ORVW.AVS"), "register");
    WriteBytes(Data(L"C1234567.DBF"), "account");
    testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) -> DWORD {
        return op == platform::Operation::SizeByName ? ERROR_ACCESS_DENIED : 0;
    });
    RunYes();
    EXPECT_EQ(TreeListing(data_), (Names{L"C1234567.DBF", L"ORVW.AVS"}));
}

}  // namespace
