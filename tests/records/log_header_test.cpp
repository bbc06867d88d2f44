// The header of a log, written and read back; read from files that anyone
// may have put in the log folder. Pure: built natively too.
#include "records/log_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf8_text.h"

namespace records {
namespace {

// The fields in a short form for the tables: "?" for what is unknown.
std::wstring Describe(const LogHeader& h) {
    // Only the time, program and kind have a "?"; an unset text field leaves nothing between its
    // bars, so a header with nothing known is ?|?|?||||. The version shows only beside a program
    // name.
    return (h.when ? TimeText(*h.when) : L"?") + L"|" +
           (h.program.empty() ? L"?" : h.program + L" " + h.version) + L"|" +
           (h.kind ? LogKindText(*h.kind) : L"?") + L"|" + h.dataFolder + L"|" + h.movedTo + L"|" +
           h.restoredFrom + L"|" + h.outcome;
}

TEST(LogHeader, WrittenAndReadBackForEachKind) {
    LogHeader move;
    move.when = LocalTime{2026, 12, 15, 11, 32, 15};
    move.program = L"ORVCleanC";
    move.version = L"1.0.0.0";
    move.kind = LogKind::Move;
    move.dataFolder = L"C:\\Bjästa Åkeri AB\\Data\\";
    move.movedTo = L"D:\\Undan\\Rensning_2026-12-15_11-32-15";
    move.outcome = L"6 flyttade, 1 kvar";
    LogHeader restore = move;
    restore.kind = LogKind::Restore;
    restore.movedTo.clear();
    restore.restoredFrom = L"D:\\Undan\\Rensning_2026-12-15_11-32-15";
    LogHeader cleaning = move;
    cleaning.kind = LogKind::Cleaning;
    cleaning.program = L"ORVCleanP";
    cleaning.movedTo.clear();

    for (const LogHeader& header : {move, restore, cleaning}) {
        std::string bytes = "\xEF\xBB\xBF";
        for (const std::wstring& line : LogHeaderLines(header)) {
            bytes += platform::Utf8Readable(line) + "\r\n";
        }
        bytes += "\r\nDatamapp: X:\\not-the-header\r\n";  // the body is not read
        EXPECT_EQ(Describe(ReadLogHeader(bytes)), Describe(header));
    }
    EXPECT_EQ(LogHeaderLines(move),
              (std::vector<std::wstring>{L"Tid: 2026-12-15 11:32:15", L"Program: ORVCleanC 1.0.0.0",
                                         L"Typ: flytt", L"Datamapp: C:\\Bjästa Åkeri AB\\Data\\",
                                         L"Flyttat till: D:\\Undan\\Rensning_2026-12-15_11-32-15",
                                         L"Resultat: 6 flyttade, 1 kvar"}));
}

// The logs written before the kind and the outcome were named "Typ" and
// "Resultat" say "Slag" and "Utfall"; they stay in the folder and are listed
// with the new ones.
TEST(LogHeader, TheKindAndTheOutcomeAreReadUnderTheirNewAndTheirOldNames) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring header;
    } cases[] = {
        {"new names", "Typ: flytt\r\nResultat: 6 flyttade, 1 kvar\r\n",
         L"?|?|flytt||||6 flyttade, 1 kvar"},
        {"old names",
         "Slag: \xC3\xA5terst\xC3\xA4llning\r\nUtfall: 7 \xC3\xA5terst\xC3\xA4llda, 1 kvar\r\n",
         L"?|?|återställning||||7 återställda, 1 kvar"},
        {"one of each", "Slag: rensning\r\nResultat: 2 raderade, 0 kvar\r\n",
         L"?|?|rensning||||2 raderade, 0 kvar"},
        {"both: the first line counts",
         "Utfall: 1 raderad, 0 kvar\r\nResultat: 9 raderade, 0 kvar\r\n"
         "Typ: flytt\r\nSlag: rensning\r\n",
         L"?|?|flytt||||1 raderad, 0 kvar"},
        {"a name in another case is none of them", "typ: flytt\r\nUTFALL: 1 raderad, 0 kvar\r\n",
         L"?|?|?||||"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(ReadLogHeader(c.bytes)), c.header) << c.what;
    }
}

// Files in the log folder that this program did not write, or that were
// damaged: what can be read is read, nothing else is taken for a field.
TEST(LogHeader, ForeignAndGarbledLogsGiveOnlyWhatTheySay) {
    // The expected header is in the form Describe gives, so a row also fails when a field that
    // should stay unknown is filled. The binary row passes its length, 16, because its first byte
    // is zero and would otherwise end the text at once. In the row on direction characters the
    // three bytes E2 80 AE are one character, U+202E, and so give one question mark.
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring header;
    } cases[] = {
        {"empty", "", L"?|?|?||||"},
        {"a byte order mark alone", "\xEF\xBB\xBF", L"?|?|?||||"},
        {"LF line ends, no mark",
         "Tid: 2024-05-07 09:03:02\nProgram: ORVCleanP 1.0.0.0\nSlag: rensning\n",
         L"2024-05-07 09:03:02|ORVCleanP 1.0.0.0|rensning||||"},
        {"the first version's header",
         "\xEF\xBB\xBFRensning 2024-05-07 09:03:02\r\nORVCleanC 1.0.0.0\r\nDatamapp: C:\\D\\\r\n",
         L"?|ORVCleanC 1.0.0.0|?|C:\\D\\|||"},
        {"another program, an unknown kind, a time no clock shows",
         "Program: Annat 2.0\r\nSlag: radering\r\nTid: 2024-02-30 09:03:02\r\n", L"?|?|?||||"},
        {"a kind and a program in another case", "Slag: Rensning\r\nProgram: orvcleanc 1\r\n",
         L"?|?|?||||"},
        {"a line that is not UTF-8 is passed over",
         "Datamapp: C:\\\xE5ke\r\nUtfall: 3 raderade, 0 kvar\r\n", L"?|?|?||||3 raderade, 0 kvar"},
        {"control and direction characters are shown as ?",
         "Datamapp: C:\\\x1b[31mx\xE2\x80\xAE"
         "gpj.exe\r\n",
         L"?|?|?|C:\\?[31mx?gpj.exe|||"},
        {"the first of two lines counts", "Datamapp: C:\\A\r\nDatamapp: C:\\B\r\n",
         L"?|?|?|C:\\A|||"},
        {"nothing after the first empty line", "\r\nDatamapp: C:\\A\r\n", L"?|?|?||||"},
        {"binary", std::string("\x00\x01\xff\xfe Datamapp: x", 16), L"?|?|?||||"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(ReadLogHeader(c.bytes)), c.header) << c.what;
    }
}

TEST(LogHeader, AHeaderThatNeverEndsIsReadOnlyAtItsStart) {
    std::string bytes;
    // Each line is 6 bytes, so 600,000 bytes with no empty line come before the folder, which must
    // not be found.
    for (int i = 0; i < 100000; ++i) bytes += "X: y\r\n";
    bytes += "Datamapp: C:\\late\r\n";
    EXPECT_EQ(ReadLogHeader(bytes).dataFolder, L"");
    // A single line can be overlong too. The bound only says that a million characters do not come
    // back; it does not fix where the cut falls.
    const std::string longValue = "Datamapp: " + std::string(1'000'000, 'a') + "\r\n";
    EXPECT_LT(ReadLogHeader(longValue).dataFolder.size(), 40000u);
}

TEST(ShownLogLine, TextAsItIsAndOnlyThat) {
    EXPECT_EQ(ShownLogLine("Raderades: \xC3\xA5.jpg\t(tom fil)"), L"Raderades: å.jpg\t(tom fil)");
    // Only the bad byte is replaced and the rest of the line stays, whereas ReadLogHeader passes
    // over such a line whole.
    EXPECT_EQ(ShownLogLine("Raderades: \xE5.jpg"), L"Raderades: ?.jpg");  // not UTF-8
    // Without its escape character the rest of a terminal sequence is plain text, so it can stay.
    EXPECT_EQ(ShownLogLine("a\x1b[2Jb\x7f"), L"a?[2Jb?");
}

// A log whose header has no outcome is of a run stopped dead when it holds
// the line that a run began: how far it came is the last of the lines it
// added as it went. Without that line it is no log of a stopped run.
TEST(StoppedRunOutcome, TellsHowFarAStoppedRunCame) {
    const std::string head = "\xEF\xBB\xBFTid: 2024-05-07 09:03:02\r\nTyp: rensning\r\n\r\n";
    struct Case {
        const char* what;
        std::string log;
        std::wstring outcome;
    } cases[] = {
        {"stopped after two additions: the last counts",
         head + "Rensningen b\xC3\xB6rjade 2024-05-07 09:03:30.\r\n\r\nRaderades: a.jpg (x)\r\n"
                "Hittills: 1 fil raderad, 0 kvar\r\nRaderades: b.jpg (x)\r\n"
                "Hittills: 2 filer raderade, 0 kvar\r\nRaderades: c.j",
         L"avbruten, hittills 2 filer raderade, 0 kvar"},
        {"a move, LF line ends",
         "Typ: flytt\n\nFlytten b\xC3\xB6rjade 2024-05-07 09:03:30.\n\n"
         "Hittills: 1 mapp flyttad, 0 kvar\n",
         L"avbruten, hittills 1 mapp flyttad, 0 kvar"},
        {"stopped before it added anything",
         head + "Rensningen b\xC3\xB6rjade 2024-05-07 09:03:30.\r\n\r\n",
         L"avbruten innan loggen fick någon rad om vad som hände"},
        {"no line that a run began", head + "Hittills: 2 filer raderade, 0 kvar\r\n", L""},
        {"empty", "", L""},
        {"control characters in how far it came are shown as ?",
         "Rensningen b\xC3\xB6rjade 2024-05-07 09:03:30.\r\nHittills: 1\x1b[2J\r\n",
         L"avbruten, hittills 1?[2J"},
        {"a line that is not UTF-8 is passed over",
         "Rensningen b\xC3\xB6rjade 2024-05-07 09:03:30.\r\nHittills: 1 fil raderad, 0 kvar\r\n"
         "Hittills: \xE5\r\n",
         L"avbruten, hittills 1 fil raderad, 0 kvar"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoppedRunOutcome(c.log), c.outcome) << c.what;
    }
}

}  // namespace
}  // namespace records
