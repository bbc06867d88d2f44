#include "cleaning/cleaning_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleaning/cleaning_command.h"
#include "cleaning/start_up.h"
#include "host/installation.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "platform/text.h"
#include "records/report_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/wait.h"
#include "texts/shared_texts.h"

namespace {

using cleaning::RunCounts;
using testsupport::TempFolder;
using testsupport::TreeListing;
using testsupport::WriteBytes;
using Names = std::vector<std::wstring>;
using cleaning::Hindrance;
using Left = std::vector<cleaning::LeftEntry>;

using testsupport::ScriptedDialogs;

// The data folder's register: one account, 01234567 (and 09999999).
const std::string kRegister = testsupport::RegisterImage({{"01234567", "09999999"}});

// A cleaning goes on only while the data folder's register can be read again
// after the Yes. A test about the walks that lays out no register of its own
// is lent one for the run, which must keep it, and loses it afterwards, so
// that its listings show only what it made.
class LentRegister {
  public:
    explicit LentRegister(const std::wstring& dataFolder)
        : path_(dataFolder + L"\\ORVW.AVS"),
          lent_(testsupport::Exists(dataFolder) && !testsupport::Exists(path_)) {
        if (lent_) {
            WriteBytes(path_, testsupport::RegisterImage({{"01234567", "09999999"}}));
        }
    }
    ~LentRegister() {
        if (lent_) {
            EXPECT_TRUE(testsupport::Exists(path_)) << "the run must keep the register";
            DeleteFileW(path_.c_str());
        }
    }

  private:
    std::wstring path_;
    bool lent_;
};

// A data folder under a temp folder, a register with one entry (01234567,
// 09999999), and the current directory put back after each test.
class CleaningRunTest : public testing::Test {
  protected:
    CleaningRunTest() : accounts_({host::AccountEntry{"01234567", "09999999"}}) {
        testsupport::MakeFolders(data_);
    }
    ~CleaningRunTest() override { static_cast<void>(platform::SetCurrentFolder(oldCurrent_)); }

    std::wstring Data(const std::wstring& relative) const { return data_ + L"\\" + relative; }
    RunCounts Run(ScriptedDialogs& dialogs) {
        const LentRegister lent(data_);
        return cleaning::CleanDataFolder(data_ + L"\\", accounts_, dialogs);
    }
    RunCounts RunYes() {
        ScriptedDialogs dialogs(testsupport::Reply::Yes);
        RunCounts counts = Run(dialogs);
        EXPECT_EQ(dialogs.summaries.size(), 1u);
        return counts;
    }

    const std::wstring oldCurrent_ = platform::CurrentFolder().Value();
    TempFolder root_;
    const std::wstring data_ = root_ / L"Data";
    cleaning::AccountIndex accounts_;
};

TEST_F(CleaningRunTest, KeepsWhatTheRulesKeepAndRemovesTheRestInBothWalks) {
    for (const wchar_t* kept :
         {L"Kontakt.DBF", L"notes.txt", L"C1234567.DBF", L"51234567.DAT", L"ORV.DAT", L"Adress.DBF",
          L"BACKUP\\ORVW.AVS", L"BACKUP\\C1234567.DBF", L"BACKUP\\BACKUP\\stale.jpg"}) {
        WriteBytes(Data(kept), "kept");
    }
    WriteBytes(Data(L"ORVW.AVS"), kRegister);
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
    // "Backup" is BACKUP to the file system: kept by the first walk. (Only a
    // Unix-side folder can stand beside BACKUP; the second walk takes BACKUP.)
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
                   L"Backup\\",
                   L"Backup\\ORVW.AVS",
                   L"C1234567.DBF",
                   L"Kontakt.DBF",
                   L"notes.txt",
                   L"ORV.DAT",
                   L"ORVW.AVS"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeListing(data_), expected);
    EXPECT_EQ(counts.FilesDeleted, 10);
    EXPECT_EQ(counts.FoldersDeleted, 3);  // old, emptydir, BACKUP\sub
    EXPECT_EQ(platform::CurrentFolder().Value(), data_);
}

// The dialog's other ways out (Escape, the close control) are a No as well;
// the window's own tests give each of them.
TEST_F(CleaningRunTest, NoGoesNoFurther) {
    WriteBytes(Data(L"photo.jpg"), "x");
    WriteBytes(Data(L"sub\\a.dat"), "x");
    const Names before = TreeListing(data_);
    ScriptedDialogs dialogs(testsupport::Reply::No);
    const RunCounts counts = Run(dialogs);
    EXPECT_EQ(dialogs.questions, std::vector<std::wstring>{texts::kCleanWarning});
    EXPECT_TRUE(dialogs.summaries.empty());
    EXPECT_EQ(counts.FilesDeleted + counts.FoldersDeleted, 0);
    EXPECT_EQ(TreeListing(data_), before);
    EXPECT_EQ(platform::CurrentFolder().Value(), oldCurrent_);
}

TEST_F(CleaningRunTest, TheQuestionAndTheSummaryAreShownWithTheirTexts) {
    WriteBytes(Data(L"photo.jpg"), "x");
    ScriptedDialogs dialogs(testsupport::Reply::Yes);
    Run(dialogs);
    EXPECT_EQ(dialogs.questions, std::vector<std::wstring>{
                                     L"Innan du rensar din Datamapp b\u00f6r du skapa en "
                                     L"s\u00e4kerhetskopia i Orvanta.\nVill du forts\u00e4tta?"});
    EXPECT_EQ(dialogs.summaries, std::vector<std::wstring>{records::SummaryText({1, 0})});
}

TEST_F(CleaningRunTest, OnlyKeptFilesMeansNothingToReport) {
    WriteBytes(Data(L"ORVW.AVS"), kRegister);
    WriteBytes(Data(L"BACKUP\\ORVW.AVS"), "r");
    const Names before = TreeListing(data_);
    const RunCounts counts = RunYes();
    EXPECT_EQ(counts.FilesDeleted, 0);
    EXPECT_EQ(counts.FoldersDeleted, 0);
    EXPECT_EQ(TreeListing(data_), before);
}

TEST_F(CleaningRunTest, FilesHeldOpenElsewhereStayWithTheirAttributes) {
    // Rejected files that another process holds open, in each place a file
    // can stay: each walk, and inside a subfolder's removal.
    const struct {
        const wchar_t* path;
        DWORD attributes;
    } held[] = {
        {L"held.jpg", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
        {L"hidden.jpg", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {L"BACKUP\\held.jpg", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM},
        {L"sub\\held.jpg", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    WriteBytes(Data(L"other.jpg"), "x");
    WriteBytes(Data(L"sub\\a.jpg"), "x");
    WriteBytes(Data(L"sub\\z.jpg"), "x");
    std::vector<std::unique_ptr<testsupport::HeldOpenFile>> holders;
    for (const auto& h : held) {
        WriteBytes(Data(h.path), "held");
        ASSERT_TRUE(SetFileAttributesW(Data(h.path).c_str(), h.attributes));
        holders.push_back(std::make_unique<testsupport::HeldOpenFile>(Data(h.path)));
        ASSERT_TRUE(holders.back()->Holding());
    }

    const RunCounts counts = RunYes();

    EXPECT_EQ(counts.FilesDeleted, 1);  // other.jpg
    EXPECT_EQ(counts.FoldersDeleted, 0);
    EXPECT_EQ(TreeListing(data_),
              (Names{L"BACKUP\\", L"BACKUP\\held.jpg", L"held.jpg", L"hidden.jpg", L"sub\\",
                     L"sub\\held.jpg", L"sub\\z.jpg"}));
    constexpr DWORD kShown =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    for (const auto& h : held) {
        EXPECT_EQ(GetFileAttributesW(Data(h.path).c_str()) & kShown, h.attributes)
            << testing::PrintToString(std::wstring(h.path));
    }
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
    WriteBytes(Data(L"ORVW.AVS"), kRegister);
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
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"ORVW.AVS")), kRegister);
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

    ScriptedDialogs dialogs(testsupport::Reply::Yes);
    const RunCounts counts = Run(dialogs);

    EXPECT_EQ(TreeListing(root_.Path()), before);
    EXPECT_EQ(counts.FilesDeleted + counts.FoldersDeleted, 0);
    // Without its register there is no telling which accounts' files to keep.
    EXPECT_TRUE(dialogs.summaries.empty());
    EXPECT_EQ(dialogs.refusals.size(), 1u);
}

TEST_F(CleaningRunTest, EmptyOrUnterminatedDataFolderStaysInside) {
    WriteBytes(root_ / L"elsewhere\\photo.jpg", "x");
    WriteBytes(root_ / L"DataBACKUP\\photo.jpg", "sibling");
    WriteBytes(Data(L"BACKUP\\photo.jpg"), "x");
    ASSERT_TRUE(platform::SetCurrentFolder(root_ / L"elsewhere"));

    const LentRegister lent(data_);
    ScriptedDialogs first(testsupport::Reply::Yes);
    cleaning::CleanDataFolder(L"", accounts_, first);
    EXPECT_TRUE(testsupport::Exists(root_ / L"elsewhere\\photo.jpg"));

    // Without its closing backslash the data folder still leads to its own
    // BACKUP, never to the sibling "DataBACKUP".
    ScriptedDialogs second(testsupport::Reply::Yes);
    const RunCounts counts = cleaning::CleanDataFolder(data_, accounts_, second);
    EXPECT_EQ(counts.FilesDeleted, 1);
    EXPECT_FALSE(testsupport::Exists(Data(L"BACKUP\\photo.jpg")));
    EXPECT_TRUE(testsupport::Exists(root_ / L"DataBACKUP\\photo.jpg"));
}

TEST_F(CleaningRunTest, ARelativeDataFolderLeadsToItsOwnBackup) {
    WriteBytes(Data(L"photo.jpg"), "x");
    WriteBytes(Data(L"BACKUP\\photo.jpg"), "x");
    ASSERT_TRUE(platform::SetCurrentFolder(root_.Path()));
    RunCounts counts;
    {
        const LentRegister lent(data_);
        ScriptedDialogs dialogs(testsupport::Reply::Yes);
        counts = cleaning::CleanDataFolder(L"Data\\", accounts_, dialogs);
    }
    EXPECT_EQ(counts.FilesDeleted, 2);
    EXPECT_EQ(TreeListing(data_), (Names{L"BACKUP\\"}));
    EXPECT_EQ(platform::CurrentFolder().Value(), data_);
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
    EXPECT_EQ(platform::CurrentFolder().Value(), data_);
}

TEST_F(CleaningRunTest, AListingThatFailsHalfwayEndsThatWalkOnly) {
    for (const wchar_t* name : {L"1.jpg", L"2.jpg", L"3.jpg", L"4.jpg"})
        WriteBytes(Data(name), "x");
    WriteBytes(Data(L"BACKUP\\5.jpg"), "x");
    int fetches = 0;
    testsupport::ScopedFaultHook hook([&](platform::Operation op,
                                          std::wstring_view pattern) -> DWORD {
        // In the data folder: ".", "..", 1.jpg, 2.jpg, then the listing breaks.
        return op == platform::Operation::FindNext && pattern == data_ + L"\\*" && ++fetches == 4
                   ? ERROR_NETNAME_DELETED
                   : 0;
    });
    const RunCounts counts = RunYes();
    EXPECT_EQ(TreeListing(data_), (Names{L"3.jpg", L"4.jpg", L"BACKUP\\"}));
    EXPECT_EQ(counts.FilesDeleted, 3);
}

TEST_F(CleaningRunTest, AFailedSizeLookupNeverDeletesAKeptFile) {
    WriteBytes(Data(L"ORVW.AVS"), kRegister);
    WriteBytes(Data(L"C1234567.DBF"), "account");
    // Every lookup fails but the register loader's own, without which the
    // cleaning would not go on at all.
    testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) -> DWORD {
        return op == platform::Operation::SizeByName && name != Data(L"ORVW.AVS")
                   ? ERROR_ACCESS_DENIED
                   : 0;
    });
    RunYes();
    EXPECT_EQ(TreeListing(data_), (Names{L"C1234567.DBF", L"ORVW.AVS"}));
}

// Records what the engine tells an observer.
class Recorder : public cleaning::RunObserver {
  public:
    struct WalkBegun {
        cleaning::Walk walk;
        cleaning::WalkStatus status;
        DWORD error;
        bool operator==(const WalkBegun&) const = default;
    };
    void OnWalkStatus(cleaning::Walk walk, const std::wstring&, cleaning::WalkStatus status,
                      platform::ErrorCode error) override {
        walks.push_back({walk, status, error});
    }
    void OnEntry(const cleaning::EntryReport& entry) override { entries.push_back(entry); }
    void OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) override {
        listingFailures.push_back({walk, error});
    }

    const cleaning::EntryReport* Find(const std::wstring& path) const {
        for (const cleaning::EntryReport& entry : entries) {
            if (cleaning::EntryPath(entry) == path) return &entry;
        }
        return nullptr;
    }

    std::vector<WalkBegun> walks;
    std::vector<cleaning::EntryReport> entries;
    std::vector<std::pair<cleaning::Walk, DWORD>> listingFailures;
};

using cleaning::Walk;
using cleaning::WalkStatus;

// A backup folder spelled "Backup" is the BACKUP that Orvanta writes to: the
// first walk keeps it, the second walks it, and its entries are judged and
// reported once.
TEST_F(CleaningRunTest, ABackupFolderInAnotherCaseIsKeptAndWalkedOnce) {
    WriteBytes(Data(L"Backup\\C1234567.DBF"), "kept");
    WriteBytes(Data(L"Backup\\photo.jpg"), "rejected");
    for (cleaning::RunMode mode : {cleaning::RunMode::Preview, cleaning::RunMode::Delete}) {
        SCOPED_TRACE(mode == cleaning::RunMode::Preview ? "preview" : "run");
        Recorder recorder;
        const RunCounts counts = cleaning::WalkDataFolder(data_, accounts_, mode, &recorder);
        EXPECT_EQ(counts.FilesDeleted, 1);
        EXPECT_EQ(counts.FoldersDeleted, 0);
        const cleaning::EntryReport* spared = recorder.Find(L"Backup\\");
        ASSERT_NE(spared, nullptr);
        EXPECT_EQ(spared->reason, cleaning::Reason::Spared);
        EXPECT_TRUE(spared->keptOnlyIgnoringCase);
        std::vector<std::wstring> backupEntries;
        for (const cleaning::EntryReport& entry : recorder.entries) {
            if (entry.walk == Walk::Backup) {
                backupEntries.push_back(entry.name);
            }
        }
        std::sort(backupEntries.begin(), backupEntries.end());
        EXPECT_EQ(backupEntries, (Names{L"C1234567.DBF", L"photo.jpg"}));
    }
    EXPECT_EQ(TreeListing(data_), (Names{L"Backup\\", L"Backup\\C1234567.DBF"}));
}

TEST_F(CleaningRunTest, OnlyABackupThatIsARealFolderIsWalked) {
    // Outside the data folder: what a walk through a BACKUP link would delete.
    WriteBytes(root_ / L"outside\\precious.doc", "precious");
    WriteBytes(root_ / L"outside\\sub\\x.dat", "x");
    WriteBytes(Data(L"photo.jpg"), "x");
    struct Case {
        const char* what;
        std::function<void()> make;
        WalkStatus status;
        DWORD error;
    } const cases[] = {
        {"link",
         [&] { ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"outside", Data(L"BACKUP"))); },
         WalkStatus::FolderLink, platform::kErrorReparsePointEncountered},
        // The first walk deletes a file named BACKUP; the preview and the run
        // still tell the same about the second.
        {"file", [&] { WriteBytes(Data(L"BACKUP"), "x"); }, WalkStatus::NotAFolder,
         ERROR_DIRECTORY},
        {"missing", [] {}, WalkStatus::Missing, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        for (cleaning::RunMode mode : {cleaning::RunMode::Preview, cleaning::RunMode::Delete}) {
            SCOPED_TRACE(std::string(c.what) +
                         (mode == cleaning::RunMode::Preview ? " preview" : " run"));
            WriteBytes(Data(L"photo.jpg"), "x");
            c.make();
            Recorder recorder;
            cleaning::WalkDataFolder(data_, accounts_, mode, &recorder);
            EXPECT_EQ(recorder.walks,
                      (std::vector<Recorder::WalkBegun>{{Walk::DataFolder, WalkStatus::Walked, 0},
                                                        {Walk::Backup, c.status, c.error}}));
            EXPECT_EQ(TreeListing(root_ / L"outside"),
                      (Names{L"precious.doc", L"sub\\", L"sub\\x.dat"}));
            testsupport::RemoveTree(data_);
            testsupport::MakeFolders(data_);
        }
    }
    // And through the window's command.
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"outside", Data(L"BACKUP")));
    RunYes();
    EXPECT_EQ(TreeListing(root_ / L"outside"), (Names{L"precious.doc", L"sub\\", L"sub\\x.dat"}));
}

TEST_F(CleaningRunTest, ABackupSwappedForALinkDuringTheRunIsNotWalked) {
    // Real folders, a real rename and a real link; only the moment is chosen,
    // at the removal of a file.
    struct Case {
        const wchar_t* trigger;
        bool renameRefused;
    } const cases[] = {
        // During the first walk: BACKUP is renamed away and a link put in its
        // place; the second walk finds the link when it begins.
        {L"\\Data\\photo.jpg", false},
        // During the second walk: BACKUP is held and cannot be renamed. (Under
        // Wine the walk's open listing alone refuses it too.)
        {L"\\Data\\BACKUP\\a.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.trigger)));
        TempFolder root;
        const std::wstring data = root / L"Data";
        for (const wchar_t* name : {L"a.jpg", L"b.jpg"}) {
            WriteBytes(root / L"outside\\" + name, "canary");
            WriteBytes(data + L"\\BACKUP\\" + name, "x");
        }
        WriteBytes(data + L"\\photo.jpg", "x");
        bool tried = false, renamed = false, linked = false;
        testsupport::ScopedFaultHook hook([&](platform::Operation op,
                                              std::wstring_view name) -> DWORD {
            if (op == platform::Operation::RemoveFile && !tried && name.ends_with(c.trigger)) {
                tried = true;
                renamed = MoveFileW((data + L"\\BACKUP").c_str(), (root / L"moved").c_str());
                linked =
                    renamed && testsupport::MakeFolderLink(root / L"outside", data + L"\\BACKUP");
            }
            return 0;
        });
        Recorder recorder;
        cleaning::WalkDataFolder(data, accounts_, cleaning::RunMode::Delete, &recorder);
        ASSERT_TRUE(tried);
        EXPECT_EQ(renamed, !c.renameRefused);
        if (renamed) {
            ASSERT_TRUE(linked) << "could not make a folder link";
            ASSERT_EQ(recorder.walks.size(), 2u);
            EXPECT_EQ(recorder.walks[1].status, WalkStatus::FolderLink);
        }
        EXPECT_EQ(TreeListing(root / L"outside"), (Names{L"a.jpg", L"b.jpg"}));
    }
}

TEST_F(CleaningRunTest, NamesNoPathCanExpressAreNeverJudgedOrActedOn) {
    WriteBytes(Data(L"ORVW.AVS"), kRegister);
    WriteBytes(Data(L"C1234567.DBF"), "account");
    WriteBytes(Data(L"BACKUP\\ORVW.AVS"), "register copy");
    WriteBytes(Data(L"BACKUP\\C1234567.DBF"), "account copy");
    WriteBytes(Data(L"BACKUP\\BACKUP\\notes.txt"), "kept");
    WriteBytes(Data(L"old\\a.jpg"), "x");
    // From the Unix side: each a single name. A path built from one names the
    // real file after the backslash, another file through the wildcard, a
    // stream, or a file above the folder.
    const std::wstring junk[] = {L"BACKUP\\ORVW.AVS", L"BACKUP\\C1234567.DBF", L"q?.txt",
                                 L"a:b.jpg", L"ctl\x01.jpg"};
    for (const std::wstring& name : junk) {
        ASSERT_TRUE(testsupport::WriteFileUnix(data_, name, "junk"))
            << testing::PrintToString(name);
    }
    ASSERT_TRUE(testsupport::WriteFileUnix(Data(L"old"), L"..\\ORVW.AVS", "junk"));
    ASSERT_TRUE(testsupport::MakeFolderUnix(Data(L"x*y")));
    const Names before = TreeListing(data_);

    Recorder preview;
    cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Preview, &preview);
    for (const std::wstring& name : junk) {
        const cleaning::EntryReport* entry = preview.Find(name);
        ASSERT_NE(entry, nullptr) << testing::PrintToString(name);
        EXPECT_EQ(entry->reason, cleaning::Reason::UnexpressibleName);
        EXPECT_FALSE(entry->remove);
        EXPECT_TRUE(cleaning::LeftBehind(*entry));
    }
    ASSERT_NE(preview.Find(L"x*y\\"), nullptr);
    EXPECT_EQ(preview.Find(L"x*y\\")->reason, cleaning::Reason::UnexpressibleName);

    ScriptedDialogs dialogs(testsupport::Reply::Yes);
    const RunCounts counts = Run(dialogs);

    // Nothing was deleted: in old, the name that stops its removal comes
    // before a.jpg.
    EXPECT_EQ(TreeListing(data_), before);
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"ORVW.AVS")), kRegister);
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"BACKUP\\ORVW.AVS")), "register copy");
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"BACKUP\\C1234567.DBF")), "account copy");
    EXPECT_EQ(counts.FilesDeleted + counts.FoldersDeleted, 0);
    EXPECT_EQ(counts.EntriesLeft, 7);  // the five files, x*y and old
    ASSERT_EQ(dialogs.summaries.size(), 1u);
    EXPECT_NE(dialogs.summaries[0].find(L"\n7 filer eller mappar kunde inte raderas"),
              std::wstring::npos);
}

// The register of the fixture's one account.
std::string Register() { return testsupport::RegisterImage({{"01234567", "09999999"}}); }

TEST_F(CleaningRunTest, TheLoadedRegisterIsKeptWhateverTheCaseOfItsName) {
    struct Case {
        const char* what;
        bool lowerCaseOnly;  // else ORVW.AVS, and orvw.avs as a look-alike beside it
        bool handedOver;     // the loader's identity given to the run
        Names expected;
    } const cases[] = {
        {"orvw.avs, handed over", true, true, {L"BACKUP\\", L"BACKUP\\orvw.avs", L"orvw.avs"}},
        {"orvw.avs, found by the run",
         true,
         false,
         {L"BACKUP\\", L"BACKUP\\orvw.avs", L"orvw.avs"}},
        // Only under Wine can a folder hold both: the loader read ORVW.AVS,
        // and the look-alike, the register's name in another case, stays too.
        {"ORVW.AVS and orvw.avs",
         false,
         true,
         {L"BACKUP\\", L"BACKUP\\orvw.avs", L"ORVW.AVS", L"orvw.avs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RemoveTree(data_);
        testsupport::MakeFolders(data_ + L"\\BACKUP");
        if (c.lowerCaseOnly) {
            WriteBytes(Data(L"orvw.avs"), Register());
        } else {
            WriteBytes(Data(L"ORVW.AVS"), Register());
            ASSERT_TRUE(testsupport::WriteFileUnix(data_, L"orvw.avs", "look-alike"));
        }
        // BACKUP's copy is not the loaded register, but the register's name
        // in another case: kept by the rules.
        WriteBytes(Data(L"BACKUP\\orvw.avs"), Register());
        const auto loaded = host::ReadAccountRegister(data_ + L"\\");
        ASSERT_TRUE(loaded.Ok());
        ASSERT_TRUE(loaded->file.has_value());

        ScriptedDialogs dialogs(testsupport::Reply::Yes);
        cleaning::CleanDataFolder(data_ + L"\\", cleaning::AccountIndex(loaded->accounts), dialogs,
                                  c.handedOver ? loaded->file : std::nullopt);
        EXPECT_EQ(TreeListing(data_), c.expected);
        if (c.lowerCaseOnly && testsupport::Exists(Data(L"orvw.avs"))) {
            EXPECT_EQ(testsupport::ReadAllBytes(Data(L"orvw.avs")), Register());
        }
    }
}

// Records what the walk hands over and answers as scripted, touching nothing.
class ScriptedDisposal : public cleaning::Disposal {
  public:
    platform::Result<cleaning::Outcome> Dispose(const cleaning::EntryReport& entry,
                                                const std::wstring& path) override {
        const std::wstring name = cleaning::EntryPath(entry);
        handed.push_back(name);
        // The path names the very entry: it is there, under its listed name.
        EXPECT_TRUE(testsupport::Exists(path)) << testing::PrintToString(name);
        EXPECT_EQ(path.substr(path.size() - entry.name.size()), entry.name);
        if (name == failing) {
            return platform::Failure(ERROR_SHARING_VIOLATION);
        }
        return cleaning::Outcome::Disposed;
    }
    std::string Label() const override { return "scripted"; }
    std::wstring failing;
    Names handed;
};

TEST_F(CleaningRunTest, ADisposalIsHandedExactlyWhatTheRunWouldRemove) {
    WriteBytes(Data(L"ORVW.AVS"), Register());
    WriteBytes(Data(L"orvw.avs.jpg"), "x");
    WriteBytes(Data(L"C7654321.DBF"), "x");
    WriteBytes(Data(L"old\\a.jpg"), "x");
    WriteBytes(Data(L"BACKUP\\stale.jpg"), "x");
    WriteBytes(Data(L"BACKUP\\ORVW.AVS"), "x");
    ASSERT_TRUE(testsupport::WriteFileUnix(data_, L"a:b.jpg", "junk"));
    const Names before = TreeListing(data_);

    Recorder preview;
    cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Preview, &preview);
    Names removed;
    for (const cleaning::EntryReport& entry : preview.entries) {
        if (entry.remove) removed.push_back(cleaning::EntryPath(entry));
    }

    ScriptedDisposal disposal;
    disposal.failing = L"C7654321.DBF";
    Recorder run;
    const RunCounts counts =
        cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Delete, &run, {}, &disposal);
    EXPECT_EQ(disposal.handed, removed);
    EXPECT_EQ(removed, (Names{L"C7654321.DBF", L"old\\", L"orvw.avs.jpg", L"BACKUP\\stale.jpg"}));
    EXPECT_EQ(TreeListing(data_), before);  // the walk itself deleted nothing
    EXPECT_EQ(run.Find(L"old\\")->outcome, cleaning::Outcome::Disposed);
    EXPECT_EQ(run.Find(L"old\\")->disposedAs, "scripted");  // the report says what became of it
    const cleaning::EntryReport* failed = run.Find(L"C7654321.DBF");
    EXPECT_EQ(failed->outcome, cleaning::Outcome::Failed);
    EXPECT_EQ(failed->error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(counts.FilesDeleted, 2);  // moved files count as gone
    EXPECT_EQ(counts.FoldersDeleted, 1);
    EXPECT_EQ(counts.EntriesLeft, 2);  // the failed one and a:b.jpg
    EXPECT_EQ(counts.FirstLeft,
              (Left{{L"a:b.jpg", Hindrance::UnusableName, ERROR_INVALID_NAME},
                    {L"C7654321.DBF", Hindrance::InUse, ERROR_SHARING_VIOLATION}}));
}

TEST_F(CleaningRunTest, TheEntryNamedAsStoppingARemovalIsTheOneWhoseStepFailed) {
    // old\a\1.dat comes first in every listing: naming whatever is left
    // first would name it, whichever step failed.
    struct Case {
        const char* what;
        platform::Operation op;  // the step made to fail, at the path ending in at
        const wchar_t* at;       // (with holdFile, a real second process instead)
        bool holdFile;
        DWORD error;
        std::wstring blocker;
    } const cases[] = {
        {"a file held open", platform::Operation::RemoveFile, L"", true, ERROR_SHARING_VIOLATION,
         L"old\\a\\2.dat"},
        {"a folder that cannot be held", platform::Operation::HoldFolder, L"\\old\\a", false,
         ERROR_ACCESS_DENIED, L"old\\a\\"},
        {"a listing that breaks", platform::Operation::FindNext, L"\\old\\a\\*", false,
         ERROR_NETNAME_DELETED, L"old\\a\\"},
        {"an emptied folder that cannot go", platform::Operation::RemoveFolder, L"\\old\\a", false,
         ERROR_ACCESS_DENIED, L"old\\a\\"},
        {"the subfolder itself", platform::Operation::RemoveFolder, L"\\old", false,
         ERROR_ACCESS_DENIED, L"old\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const wchar_t* name : {L"old\\a\\1.dat", L"old\\a\\2.dat", L"old\\b.dat"}) {
            WriteBytes(Data(name), "x");
        }
        std::unique_ptr<testsupport::HeldOpenFile> held;
        if (c.holdFile) {
            held = std::make_unique<testsupport::HeldOpenFile>(Data(L"old\\a\\2.dat"));
            ASSERT_TRUE(held->Holding());
        }
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
            return op == c.op && !c.holdFile && name.ends_with(c.at) ? c.error : DWORD{0};
        });
        Recorder recorder;
        cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Delete, &recorder);
        const cleaning::EntryReport* old = recorder.Find(L"old\\");
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->outcome, cleaning::Outcome::Failed);
        EXPECT_EQ(old->error, c.error);
        EXPECT_EQ(records::BlockingEntry(*old), c.blocker);
        const std::wstring detail = records::ErrorDetail(c.error);
        EXPECT_EQ(records::FailureText(*old),
                  c.blocker == L"old\\" ? detail : L"stoppades av " + c.blocker + L": " + detail);
        held.reset();
        testsupport::RemoveTree(Data(L"old"));
    }
}

// Orvanta goes on working while the window stays open: when the user says
// Yes the register is read again, and a file stays when its account is in
// the register as read at start-up or as read now. When the register cannot
// be read again, or the data folder is no longer the folder found at
// start-up, nothing at all is deleted and the refusal says why.
TEST_F(CleaningRunTest, TheRegisterIsReadAgainAfterYes) {
    using testsupport::RegisterImage;
    struct Case {
        const char* what;
        // What happens while the question is open.
        std::function<void(std::optional<testsupport::HeldOpenFile>&)> meanwhile;
        Names expected;
        const wchar_t* refusal;  // a part of the refusal's text; null: the run went ahead
    } const cases[] = {
        {"an account added, another removed",
         [&](auto&) {
             WriteBytes(Data(L"ORVW.AVS"), RegisterImage({{"02345678", "09999999"}}));
             WriteBytes(Data(L"C2345678.DBF"), "new account");
             WriteBytes(Data(L"52345678.DAT"), "new account");
         },
         {L"52345678.DAT", L"C1234567.DBF", L"C2345678.DBF", L"ORVW.AVS"},
         nullptr},
        {"the register gone",
         [&](auto&) {
             ASSERT_TRUE(DeleteFileW(Data(L"ORVW.AVS").c_str()));
             WriteBytes(Data(L"C2345678.DBF"), "unknown account");
         },
         {L"C1234567.DBF", L"C2345678.DBF", L"C7654321.DBF"},
         L"finns inte l\u00e4ngre"},
        // Held open by Orvanta's backup, say.
        {"the register held open",
         [&](auto& held) {
             WriteBytes(Data(L"C2345678.DBF"), "new account, maybe");
             held.emplace(Data(L"ORVW.AVS"));
             ASSERT_TRUE(held->Holding());
         },
         {L"C1234567.DBF", L"C2345678.DBF", L"C7654321.DBF", L"ORVW.AVS"},
         L"till exempel Orvanta medan det g\u00f6r en s\u00e4kerhetskopia"},
        {"the register cut short",
         [&](auto&) { WriteBytes(Data(L"ORVW.AVS"), "cut"); },
         {L"C1234567.DBF", L"C7654321.DBF", L"ORVW.AVS"},
         L"f\u00f6r kort"},
        // Renamed away, and another folder with a register of its own put at
        // its path: that folder was never checked, so it is not cleaned.
        {"the data folder replaced",
         [&](auto&) {
             // Not while it is the current folder, as an earlier run left it.
             ASSERT_TRUE(platform::SetCurrentFolder(root_.Path()));
             ASSERT_TRUE(MoveFileW(data_.c_str(), (root_ / L"Moved").c_str()));
             testsupport::MakeFolders(data_);
             WriteBytes(Data(L"ORVW.AVS"), RegisterImage({{"01234567", "09999999"}}));
             WriteBytes(Data(L"C1234567.DBF"), "start-up account");
             WriteBytes(Data(L"C7654321.DBF"), "no account");
         },
         {L"C1234567.DBF", L"C7654321.DBF", L"ORVW.AVS"},
         L"inte l\u00e4ngre samma mapp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RemoveTree(data_);
        testsupport::RemoveTree(root_ / L"Moved");
        testsupport::MakeFolders(data_);
        WriteBytes(Data(L"ORVW.AVS"), RegisterImage({{"01234567", "09999999"}}));
        WriteBytes(Data(L"C1234567.DBF"), "start-up account");
        WriteBytes(Data(L"C7654321.DBF"), "no account");
        const std::optional<platform::FileIdentity> atStart =
            platform::IdentityByName(data_).Value();
        std::optional<testsupport::HeldOpenFile> held;
        class ChangingDialogs : public ScriptedDialogs {
          public:
            explicit ChangingDialogs(std::function<void()> change)
                : ScriptedDialogs(testsupport::Reply::Yes), change_(std::move(change)) {}
            bool AskToProceed(const std::wstring& text) override {
                change_();
                return ScriptedDialogs::AskToProceed(text);
            }

          private:
            std::function<void()> change_;
        } dialogs([&] { c.meanwhile(held); });
        Recorder recorder;
        cleaning::CleanDataFolder(data_ + L"\\", accounts_, dialogs, {}, &recorder, {}, atStart);
        held.reset();
        EXPECT_EQ(TreeListing(data_), c.expected);
        if (c.refusal == nullptr) {
            EXPECT_EQ(dialogs.summaries.size(), 1u);
            EXPECT_TRUE(dialogs.refusals.empty());
            continue;
        }
        EXPECT_TRUE(dialogs.summaries.empty());
        ASSERT_EQ(dialogs.refusals.size(), 1u);
        EXPECT_NE(dialogs.refusals[0].find(c.refusal), std::wstring::npos)
            << platform::ToAnsiText(dialogs.refusals[0]);
        EXPECT_NE(dialogs.refusals[0].find(L"ingenting har raderats"), std::wstring::npos);
        EXPECT_TRUE(recorder.walks.empty()) << "no walk after a refusal";
    }
}

// Once the checks after the yes have passed, the data folder they checked is
// held until the clean ends: it cannot be renamed away and another put at its
// path in between, so the folder checked is the folder cleaned. After a
// refusal, and once the clean's walks are done, it is let go.
TEST_F(CleaningRunTest, TheFolderCheckedAfterTheYesIsHeldUntilTheCleanEnds) {
    WriteBytes(Data(L"photo.jpg"), "x");
    const LentRegister lent(data_);
    ASSERT_TRUE(platform::SetCurrentFolder(root_.Path()));
    const std::wstring moved = root_ / L"Moved";
    cleaning::StartUp start;
    start.dataFolder = data_ + L"\\";
    start.dataFolderIdentity = platform::IdentityByName(data_).Value();
    {
        cleaning::CleaningCommand command(start, accounts_);
        ASSERT_TRUE(command.CheckAfterAnswer());
        EXPECT_FALSE(MoveFileW(data_.c_str(), moved.c_str()));
        EXPECT_EQ(command.Clean(nullptr, nullptr, nullptr).FilesDeleted, 1);
        EXPECT_EQ(TreeListing(data_), (Names{L"ORVW.AVS"}));
        // Let go with the walks, while the command (and the lock) remain.
        ASSERT_TRUE(platform::SetCurrentFolder(root_.Path()));
        EXPECT_TRUE(MoveFileW(data_.c_str(), moved.c_str()));
        EXPECT_TRUE(MoveFileW(moved.c_str(), data_.c_str()));
    }
    // Refused: not the folder the start-up found.
    start.dataFolderIdentity = platform::IdentityByName(root_.Path()).Value();
    cleaning::CleaningCommand refused(start, accounts_);
    EXPECT_FALSE(refused.CheckAfterAnswer());
    EXPECT_TRUE(MoveFileW(data_.c_str(), moved.c_str()));
    EXPECT_TRUE(MoveFileW(moved.c_str(), data_.c_str()));
}

// The data folder is held for each check and every step of the check goes
// through the hold, so that the path is resolved once: a data folder reached
// through a link that is put to lead elsewhere in the middle of a check is
// still the one folder checked. At start-up the folder kept as the one found
// is the one whose register was read. After the yes the register is read
// again from the folder held (where Orvanta added an account while the
// question was open), not from where the path leads by then (a folder with
// an older register): the new account's file stays, and the other folder is
// not touched.
TEST_F(CleaningRunTest, ADataFolderWhosePathLeadsElsewhereMidCheckIsStillTheFolderHeld) {
    using testsupport::RegisterImage;
    const std::wstring real = root_ / L"Real";
    const std::wstring other = root_ / L"Other";
    testsupport::RemoveTree(data_);
    testsupport::MakeFolders(real);
    testsupport::MakeFolders(other);
    if (!testsupport::MakeFolderLink(real, data_)) {
        GTEST_SKIP() << "no folder links here";
    }
    const std::string older = RegisterImage({{"01234567", "09999999"}});
    const Names files = {L"C1234567.DBF", L"C2345678.DBF", L"ORVW.AVS", L"photo.jpg"};
    for (const std::wstring& folder : {real, other}) {
        WriteBytes(folder + L"\\ORVW.AVS", older);
        for (const wchar_t* name : {L"C1234567.DBF", L"C2345678.DBF", L"photo.jpg"}) {
            WriteBytes(folder + L"\\" + name, "x");
        }
    }
    // Puts the link to lead to other, once, when the register is read: as it
    // is opened (open), or once it is open, as its size is asked.
    bool repointed = false;
    auto repointAt = [&](bool open) {
        repointed = false;
        return testsupport::ScopedFaultHook(
            [&, open](platform::Operation op, std::wstring_view name) -> DWORD {
                const bool now = open ? op == platform::Operation::Open
                                      : op == platform::Operation::SizeOfOpened ||
                                            op == platform::Operation::SizeByName;
                if (now && !repointed && name.size() >= 8 &&
                    name.substr(name.size() - 8) == L"ORVW.AVS") {
                    repointed = testsupport::RepointFolderLink(other, data_);
                }
                return 0;
            });
    };
    const platform::FileIdentity realIdentity = platform::IdentityByName(real).Value();

    {
        cleaning::StartRequest request;
        request.dataFolder = data_ + L"\\";
        const auto hook = repointAt(false);
        const auto started = cleaning::StartCleaning(request);
        ASSERT_TRUE(repointed);
        ASSERT_TRUE(started);
        EXPECT_EQ(started->dataFolderIdentity, realIdentity);
    }
    ASSERT_TRUE(testsupport::RepointFolderLink(real, data_));

    // Orvanta added an account while the question was open.
    WriteBytes(real + L"\\ORVW.AVS", RegisterImage({{"01234567", "09999999"}, {"02345678", ""}}));
    cleaning::StartUp start;
    start.dataFolder = data_ + L"\\";
    start.dataFolderIdentity = realIdentity;
    {
        cleaning::CleaningCommand command(start, accounts_);
        const auto hook = repointAt(true);
        ASSERT_TRUE(command.CheckAfterAnswer());
        ASSERT_TRUE(repointed);
        EXPECT_EQ(command.Clean(nullptr, nullptr, nullptr).FilesDeleted, 1);
    }
    EXPECT_EQ(TreeListing(real), (Names{L"C1234567.DBF", L"C2345678.DBF", L"ORVW.AVS"}));
    EXPECT_EQ(TreeListing(other), files);
}

// What is judged is what is deleted: a file that goes is opened, judged again
// through that handle and deleted through it. Whatever another program did to
// it after its size was looked up (a save that deletes and renames, a file
// written just after it was found empty, a file deleted meanwhile) decides.
TEST_F(CleaningRunTest, AFileIsJudgedAgainAndDeletedThroughTheHandleThatJudgedIt) {
    struct Case {
        const char* what;
        const wchar_t* name;  // in the data folder, or in BACKUP
        std::string content;
        // The lookup of its size fails with this error (0: it does not).
        DWORD lookup;
        // Done just before the file is opened to be deleted.
        std::function<void(const std::wstring& path)> meanwhile;
        bool stays;
        cleaning::Reason reason;
        cleaning::Outcome outcome;
    } const cases[] = {
        // Between a save's deletion and its rename the lookup finds nothing.
        {"a kept name the lookup did not find", L"Kontakt.DBF", "contacts", ERROR_FILE_NOT_FOUND,
         [](const std::wstring&) {}, true, cleaning::Reason::ChangedMeanwhile,
         cleaning::Outcome::NotAttempted},
        {"the register's copy in BACKUP", L"BACKUP\\ORVW.AVS", kRegister, ERROR_FILE_NOT_FOUND,
         [](const std::wstring&) {}, true, cleaning::Reason::ChangedMeanwhile,
         cleaning::Outcome::NotAttempted},
        {"an account's file empty when looked at, then written", L"C1234567.DBF", "", 0,
         [](const std::wstring& path) { WriteBytes(path, "written by Orvanta"); }, true,
         cleaning::Reason::ChangedMeanwhile, cleaning::Outcome::NotAttempted},
        {"a foreign file gone before its turn", L"photo.jpg", "x", 0,
         [](const std::wstring& path) { ASSERT_TRUE(DeleteFileW(path.c_str())); }, false,
         cleaning::Reason::ByRule, cleaning::Outcome::Gone},
        {"an empty file still empty", L"C1234567.DBF", "", 0, [](const std::wstring&) {}, false,
         cleaning::Reason::ByRule, cleaning::Outcome::Deleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RemoveTree(data_);
        WriteBytes(Data(L"ORVW.AVS"), kRegister);
        WriteBytes(Data(c.name), c.content);
        const std::wstring path = Data(c.name);
        const std::wstring name =
            std::wstring(c.name).substr(std::wstring(c.name).rfind(L'\\') + 1);
        testsupport::ScopedFaultHook hook(
            [&](platform::Operation op, std::wstring_view n) -> DWORD {
                if (op == platform::Operation::SizeByName && c.lookup != 0 &&
                    n.ends_with(L"\\" + std::wstring(c.name))) {
                    return c.lookup;
                }
                if (op == platform::Operation::Open && n == name) {
                    c.meanwhile(path);
                }
                return 0;
            });
        Recorder recorder;
        ScriptedDialogs dialogs(testsupport::Reply::Yes);
        const RunCounts counts =
            cleaning::CleanDataFolder(data_ + L"\\", accounts_, dialogs, {}, &recorder);
        EXPECT_EQ(testsupport::Exists(path), c.stays);
        const cleaning::EntryReport* entry = recorder.Find(c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->reason, c.reason);
        EXPECT_EQ(entry->outcome, c.outcome);
        EXPECT_EQ(counts.EntriesLeft, 0) << "nothing here is a failure";
        EXPECT_EQ(counts.FilesDeleted, c.outcome == cleaning::Outcome::Deleted ? 1 : 0);
        if (c.stays) {
            EXPECT_TRUE(cleaning::IsNamedWhenKept(*entry)) << "what changed meanwhile is named";
        }
    }
}

// Attributes belong to the file, not to one of its names: deleting a second
// name of a kept read-only file leaves that file read-only.
TEST_F(CleaningRunTest, DeletingASecondNameOfAKeptFileLeavesItsAttributes) {
    WriteBytes(Data(L"ORVW.AVS"), kRegister);
    WriteBytes(Data(L"Kontakt.DBF"), "contacts");
    ASSERT_TRUE(SetFileAttributesW(Data(L"Kontakt.DBF").c_str(),
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(
        CreateHardLinkW(Data(L"kontakt_link.jpg").c_str(), Data(L"Kontakt.DBF").c_str(), nullptr));
    const RunCounts counts = RunYes();
    EXPECT_EQ(counts.FilesDeleted, 1);
    EXPECT_EQ(TreeListing(data_), (Names{L"Kontakt.DBF", L"ORVW.AVS"}));
    EXPECT_NE(GetFileAttributesW(Data(L"Kontakt.DBF").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"Kontakt.DBF")), "contacts");
}

TEST_F(CleaningRunTest, WhatStayedIsNamedInTheSummary) {
    WriteBytes(Data(L"ORVW.AVS"), testsupport::RegisterImage({{"01234567", "09999999"}}));
    WriteBytes(Data(L"held.jpg"), "held");
    WriteBytes(Data(L"gone.jpg"), "x");
    WriteBytes(Data(L"sub\\held.jpg"), "held");
    testsupport::HeldOpenFile held(Data(L"held.jpg"));
    testsupport::HeldOpenFile heldInSub(Data(L"sub\\held.jpg"));
    ASSERT_TRUE(held.Holding() && heldInSub.Holding());
    ScriptedDialogs dialogs(testsupport::Reply::Yes);
    const RunCounts counts = Run(dialogs);
    EXPECT_EQ(counts.EntriesLeft, 2);
    EXPECT_EQ(counts.FirstLeft,
              (Left{{L"held.jpg", Hindrance::InUse, ERROR_SHARING_VIOLATION},
                    {L"sub\\", Hindrance::InUse, ERROR_SHARING_VIOLATION, L"sub\\held.jpg"}}));
    EXPECT_EQ(
        dialogs.summaries,
        std::vector<std::wstring>{
            records::SummaryText({1, 0}) +
            L"\n2 filer eller mappar kunde inte raderas och finns kvar:"
            L"\n\u2022 held.jpg: används av ett annat program (fel 32)"
            L"\n\u2022 sub\\: stoppades av sub\\held.jpg: används av ett annat program (fel 32)"
            L"\nStäng Orvanta och alla andra program som använder filerna i Datamappen, "
            L"och starta sedan rensningen igen."});
}

// An entry that stays, and why the summary says it stayed.
struct StayCase {
    const wchar_t* path;      // the entry that stays
    const wchar_t* file;      // the file it is or holds
    const wchar_t* readOnly;  // a folder given the read-only attribute, if any
    platform::Operation op;   // where a refusal is injected
    const wchar_t* at;        // at which path, relative to the data folder
    DWORD injected;           // with which error; 0: none, the refusal is real
    cleaning::LeftEntry left;
};

// Lays out the cases, cleans with their refusals injected, and checks what
// the summary would say of each.
void ExpectEachStaysAsTold(const std::wstring& data, const cleaning::AccountIndex& accounts,
                           const std::vector<StayCase>& cases) {
    for (const StayCase& c : cases) {
        if (!testsupport::Exists(data + L"\\" + c.file)) {  // a held file is laid out already
            WriteBytes(data + L"\\" + c.file, "x");
        }
        if (c.readOnly != nullptr) {
            ASSERT_TRUE(
                SetFileAttributesW((data + L"\\" + c.readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
        }
    }
    {
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
            for (const StayCase& c : cases) {
                if (c.injected != 0 && op == c.op && name.ends_with(L"\\" + std::wstring(c.at))) {
                    return c.injected;
                }
            }
            return DWORD{0};
        });
        Recorder run;
        cleaning::WalkDataFolder(data, accounts, cleaning::RunMode::Delete, &run);
        for (const StayCase& c : cases) {
            const cleaning::EntryReport* entry = run.Find(c.path);
            ASSERT_NE(entry, nullptr) << platform::ToAnsiText(c.path);
            EXPECT_EQ(cleaning::LeftEntryOf(*entry), c.left) << platform::ToAnsiText(c.path);
        }
    }
    for (const StayCase& c : cases) {
        if (c.readOnly != nullptr) {
            SetFileAttributesW((data + L"\\" + c.readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}

// Why each entry stayed, as the summary names it: from a real refusal where
// this file system makes one on demand (a file held open by another
// process), injected where it cannot.
TEST_F(CleaningRunTest, EachEntryThatStayedIsToldWhy) {
    using Op = platform::Operation;
    WriteBytes(Data(L"ORVW.AVS"), Register());
    WriteBytes(Data(L"held.jpg"), "x");
    WriteBytes(Data(L"sub\\held.jpg"), "x");
    testsupport::HeldOpenFile held(Data(L"held.jpg"));
    testsupport::HeldOpenFile heldInSub(Data(L"sub\\held.jpg"));
    ASSERT_TRUE(held.Holding() && heldInSub.Holding());
    ExpectEachStaysAsTold(
        data_, accounts_,
        {
            {L"held.jpg",
             L"held.jpg",
             nullptr,
             Op::RemoveFile,
             L"",
             0,
             {L"held.jpg", Hindrance::InUse, ERROR_SHARING_VIOLATION}},
            {L"sub\\",
             L"sub\\held.jpg",
             nullptr,
             Op::RemoveFile,
             L"",
             0,
             {L"sub\\", Hindrance::InUse, ERROR_SHARING_VIOLATION, L"sub\\held.jpg"}},
            {L"locked.jpg",
             L"locked.jpg",
             nullptr,
             Op::RemoveFile,
             L"locked.jpg",
             ERROR_LOCK_VIOLATION,
             {L"locked.jpg", Hindrance::InUse, ERROR_LOCK_VIOLATION}},
            // Refused, in a folder that is not read-only.
            {L"plain\\",
             L"plain\\a.jpg",
             nullptr,
             Op::RemoveFolder,
             L"plain",
             ERROR_ACCESS_DENIED,
             {L"plain\\", Hindrance::AccessDenied, ERROR_ACCESS_DENIED}},
            {L"denied.jpg",
             L"denied.jpg",
             nullptr,
             Op::RemoveFile,
             L"denied.jpg",
             ERROR_ACCESS_DENIED,
             {L"denied.jpg", Hindrance::AccessDenied, ERROR_ACCESS_DENIED}},
            {L"protected.jpg",
             L"protected.jpg",
             nullptr,
             Op::RemoveFile,
             L"protected.jpg",
             ERROR_WRITE_PROTECT,
             {L"protected.jpg", Hindrance::WriteProtected, ERROR_WRITE_PROTECT}},
            {L"notready.jpg",
             L"notready.jpg",
             nullptr,
             Op::RemoveFile,
             L"notready.jpg",
             ERROR_NOT_READY,
             {L"notready.jpg", Hindrance::DriveNotReady, ERROR_NOT_READY}},
            {L"long.jpg",
             L"long.jpg",
             nullptr,
             Op::RemoveFile,
             L"long.jpg",
             ERROR_FILENAME_EXCED_RANGE,
             {L"long.jpg", Hindrance::PathTooLong, ERROR_FILENAME_EXCED_RANGE}},
            {L"odd.jpg",
             L"odd.jpg",
             nullptr,
             Op::RemoveFile,
             L"odd.jpg",
             ERROR_CRC,
             {L"odd.jpg", Hindrance::Other, ERROR_CRC}},
            {L"C7654321.DAT",
             L"C7654321.DAT",
             nullptr,
             Op::SizeByName,
             L"C7654321.DAT",
             ERROR_ACCESS_DENIED,
             {L"C7654321.DAT", Hindrance::SizeUnreadable, ERROR_ACCESS_DENIED}},
        });
}

// A refusal that a read-only folder explains is named as such ("skrivskyddad
// mapp"), exactly when the system reports the folder read-only. Wine accepts
// the attribute on a folder but never reports it back (measured), so the
// attribute is reported here as Windows reports it, for the folders the
// cases make read-only.
TEST_F(CleaningRunTest, ARefusalInAReadOnlyFolderIsNamedAsSuch) {
    using Op = platform::Operation;
    WriteBytes(Data(L"ORVW.AVS"), Register());
    const testsupport::ScopedAttributeHook asWindowsReports(
        [](std::wstring_view path, DWORD attributes) -> DWORD {
            const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return directory && path.ends_with(L"\\ro") ? attributes | FILE_ATTRIBUTE_READONLY
                                                        : attributes;
        });
    const Hindrance readOnly = Hindrance::ReadOnlyFolder;
    ExpectEachStaysAsTold(data_, accounts_,
                          {
                              // Windows refuses to remove a read-only folder.
                              {L"ro\\",
                               L"ro\\a.jpg",
                               L"ro",
                               Op::RemoveFolder,
                               L"ro",
                               ERROR_ACCESS_DENIED,
                               {L"ro\\", readOnly, ERROR_ACCESS_DENIED}},
                              // Where the attribute is a write permission (a share served from
                              // Unix), nothing in such a folder can be deleted either.
                              {L"outer\\",
                               L"outer\\ro\\a.jpg",
                               L"outer\\ro",
                               Op::RemoveFile,
                               L"outer\\ro\\a.jpg",
                               ERROR_ACCESS_DENIED,
                               {L"outer\\", readOnly, ERROR_ACCESS_DENIED, L"outer\\ro\\a.jpg"}},
                              {L"plain\\",
                               L"plain\\a.jpg",
                               nullptr,
                               Op::RemoveFolder,
                               L"plain",
                               ERROR_ACCESS_DENIED,
                               {L"plain\\", Hindrance::AccessDenied, ERROR_ACCESS_DENIED}},
                          });
}

TEST_F(CleaningRunTest, AWalkThatCouldNotGoThroughItsFolderIsNamedInTheSummary) {
    WriteBytes(Data(L"1.jpg"), "x");
    WriteBytes(Data(L"2.jpg"), "x");
    testsupport::ScopedFaultHook hook([](platform::Operation op, std::wstring_view) -> DWORD {
        return op == platform::Operation::FindNext ? ERROR_NETNAME_DELETED : 0;
    });
    ScriptedDialogs dialogs(testsupport::Reply::Yes);
    const RunCounts counts = Run(dialogs);
    EXPECT_TRUE(counts.WalkIncomplete);
    ASSERT_EQ(dialogs.summaries.size(), 1u);
    EXPECT_NE(dialogs.summaries[0].find(
                  L"\nDatamappen kunde inte g\u00e5s igenom helt, s\u00e5 mer kan finnas kvar.\n"),
              std::wstring::npos);
}

TEST_F(CleaningRunTest, AWalkThatCannotReadBackItsFolderSaysSoAndTouchesNothing) {
    WriteBytes(Data(L"photo.jpg"), "x");
    WriteBytes(Data(L"BACKUP\\photo.jpg"), "x");
    testsupport::ScopedFaultHook hook([](platform::Operation op, std::wstring_view) -> DWORD {
        return op == platform::Operation::ReadCurrentFolder ? ERROR_NOT_ENOUGH_MEMORY : 0;
    });
    Recorder recorder;
    const RunCounts counts =
        cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Delete, &recorder);
    EXPECT_EQ(recorder.walks,
              (std::vector<Recorder::WalkBegun>{
                  {Walk::DataFolder, WalkStatus::FolderUnreadable, ERROR_NOT_ENOUGH_MEMORY},
                  {Walk::Backup, WalkStatus::FolderUnreadable, ERROR_NOT_ENOUGH_MEMORY}}));
    EXPECT_TRUE(recorder.entries.empty());
    EXPECT_TRUE(counts.WalkIncomplete);
    EXPECT_EQ(TreeListing(data_), (Names{L"BACKUP\\", L"BACKUP\\photo.jpg", L"photo.jpg"}));
}

TEST_F(CleaningRunTest, ASubfolderWhoseMeasureBrokeHasIncompleteCounts) {
    WriteBytes(Data(L"broken\\a.dat"), "12345");
    WriteBytes(Data(L"broken\\b.dat"), "12345");
    WriteBytes(Data(L"whole\\a.dat"), "12345");
    testsupport::ScopedFaultHook hook(
        [](platform::Operation op, std::wstring_view pattern) -> DWORD {
            return op == platform::Operation::FindNext && pattern.ends_with(L"\\broken\\*")
                       ? ERROR_NETNAME_DELETED
                       : 0;
        });
    Recorder recorder;
    cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Preview, &recorder);
    ASSERT_NE(recorder.Find(L"broken\\"), nullptr);
    ASSERT_NE(recorder.Find(L"whole\\"), nullptr);
    EXPECT_TRUE(recorder.Find(L"broken\\")->countsIncomplete);
    EXPECT_FALSE(recorder.Find(L"whole\\")->countsIncomplete);
    EXPECT_EQ(recorder.Find(L"whole\\")->filesInside, 1);
}

TEST_F(CleaningRunTest, AFileLeftAloneForItsSizeCountsAsNotDeleted) {
    WriteBytes(Data(L"photo.jpg"), "x");
    testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) -> DWORD {
        return op == platform::Operation::SizeByName ? ERROR_ACCESS_DENIED : 0;
    });
    for (cleaning::RunMode mode : {cleaning::RunMode::Preview, cleaning::RunMode::Delete}) {
        Recorder recorder;
        const RunCounts counts = cleaning::WalkDataFolder(data_, accounts_, mode, &recorder);
        ASSERT_NE(recorder.Find(L"photo.jpg"), nullptr);
        EXPECT_TRUE(cleaning::LeftBehind(*recorder.Find(L"photo.jpg")));
        EXPECT_EQ(counts.EntriesLeft, 1);
    }
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
}

}  // namespace

namespace {

using cleaning::NeededFolder;
using cleaning::Reason;

// A data folder where Orvanta's program could sit at every depth: a folder of
// its own (Prog), deep in another (Orvanta\Program, beside a file the rules
// reject), in BACKUP; and what a cleaning removes around them.
class NeededFolderTest : public CleaningRunTest {
  protected:
    void LayOut() {
        testsupport::RemoveTree(data_);
        WriteBytes(Data(L"ORVW.AVS"), Register());
        WriteBytes(Data(L"photo.jpg"), "x");
        WriteBytes(Data(L"old\\x.jpg"), "x");
        WriteBytes(Data(L"Prog\\ORV.EXE"), "program");
        WriteBytes(Data(L"Orvanta\\Program\\ORV.EXE"), "program");
        WriteBytes(Data(L"Orvanta\\sibling.jpg"), "x");
        WriteBytes(Data(L"BACKUP\\stale.jpg"), "x");
        WriteBytes(Data(L"BACKUP\\Prog\\ORV.EXE"), "program");
    }
};

TEST_F(NeededFolderTest, ANeededFolderInTheDataFolderStaysWithWhatHoldsItAndAllItHolds) {
    WriteBytes(root_ / L"Outside\\Prog\\ORV.EXE", "program");
    LayOut();
    ASSERT_TRUE(testsupport::MakeFolderLink(data_, root_ / L"toData"));
    // As subst makes one: a drive letter that leads into the data folder.
    const testsupport::DriveLetter intoOrvanta(Data(L"Orvanta"));
    ASSERT_TRUE(intoOrvanta.Ready()) << "no drive letter of our own here";
    std::wstring upper = Data(L"PROG");
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));

    const Names plain{L"BACKUP\\", L"ORVW.AVS"};
    const Names prog{L"BACKUP\\", L"ORVW.AVS", L"Prog\\", L"Prog\\ORV.EXE"};
    const Names orvanta{L"BACKUP\\",
                        L"Orvanta\\",
                        L"Orvanta\\Program\\",
                        L"Orvanta\\Program\\ORV.EXE",
                        L"Orvanta\\sibling.jpg",
                        L"ORVW.AVS"};
    const Names inBackup{L"BACKUP\\", L"BACKUP\\Prog\\", L"BACKUP\\Prog\\ORV.EXE", L"ORVW.AVS"};
    using Reasons = std::map<std::wstring, std::string>;
    struct Case {
        const char* what;
        std::wstring path;
        Reason reason;
        Names remaining;
        Reasons reasons;  // of the entries kept as needed, by path
        bool linkToProgram = false;
    } const cases[] = {
        {"a folder of the data folder",
         Data(L"Prog"),
         Reason::ProgramFolder,
         prog,
         {{L"Prog\\", "program-folder"}}},
        {"deeper down",
         Data(L"Orvanta\\Program\\"),
         Reason::ProgramFolder,
         orvanta,
         {{L"Orvanta\\", "holds-program-folder"}}},
        {"in BACKUP",
         Data(L"BACKUP\\Prog"),
         Reason::ProgramFolder,
         inBackup,
         {{L"BACKUP\\Prog\\", "program-folder"}}},
        {"in another case", upper, Reason::ProgramFolder, prog, {{L"Prog\\", "program-folder"}}},
        {"through a folder link",
         root_ / L"toData\\Orvanta\\Program",
         Reason::ProgramFolder,
         orvanta,
         {{L"Orvanta\\", "holds-program-folder"}}},
        {"through another drive letter",
         intoOrvanta.Root() + L"Program",
         Reason::ProgramFolder,
         orvanta,
         {{L"Orvanta\\", "holds-program-folder"}}},
        {"named through a link in the data folder",
         Data(L"link\\"),
         Reason::ProgramFolder,
         {L"BACKUP\\", L"link\\", L"ORVW.AVS"},
         {{L"link\\", "program-folder"}},
         true},
        {"outside", root_ / L"Outside\\Prog", Reason::ProgramFolder, plain, {}},
        {"missing", Data(L"Saknas"), Reason::ProgramFolder, plain, {}},
        {"the logs' folder",
         Data(L"Orvanta\\Program"),
         Reason::LogFolder,
         orvanta,
         {{L"Orvanta\\", "holds-log-folder"}}},
        {"the location folder",
         Data(L"BACKUP\\Prog"),
         Reason::LocationFolder,
         inBackup,
         {{L"BACKUP\\Prog\\", "location-folder"}}},
        {"the set-aside folder",
         Data(L"Prog"),
         Reason::SetAsideFolder,
         prog,
         {{L"Prog\\", "set-aside-folder"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayOut();
        // Wine keeps for up to a second which folder each drive letter leads
        // to, by its inode. The layout has just made the folder behind the
        // letter anew, and the file system may have handed its old inode to
        // another new folder, which Wine would then name by the letter
        // (Prog as the letter's root, so that Orvanta seemed to hold it).
        // Wait until Wine has looked again: it names the new folder by the
        // letter then.
        ASSERT_TRUE(intoOrvanta.AwaitSeen()) << "Wine does not name Orvanta by its letter";
        if (c.linkToProgram) {
            ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"Outside\\Prog", Data(L"link")));
        }
        // The data folder was laid out anew from the Unix side of a link:
        // wait until Windows sees the needed folder by its path.
        if (std::string_view(c.what) != "missing") {
            ASSERT_TRUE(testsupport::WaitUntil(
                [&] { return GetFileAttributesW(c.path.c_str()) != INVALID_FILE_ATTRIBUTES; },
                5000))
                << "Windows does not see " << platform::ToAnsiText(c.path);
        }
        Recorder recorder;
        cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Delete, &recorder, {},
                                 nullptr, {{c.path, c.reason}});
        Names expected = c.remaining;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(TreeListing(data_), expected);
        Reasons reasons;
        for (const cleaning::EntryReport& entry : recorder.entries) {
            if (cleaning::IsNeededFolder(entry)) {
                EXPECT_FALSE(entry.remove);
                reasons[cleaning::EntryPath(entry)] = records::ReasonId(entry);
            }
        }
        EXPECT_EQ(reasons, c.reasons);
        EXPECT_EQ(testsupport::ReadAllBytes(root_ / L"Outside\\Prog\\ORV.EXE"), "program");
    }
}

// Orvanta's program folder is the data folder, or BACKUP: nothing in it goes.
TEST_F(NeededFolderTest, WhenTheProgramFolderIsAWalkedFolderNothingInItGoes) {
    const struct {
        const char* what;
        std::wstring program;
        Names remaining;
        WalkStatus dataWalk, backupWalk;
    } cases[] = {
        {"the data folder",
         data_ + L"\\",
         {},
         WalkStatus::ProgramFolder,
         WalkStatus::ProgramFolder},
        {"BACKUP",
         Data(L"BACKUP"),
         {L"BACKUP\\", L"BACKUP\\Prog\\", L"BACKUP\\Prog\\ORV.EXE", L"BACKUP\\stale.jpg",
          L"ORVW.AVS"},
         WalkStatus::Walked,
         WalkStatus::ProgramFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayOut();
        const Names before = TreeListing(data_);
        Recorder recorder;
        const RunCounts counts =
            cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Delete, &recorder, {},
                                     nullptr, {{c.program, Reason::ProgramFolder}});
        Names expected = c.remaining.empty() ? before : c.remaining;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(TreeListing(data_), expected);
        ASSERT_EQ(recorder.walks.size(), 2u);
        EXPECT_EQ(recorder.walks[0].status, c.dataWalk);
        EXPECT_EQ(recorder.walks[1].status, c.backupWalk);
        EXPECT_FALSE(counts.WalkIncomplete);  // nothing failed: it stays on purpose
        EXPECT_EQ(counts.EntriesLeft, 0);
    }
    // Through the window's command too, with its summary.
    LayOut();
    const Names before = TreeListing(data_);
    ScriptedDialogs dialogs(testsupport::Reply::Yes);
    cleaning::CleanDataFolder(data_ + L"\\", accounts_, dialogs, {}, nullptr,
                              cleaning::FoldersThatStay({}, {{data_, Reason::ProgramFolder}}));
    EXPECT_EQ(TreeListing(data_), before);
    ASSERT_EQ(dialogs.summaries.size(), 1u);
    EXPECT_EQ(dialogs.summaries[0], records::SummaryText({0, 0}));
}

}  // namespace
