#include "records/run_log_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/seam.h"
#include "tests/support/fixtures.h"
#include "tests/support/set_aside_fixtures.h"

namespace {

using records::LocalTime;
using records::WriteRunLog;
using testsupport::TempFolder;
using Names = std::vector<std::wstring>;

constexpr LocalTime kWhen{2024, 5, 7, 9, 3, 2};

// A local application data folder of the test's own.
class RunLogTest : public testing::Test {
  protected:
    RunLogTest() : localAppData_(L"LOCALAPPDATA", appData_.Path().c_str()) {}

    std::wstring LogFolder() const { return appData_ / L"ORVClean\\Loggar"; }
    // A log as an earlier run left it, stamped by minute.
    void OldLog(int day, int minute, int sequence = 1) {
        testsupport::WriteBytes(
            LogFolder() + L"\\" +
                records::DatedName(L"Rensning", {2024, 1, day, 12, minute, 0}, sequence, L".log"),
            "old");
    }
    Names LogNames() const {
        Names names;
        for (const records::RunLogFile& log : records::ListRunLogs().Value()) {
            names.push_back(log.name);
        }
        return names;
    }

    TempFolder appData_;
    testsupport::ScopedEnvironmentVariable localAppData_;
};

TEST_F(RunLogTest, WritesOneFileWithBomAndCrLf) {
    const records::RunLogWrite log = WriteRunLog(
        {L"ORVClean 1.0", L"Datamapp: C:\\Kunder\\Bjästa Åkeri AB", L"", L"två\nrader"}, kWhen);
    ASSERT_TRUE(log) << log.WhyNot().error;
    EXPECT_EQ(*log, LogFolder() + L"\\Rensning_2024-05-07_09-03-02.log");
    EXPECT_EQ(testsupport::ReadAllBytes(*log),
              "\xEF\xBB\xBF"
              "ORVClean 1.0\r\nDatamapp: C:\\Kunder\\Bj\xC3\xA4sta \xC3\x85keri AB\r\n\r\n"
              "tv\xC3\xA5\r\nrader\r\n");
    EXPECT_EQ(testsupport::TreeListing(appData_.Path()),
              (Names{L"ORVClean\\", L"ORVClean\\Loggar\\",
                     L"ORVClean\\Loggar\\Rensning_2024-05-07_09-03-02.log"}));
}

TEST_F(RunLogTest, CleaningsInTheSameSecondGetNamesOfTheirOwn) {
    OldLog(1, 0);
    for (int i = 0; i < 3; ++i) {
        const records::RunLogWrite log = WriteRunLog({L"run " + std::to_wstring(i)}, kWhen);
        ASSERT_TRUE(log) << log.WhyNot().error;
    }
    // Newest first; a later second sorts before all of them.
    ASSERT_TRUE(WriteRunLog({L"later"}, {2024, 5, 7, 9, 3, 3}));
    EXPECT_EQ(LogNames(),
              (Names{L"Rensning_2024-05-07_09-03-03.log", L"Rensning_2024-05-07_09-03-02_03.log",
                     L"Rensning_2024-05-07_09-03-02_02.log", L"Rensning_2024-05-07_09-03-02.log",
                     L"Rensning_2024-01-01_12-00-00.log"}));
    EXPECT_EQ(testsupport::ReadAllBytes(LogFolder() + L"\\Rensning_2024-05-07_09-03-02_03.log"),
              "\xEF\xBB\xBFrun 2\r\n");
}

TEST_F(RunLogTest, KeepsTheNewestFiftyAndNothingElseIsTouched) {
    for (int minute = 0; minute < 55; ++minute) {
        OldLog(2, minute);
    }
    // Not logs of this program, though they look alike: never deleted.
    for (const wchar_t* name :
         {L"Rensning_2000-01-01_00-00-00.txt", L"Rensning_2000-01-01_00-00-00.log.bak",
          L"Rensning_2000-01-01_00-00-0.log", L"Rensning_2000-01-01_00-00-00_01.log",
          L"Rensning 2000-01-01.log", L"anteckningar.txt"}) {
        testsupport::WriteBytes(LogFolder() + L"\\" + name, "other");
    }
    testsupport::WriteBytes(LogFolder() + L"\\Rensning_1999-01-01_00-00-00.log\\inside.txt", "x");
    Names foreign = testsupport::TreeListing(LogFolder());
    foreign.erase(std::remove_if(foreign.begin(), foreign.end(),
                                 [](const std::wstring& n) {
                                     return n.rfind(L"Rensning_2024-01-02", 0) == 0;
                                 }),
                  foreign.end());

    ASSERT_TRUE(WriteRunLog({L"new"}, kWhen));
    const Names logs = LogNames();
    ASSERT_EQ(logs.size(), records::kKeptRunLogs);
    EXPECT_EQ(logs.front(), L"Rensning_2024-05-07_09-03-02.log");
    // 56 logs: the six oldest (minutes 0 to 5) went.
    EXPECT_EQ(logs.back(), L"Rensning_2024-01-02_12-06-00.log");
    Names rest = testsupport::TreeListing(LogFolder());
    rest.erase(
        std::remove_if(rest.begin(), rest.end(),
                       [](const std::wstring& n) { return n.rfind(L"Rensning_2024-", 0) == 0; }),
        rest.end());
    EXPECT_EQ(rest, foreign);
}

// The logs of restores are listed with the cleanings' in time order, and
// share the same places: the oldest of either kind go first.
TEST_F(RunLogTest, RestoreLogsShareTheListAndItsPlaces) {
    for (int minute = 0; minute < 55; ++minute) {
        testsupport::WriteBytes(
            LogFolder() + L"\\" +
                records::DatedName(minute % 2 == 0 ? L"Rensning" : L"Återställning",
                                   {2024, 1, 2, 12, minute, 0}, 1, L".log"),
            "old");
    }
    // Not named as this program names its logs (another case): never deleted.
    const std::wstring foreign = LogFolder() + L"\\återställning_2000-01-01_00-00-00.log";
    testsupport::WriteBytes(foreign, "other");

    const records::RunLogWrite log = WriteRunLog({L"new"}, kWhen, records::kRestoreLogPrefix);
    ASSERT_TRUE(log) << log.WhyNot().error;
    EXPECT_EQ(*log, LogFolder() + L"\\Återställning_2024-05-07_09-03-02.log");
    const Names logs = LogNames();
    ASSERT_EQ(logs.size(), records::kKeptRunLogs);
    EXPECT_EQ(Names(logs.begin(), logs.begin() + 3),
              (Names{L"Återställning_2024-05-07_09-03-02.log", L"Rensning_2024-01-02_12-54-00.log",
                     L"Återställning_2024-01-02_12-53-00.log"}));
    // 56 logs: the six oldest (minutes 0 to 5, of both kinds) went.
    EXPECT_EQ(Names(logs.end() - 2, logs.end()), (Names{L"Återställning_2024-01-02_12-07-00.log",
                                                        L"Rensning_2024-01-02_12-06-00.log"}));
    EXPECT_EQ(testsupport::ReadAllBytes(foreign), "other");
}

TEST_F(RunLogTest, OnlyNamesWithARealDateAndTimeAreLogs) {
    for (int minute = 0; minute < 55; ++minute) {
        OldLog(2, minute);
    }
    // Named like logs, but no clock shows these: not logs, never deleted,
    // never listed, though the first sorts before every log.
    const Names impossible = {L"Rensning_2000-13-45_99-99-99.log",
                              L"Rensning_2023-02-29_12-00-00.log",
                              L"Rensning_2024-01-02_24-00-00.log"};
    // A real date after now: listed, but never deleted, and it takes none
    // of the places, or it would hold one for good.
    const std::wstring future = L"Rensning_9999-12-31_23-59-59.log";
    for (const std::wstring& name : impossible) {
        testsupport::WriteBytes(LogFolder() + L"\\" + name, "user's own");
    }
    testsupport::WriteBytes(LogFolder() + L"\\" + future, "user's own");

    ASSERT_TRUE(WriteRunLog({L"new"}, kWhen));

    for (const std::wstring& name : impossible) {
        EXPECT_EQ(testsupport::ReadAllBytes(LogFolder() + L"\\" + name), "user's own")
            << testing::PrintToString(name);
    }
    EXPECT_EQ(testsupport::ReadAllBytes(LogFolder() + L"\\" + future), "user's own");
    const Names logs = LogNames();
    ASSERT_EQ(logs.size(), records::kKeptRunLogs + 1);
    EXPECT_EQ(logs[0], future);
    EXPECT_EQ(logs[1], L"Rensning_2024-05-07_09-03-02.log");
    // 56 logs of this program: the six oldest (minutes 0 to 5) went.
    EXPECT_EQ(logs.back(), L"Rensning_2024-01-02_12-06-00.log");
    // What the listing tells of each log's time is what its name says.
    const std::vector<records::RunLogFile> listed = records::ListRunLogs().Value();
    EXPECT_EQ(listed[1].when, kWhen);
}

TEST_F(RunLogTest, ALogStampedBeforeTheOthersIsStillKept) {
    // A clock set back: the new log sorts as the oldest, and must survive its own clean-up.
    for (int minute = 0; minute < 50; ++minute) {
        OldLog(2, minute);
    }
    const records::RunLogWrite log = WriteRunLog({L"new"}, {2023, 1, 1, 0, 0, 0});
    ASSERT_TRUE(log);
    EXPECT_TRUE(testsupport::Exists(*log));
    EXPECT_EQ(LogNames().size(), records::kKeptRunLogs + 1);
}

TEST_F(RunLogTest, ALogThatCannotBeWrittenChangesNothing) {
    const struct {
        const char* what;
        const wchar_t* localAppData;  // nullptr: unset; L"*": the test's folder
        bool earlierLogs;
        bool ownFolderIsAFile;
        platform::Operation failing;
        DWORD injected;  // 0: nothing injected
        DWORD expected;
    } cases[] = {
        {"no LOCALAPPDATA", nullptr, false, false, {}, 0, ERROR_ENVVAR_NOT_FOUND},
        {"a relative LOCALAPPDATA", L"AppData", false, false, {}, 0, ERROR_ENVVAR_NOT_FOUND},
        {"the program's folder is a file", L"*", false, true, {}, 0, 0},
        {"its folder cannot be made", L"*", false, false, platform::Operation::MakeFolder,
         ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {"the file cannot be made", L"*", true, false, platform::Operation::CreateFile,
         ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {"the disk is full, first log", L"*", false, false, platform::Operation::Write,
         ERROR_DISK_FULL, ERROR_DISK_FULL},
        {"the disk is full", L"*", true, false, platform::Operation::Write, ERROR_DISK_FULL,
         ERROR_DISK_FULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder appData;
        const std::wstring value = c.localAppData != nullptr && std::wstring(c.localAppData) == L"*"
                                       ? appData.Path()
                                       : std::wstring(c.localAppData ? c.localAppData : L"");
        testsupport::ScopedEnvironmentVariable variable(
            L"LOCALAPPDATA", c.localAppData != nullptr ? value.c_str() : nullptr);
        if (c.earlierLogs) {
            for (int minute = 0; minute < 55; ++minute) {
                testsupport::WriteBytes(
                    appData / L"ORVClean\\Loggar\\" +
                        records::DatedName(L"Rensning", {2024, 1, 2, 12, minute, 0}, 1, L".log"),
                    "old");
            }
        }
        if (c.ownFolderIsAFile) {
            testsupport::WriteBytes(appData / L"ORVClean", "not a folder");
        }
        const std::wstring current = platform::CurrentFolder().Value();
        ASSERT_TRUE(SetCurrentDirectoryW(appData.Path().c_str()));
        const Names before = testsupport::TreeListing(appData.Path());

        records::RunLogWrite log = records::LogNotWritten{};
        {
            testsupport::ScopedFaultHook hook(
                [&](platform::Operation op, std::wstring_view) -> DWORD {
                    return c.injected != 0 && op == c.failing ? c.injected : 0;
                });
            log = WriteRunLog({L"a line"}, kWhen);
        }
        SetCurrentDirectoryW(current.c_str());
        ASSERT_FALSE(log);
        EXPECT_FALSE(log.WhyNot().inDataFolder);
        if (c.expected != 0) {
            EXPECT_EQ(log.WhyNot().error, c.expected);
        } else {
            EXPECT_NE(log.WhyNot().error, 0u);
        }
        EXPECT_EQ(testsupport::TreeListing(appData.Path()), before);
    }
}

TEST_F(RunLogTest, ListingWithoutLogs) {
    const platform::Result<std::vector<records::RunLogFile>> none = records::ListRunLogs();
    ASSERT_TRUE(none);  // no folder yet is no failure
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(none.Error(), 0u);
    testsupport::ScopedEnvironmentVariable unset(L"LOCALAPPDATA", nullptr);
    const platform::Result<std::vector<records::RunLogFile>> unknown = records::ListRunLogs();
    EXPECT_FALSE(unknown);  // no logs given
    EXPECT_EQ(unknown.Error(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

}  // namespace

namespace {

// A log folder that a setting puts in the data folder, by whatever road, is
// never written: the next cleaning would remove the log.
TEST(RunLogPlace, NoLogIsWrittenWhereTheDataFolderLeads) {
    TempFolder root;
    const std::wstring data = root / L"Data";
    testsupport::MakeFolders(data + L"\\BACKUP");
    testsupport::MakeFolders(root / L"Outside");
    // As subst makes one: a drive letter that leads into the data folder.
    const testsupport::DriveLetter intoData(data + L"\\BACKUP");
    ASSERT_TRUE(intoData.Ready()) << "no drive letter of our own here";
    const struct {
        std::wstring localAppData;
        std::wstring dataFolder;
        bool written;
    } cases[] = {
        {root / L"Outside", data + L"\\", true},
        {root.Path(), data, true},  // the data folder is a sibling of the log folder
        {data + L"\\Local", data + L"\\", false},
        {data + L"\\BACKUP", data, false},
        {intoData.Root() + L"Local", data, false},
        {root / L"Outside", root / L"Outside\\ORVClean\\Loggar", false},  // the data folder itself
        {root / L"Outside", root / L"Saknas", true},  // nothing there to remove it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.localAppData) + " " +
                     testing::PrintToString(c.dataFolder));
        testsupport::MakeFolders(root / L"Outside\\ORVClean\\Loggar");
        const Names before = testsupport::TreeListing(root.Path());
        testsupport::ScopedEnvironmentVariable localAppData(L"LOCALAPPDATA",
                                                            c.localAppData.c_str());
        const records::RunLogWrite log = WriteRunLog({L"a line"}, kWhen, c.dataFolder);
        EXPECT_EQ(log.Ok(), c.written) << log.WhyNot().error;
        EXPECT_EQ(log.WhyNot().inDataFolder, !c.written);
        if (log) {
            testsupport::RemoveTree(c.localAppData + L"\\ORVClean");
        } else {
            EXPECT_EQ(testsupport::TreeListing(root.Path()), before) << "nothing made";
        }
    }
}

}  // namespace
