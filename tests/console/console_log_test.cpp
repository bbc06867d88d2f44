// The log each clean writes, and --logs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "console/run.h"
#include "console/text_report.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/seam.h"
#include "platform/text.h"
#include "platform/utf8_text.h"
#include "records/report_text.h"
#include "tests/console/console_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/orvanta_installation.h"
#include "tests/support/set_aside_fixtures.h"
#include "tests/support/wait.h"
#include "version.h"

namespace {

using namespace consoletest;
using nlohmann::json;
using testsupport::TreeListing;
using testsupport::Utf8;
using testsupport::WriteBytes;

// Each clean writes one log and says where; a preview writes none; --logs
// lists them newest first and names the folder.
TEST_F(ConsoleTest, EachCleanWritesALogThatLogsLists) {
    MixedTree();
    const std::wstring folder = root_ / L"Local\\ORVClean\\Loggar";
    const Result none = RunConsole({L"--logs"});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    ExpectContains(none.out, {"Loggarna finns i ", "inga loggar"});

    const Result preview = RunConsole({});
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    EXPECT_EQ(preview.out.find("Loggen"), std::string::npos);
    EXPECT_EQ(TreeListing(root_ / L"Local\\ORVClean"), std::vector<std::wstring>{});

    const Result text = RunConsole({L"--clean", L"--yes"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::vector<std::wstring> logs = TreeListing(folder);
    ASSERT_EQ(logs.size(), 1u);
    ExpectContains(text.out,
                   {("Loggen över rensningen: " + Utf8(folder + L"\\" + logs[0])).c_str()});
    const std::string log = testsupport::ReadAllBytes(folder + L"\\" + logs[0]);
    ExpectContains(log, {"ORVCleanC " ORV_VERSION_TEXT "\r\n", "Raderades: BACKUP\\sub\\ (",
                         "Raderades: photo.jpg ("});

    // With JSON the notice goes to the error stream: the document stays whole.
    const Result withJson = RunConsole({L"--clean", L"--yes", L"--json"});
    ASSERT_EQ(withJson.exitCode, 0) << withJson.err;
    EXPECT_NO_THROW(json::parse(withJson.out));
    ExpectContains(withJson.err, {"Loggen över rensningen: "});

    // Each log as its own header tells it, newest first (the same second:
    // the second has "_02").
    const Result list = RunConsole({L"--logs"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    const std::vector<std::wstring> lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 13u) << list.out;
    EXPECT_EQ(lines[0], L"Loggarna finns i " + folder);
    std::vector<std::wstring> names = TreeListing(folder);
    ASSERT_EQ(names.size(), 2u);
    std::sort(names.rbegin(), names.rend());
    for (size_t i = 0; i < 2; ++i) {
        const std::wstring& name = names[i];
        const std::wstring time = name.substr(9, 10) + L" " + name.substr(20, 2) + L":" +
                                  name.substr(23, 2) + L":" + name.substr(26, 2);
        const size_t at = 2 + 5 * i;
        EXPECT_EQ(lines[at], std::to_wstring(i + 1) + L". " + time + L"  ORVCleanC  rensning");
        EXPECT_EQ(lines[at + 1], L"   Datamapp: " + data_ + L"\\");
        EXPECT_EQ(lines[at + 2], i == 0 ? L"   Resultat: ingenting raderades, 0 kvar"
                                        : L"   Resultat: 6 filer och 2 mappar raderade, 0 kvar");
        EXPECT_TRUE(lines[at + 3].starts_with(L"   " + name + L" (")) << lines[at + 3];
    }
    EXPECT_EQ(lines[12], L"Visa en logg: ORVCleanC --logs NUMMER (eller loggens namn)");

    // One log, by its number in the list or by its name in any case.
    for (const std::wstring& which : {std::wstring(L"2"), names[1], Upper(names[1])}) {
        const Result one = RunConsole({L"--logs", which});
        EXPECT_EQ(one.exitCode, 0) << one.err;
        EXPECT_EQ(one.out, "Logg: " + Utf8(folder + L"\\" + names[1]) + "\n\n" +
                               FromWindowsLineEnds(log.substr(3), "the log"));
    }
}

// --logs NAME shows only a log of the list: a path, a number beyond the list
// or a file named like a log that is none is refused, and what lies outside
// the log folder is never shown. A log that another program wrote or that
// was damaged is listed with what can be read from it.
// How many lines of the log begin with the text.
size_t LinesBeginningWith(const std::string& log, const std::string& text) {
    size_t count = 0;
    for (size_t at = log.find("\r\n" + text); at != std::string::npos;
         at = log.find("\r\n" + text, at + 2)) {
        ++count;
    }
    return count;
}

// A clean stopped dead halfway (a power cut, the task manager) leaves its
// log: the header, the line that it began, and the entries it had got to,
// with how far it had come; --logs calls it "avbruten" and says that. The
// entries of the last moments may be missing, never one that was not done.
TEST_F(ConsoleTest, ACleanStoppedDeadLeavesItsLogAndLogsCallsItStopped) {
    for (int i = 0; i < 60; ++i) {
        WriteBytes(Data(L"bild" + std::to_wstring(100 + i) + L".jpg"), "x");
    }
    const Result killed =
        RunConsole({L"remove", L".jpg", L"50", L"--clean", L"--yes"}, "", L"killed_run.exe");
    ASSERT_EQ(killed.exitCode, 86) << killed.out << killed.err;
    size_t left = 0;
    for (const std::wstring& name : TreeListing(data_)) {
        left += name.ends_with(L".jpg") ? 1 : 0;
    }
    ASSERT_EQ(left, 11u) << "stopped before its 50th deletion";

    const std::wstring folder = root_ / L"Local\\ORVClean\\Loggar";
    const std::vector<std::wstring> logs = TreeListing(folder);
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = testsupport::ReadAllBytes(folder + L"\\" + logs[0]);
    ExpectContains(log, {"Typ: rensning\r\n", "\r\n\r\nRensningen började "});
    EXPECT_EQ(log.find("Resultat: "), std::string::npos) << log;
    const size_t listed = LinesBeginningWith(log, "Raderades: bild");
    EXPECT_GT(listed, 0u) << log;
    EXPECT_LE(listed, 49u) << log;

    const Result list = RunConsole({L"--logs"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    ExpectContains(list.out, {("   Resultat: avbruten, hittills " + std::to_string(listed) +
                               " filer raderade, 0 kvar\n")
                                  .c_str()});

    // The next clean's log is whole again, and so is what --logs says of it.
    ASSERT_EQ(RunConsole({L"--clean", L"--yes"}).exitCode, 0);
    const Result again = RunConsole({L"--logs"});
    ExpectContains(again.out, {"   Resultat: 11 filer raderade, 0 kvar\n",
                               "   Resultat: avbruten, hittills "});
}

TEST_F(ConsoleTest, LogsShowsOnlyLogsOfTheListAndReadsWhatItCan) {
    const std::wstring folder = root_ / L"Local\\ORVClean\\Loggar";
    WriteBytes(root_ / L"Local\\secret.txt", "SECRET");
    WriteBytes(folder + L"\\Rensning_2024-13-01_00-00-00.log", "SECRET");  // no date: no log
    const std::wstring garbled = L"Rensning_2024-01-02_03-04-05.log";
    WriteBytes(folder + L"\\" + garbled,
               std::string("\xEF\xBB\xBFProgram: n\xE5got\r\nSlag: radering\r\nDatamapp: "
                           "C:\\x\x1b[2J\r\n\x00\xff\r\n",
                           59));
    const Result list = RunConsole({L"--logs"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "Loggarna finns i " + Utf8(folder) +
                            "\n\n"
                            "1. 2024-01-02 03:04:05  okänt program  okänd typ\n"
                            "   Datamapp: C:\\x?[2J\n"
                            "   Resultat: okänt\n"
                            "   " +
                            Utf8(garbled) +
                            " (59 byte)\n"
                            "\nVisa en logg: ORVCleanC --logs NUMMER (eller loggens namn)\n");
    const Result shown = RunConsole({L"--logs", L"1"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    ExpectContains(shown.out, {"Program: n?got\n", "Datamapp: C:\\x?[2J\n", "??\n"});

    // A path is a wrong command line (2); a log the list lacks is not found (5).
    struct Case {
        std::wstring argument;
        const char* message;
        int status;
    } cases[] = {
        {L"..\\secret.txt", "ingen sökväg", 2},
        {L"../secret.txt", "ingen sökväg", 2},
        {root_ / L"Local\\secret.txt", "ingen sökväg", 2},
        {L"C:secret.txt", "ingen sökväg", 2},
        {L"..", "ingen sökväg", 2},
        {L"2", "finns ingen logg med nummer 2. ", 5},
        {L"0", "finns ingen logg med nummer 0. ", 5},
        {L"01", "finns ingen logg med nummer 01. ", 5},
        {L"Rensning_2024-13-01_00-00-00.log",
         "finns ingen logg som heter Rensning_2024-13-01_00-00-00.log. ", 5},
        {L"secret.txt", "finns ingen logg som heter secret.txt. ", 5},
    };
    for (const Case& c : cases) {
        const Result result = RunConsole({L"--logs", c.argument});
        EXPECT_EQ(result.exitCode, c.status) << Utf8(c.argument);
        ExpectContains(result.err, {c.message});
        EXPECT_EQ(result.out.find("SECRET"), std::string::npos) << Utf8(c.argument);
    }
}

// A log that cannot be written is said, and the clean and its status are as ever.
TEST_F(ConsoleTest, ALogThatCannotBeWrittenLeavesTheCleanAsItWas) {
    MixedTree();
    WriteBytes(root_ / L"Local\\ORVClean", "a file where the folder would go");
    const Result clean = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    ExpectContains(clean.out, {"Loggen över rensningen kunde inte skrivas: ", "Raderade filer:"});
    EXPECT_EQ(TreeListing(data_).size(), 9u);
}

}  // namespace
