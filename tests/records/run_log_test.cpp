/*
 * Runs cleanings on a small data folder in temp space and compares the log each leaves, line by
 * line, with the expected Swedish text. The fixture builds the folder and points LOCALAPPDATA at a
 * second temp folder, Clean hands a RunLog to CleanDataFolder along with a scripted answer, and
 * Written() then gives the log's path or the reason there is none. LogLines turns the file back
 * into lines, and ReadLogHeader is checked against the same bytes. The refusal test calls the
 * RunLog directly, with no cleaning behind it.
 */
#include "records/run_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/account_register.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/utf8_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"
#include "tests/support/scripted_dialogs.h"
#include "version.h"

namespace {

using testsupport::TempFolder;
using testsupport::TreeListing;
using testsupport::WriteBytes;
using Names = std::vector<std::wstring>;

using Answer = testsupport::ScriptedDialogs;

// A data folder (account 01234567) and a local application data folder of
// the test's own; the current directory put back after each test.
class RunLogContentTest : public testing::Test {
  protected:
    RunLogContentTest() : localAppData_(L"LOCALAPPDATA", appData_.Path().c_str()) {
        // A whole register: the cleaning reads it again after the answer.
        WriteBytes(data_ + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
        // Stays in a cleaning, since its account is in the register; it and ORVW.AVS are the two
        // files the log counts as kept.
        WriteBytes(data_ + L"\\C1234567.DBF", "kept");
        WriteBytes(data_ + L"\\photo.jpg", "gone");
        // Goes like photo.jpg unless a test holds it open.
        WriteBytes(data_ + L"\\held.jpg", "held");
        WriteBytes(data_ + L"\\old\\x.jpg", "x");
    }
    // The body runs before the members are destroyed, so the process has left the temp folders by
    // the time they are removed; Windows does not remove a folder that is some process's current
    // one.
    ~RunLogContentTest() override { static_cast<void>(platform::SetCurrentFolder(oldCurrent_)); }

    cleaning::RunCounts Clean(records::RunLog& log, Answer& dialogs) {
        return cleaning::CleanDataFolder(data_ + L"\\", accounts_, dialogs, {}, &log);
    }
    records::RunLog NewLog() const {
        return records::RunLog(L"ORVCleanP", data_ + L"\\", {2024, 5, 7, 9, 3, 2});
    }

    // The order of these members matters: data_ is built from root_, and localAppData_ reads
    // appData_'s path. Destruction goes the other way, so the variable has its old value back
    // before the folder it named is gone.
    const std::wstring oldCurrent_ = platform::CurrentFolder().Value();
    TempFolder root_;
    const std::wstring data_ = root_ / L"Data";
    TempFolder appData_;
    testsupport::ScopedEnvironmentVariable localAppData_;
    cleaning::AccountIndex accounts_{{host::AccountEntry{"01234567", "09999999"}}};
};

// The log's lines; an entry's reason and error are the shared report texts,
// so entry lines are checked up to them.
std::vector<std::wstring> LogLines(const std::wstring& path) {
    const std::string bytes = testsupport::ReadAllBytes(path);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // If decoding gives no value, the lone "?" has no CR LF, so the loop below reports a failure.
    const std::wstring text = platform::WideFromUtf8(bytes.substr(3)).value_or(L"?");
    std::vector<std::wstring> lines;
    // Each line must end in CR LF, the last one too. "a\r\n\r\n" gives "a" and an empty line:
    // start goes 0, 3, 5, and 5 is the size, so no extra line follows.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) {
            ADD_FAILURE() << "a line without CR LF";
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST_F(RunLogContentTest, NamesWhatWentAndWhatStayedWithTheTotals) {
    // Another process keeps the file open until the end of the test, so its deletion fails during
    // the cleaning.
    testsupport::HeldOpenFile held(data_ + L"\\held.jpg");
    ASSERT_TRUE(held.Holding());
    records::RunLog log = NewLog();
    Answer yes(testsupport::Reply::Yes);
    const cleaning::RunCounts counts = Clean(log, yes);

    ASSERT_TRUE(log.Written()) << log.Written().WhyNot().error;
    EXPECT_EQ(*log.Written(), appData_ / L"ORVClean\\Loggar\\Rensning_2024-05-07_09-03-02.log");
    const std::vector<std::wstring> lines = LogLines(*log.Written());
    const std::vector<std::wstring> expected{
        L"Tid: 2024-05-07 09:03:02",
        L"Program: ORVCleanP " ORV_VERSION_WIDE,
        L"Typ: rensning",
        L"Datamapp: " + data_ + L"\\",
        L"Resultat: 1 fil och 1 mapp raderade, 1 kvar",
        L"",
        L"Rensningen började ",  // the time the walks began
        L"",
        L"Kunde inte raderas: held.jpg (",  // ...); used by another process (32)
        L"Raderades: old\\ (",
        L"Raderades: photo.jpg (",
        L"Mappen BACKUP finns inte; där finns inget att rensa.",
        L"",
        L"Behölls: 2 filer och 0 mappar",
        L"",
        L"Raderade filer: 1",
        L"Raderade mappar: 1 (som innehöll 1 fil)",
        L"Kunde inte raderas: 1 fil"};
    // Must stop the test on a mismatch, as the loop indexes expected by the position in lines.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (expected[i].ends_with(L" (") || expected[i].ends_with(L" ")) {
            EXPECT_TRUE(lines[i].starts_with(expected[i])) << lines[i];
        } else {
            EXPECT_EQ(lines[i], expected[i]);
        }
    }
    EXPECT_NE(lines[8].find(L"(fel 32)"), std::wstring::npos) << "why it stayed";
    EXPECT_EQ(yes.summaries, std::vector<std::wstring>{records::SummaryText(counts)})
        << "the summary is the window's own";

    // The list of logs reads the header back from the file.
    const records::LogHeader header =
        records::ReadLogHeader(testsupport::ReadAllBytes(*log.Written()));
    EXPECT_EQ(header.when, (records::LocalTime{2024, 5, 7, 9, 3, 2}));
    EXPECT_EQ(header.program, L"ORVCleanP");
    EXPECT_EQ(header.kind, records::LogKind::Cleaning);
    EXPECT_EQ(header.dataFolder, data_ + L"\\");
    EXPECT_EQ(header.outcome, L"1 fil och 1 mapp raderade, 1 kvar");
}

// A cleaning refused after the yes is logged with why, in the words of what
// it would have done: a move moved nothing, a deletion deleted nothing.
TEST_F(RunLogContentTest, ARefusedCleaningSaysNothingWentInTheWordsOfItsKind) {
    struct Case {
        bool move;
        int minute;  // each case a log of its own
        const wchar_t* kind;
        const wchar_t* outcome;
    } const cases[] = {
        {false, 10, L"Typ: rensning", L"Resultat: avbröts, ingenting raderades"},
        {true, 11, L"Typ: flytt", L"Resultat: avbröts, ingenting flyttades"},
    };
    for (const Case& c : cases) {
        records::RunLog log(L"ORVCleanC", data_ + L"\\", {2024, 5, 7, 9, c.minute, 0});
        // Told before the refusal, this alone turns the log's kind and outcome from a deletion's
        // into a move's.
        if (c.move) {
            log.MovesTo(root_ / L"Undan\\Rensning_2024-05-07_09-11-00");
        }
        log.OnRunRefused(L"En rensning pågår redan.\nIngenting raderades.");
        ASSERT_TRUE(log.Written()) << log.Written().WhyNot().error;
        const std::vector<std::wstring> lines = LogLines(*log.Written());
        // Five header lines, a blank one and the message's two: its "\n" becomes a line break of
        // the log's own.
        ASSERT_EQ(lines.size(), 8u) << c.kind;
        EXPECT_EQ(lines[2], c.kind);
        EXPECT_EQ(lines[4], c.outcome);
        EXPECT_EQ(lines[6], L"En rensning pågår redan.");
        // Skips the ten characters of "Resultat: ", since the header's outcome comes without its
        // label.
        EXPECT_EQ(records::ReadLogHeader(testsupport::ReadAllBytes(*log.Written())).outcome,
                  std::wstring(c.outcome).substr(10));
    }
}

// After a no, not even the log's folders are made.
TEST_F(RunLogContentTest, NoCleaningNoLog) {
    records::RunLog log = NewLog();
    Answer no(testsupport::Reply::No);
    Clean(log, no);
    EXPECT_FALSE(log.Written());
    EXPECT_EQ(TreeListing(appData_.Path()), Names{});
    EXPECT_EQ(TreeListing(data_).size(), 6u) << "nothing touched";
}

// A log that cannot be written: the cleaning goes on and says the same.
TEST_F(RunLogContentTest, ALogThatCannotBeWrittenChangesNothingInTheCleaning) {
    WriteBytes(appData_ / L"ORVClean", "a file where the folder would go");
    records::RunLog log = NewLog();
    Answer yes(testsupport::Reply::Yes);
    const cleaning::RunCounts counts = Clean(log, yes);

    EXPECT_FALSE(log.Written());
    EXPECT_NE(log.Written().WhyNot().error, 0u);
    // Nothing holds held.jpg here, so it goes along with photo.jpg; x.jpg is not counted, as it
    // goes with its folder.
    EXPECT_EQ(counts.FilesDeleted, 2);
    EXPECT_EQ(counts.FoldersDeleted, 1);
    EXPECT_EQ(TreeListing(data_), (Names{L"C1234567.DBF", L"ORVW.AVS"}));
    EXPECT_EQ(yes.summaries, std::vector<std::wstring>{records::SummaryText(counts)});
    EXPECT_EQ(TreeListing(appData_.Path()), Names{L"ORVClean"});
}

}  // namespace
