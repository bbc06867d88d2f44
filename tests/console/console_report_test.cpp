// What the report says and how it is written: the preview, the streams and
// their UTF-8 mark, the JSON document, the columns and the counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "console/json_report.h"
#include "console/run.h"
#include "console/streams.h"
#include "console/text_report.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/seam.h"
#include "platform/text.h"
#include "platform/utf8_text.h"
#include "records/report_text.h"
#include "records/run_log.h"
#include "records/run_summary.h"
#include "tests/console/console_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/orvanta_installation.h"
#include "tests/support/register_image.h"
#include "tests/support/set_aside_fixtures.h"
#include "tests/support/wait.h"

namespace {

using namespace consoletest;
using nlohmann::json;
using testsupport::TreeListing;
using testsupport::Utf8;
using testsupport::WriteBytes;

// Takes a snapshot of the data folder's contents before the run and compares it with one taken
// after, so a preview that deletes, adds or rewrites something there fails. RunConsole with no
// arguments is the preview; MixedTree gives the tree that several tests here share, so a change to
// it moves the numbers in them all.
TEST_F(ConsoleTest, PreviewSaysWhatWouldGoAndWhyAndChangesNothing) {
    MixedTree();
    const auto before = Contents(data_);
    const Result result = RunConsole({});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Contents(data_), before);
    ExpectContains(
        result.out,
        {
            "Raderas      photo.jpg (5 byte): filändelsen används inte av Orvanta 8\n",
            "Raderas      MWN.POS (5 byte): MWN.POS används inte av Orvanta 8\n",
            "Raderas      C7654321.DBF (5 byte): kontot finns inte i kontoregistret\n",
            "Raderas      01111111.DAT (5 byte): hör till ett av Orvantas testkonton\n",
            "Raderas      empty.LOG (0 byte): tom fil\n",
            "Raderas      old\\ (10 byte): undermapp med 2 filer\n",
            "Raderas      BACKUP\\stale.jpg (5 byte): filändelsen används inte av Orvanta 8\n",
            "Raderas      BACKUP\\sub\\ (5 byte): undermapp med 1 fil\n",
            "\nAtt radera: 6 filer och 2 mappar (som innehåller 3 filer)\n"
            "Sammanlagt: 40 byte\n",
        });
    // What stays is not listed without --keep.
    EXPECT_EQ(result.out.find("Kontakt.DBF"), std::string::npos);
}

// ORVCleanC's run in this process with standard output a pipe, as
// "ORVCleanC --summary | more" gives it, and the console's code page as
// codePage says (no process under the tests has a console window); the bytes
// as they came through the pipe.
std::string RunIntoPipe(const std::vector<std::wstring>& arguments, unsigned (*codePage)()) {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    EXPECT_TRUE(CreatePipe(&read, &write, nullptr, 0));
    // Both pipe ends get an owner at once, while the raw values go on being used by the thread and
    // by SetStdHandle. The writer is not const because it must be closed by hand before the
    // function ends.
    const platform::UniqueKernelHandle reader(read);
    platform::UniqueKernelHandle writer(write);
    std::string bytes;
    // The pipe is emptied while the run writes to it. A pipe holds a limited amount, so a run with
    // more to say than that would wait in its write for ever if reading began after Run had
    // returned.
    std::thread drain([&] {
        char buffer[4096];
        DWORD got = 0;
        // ReadFile waits while some write end is open and the pipe is empty. Once the last write
        // end is closed and the bytes are taken it fails, and that is how the loop learns that the
        // output is complete.
        while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            bytes.append(buffer, got);
        }
    });
    testsupport::TempFolder io;
    // Standard input is a newly created empty file, so a read from it meets the end at once
    // instead of waiting for someone to type. The error stream gets a file of its own, which keeps
    // its text out of the returned bytes.
    platform::UniqueFile in(CreateFileW((io / L"in.txt").c_str(), GENERIC_READ, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    platform::UniqueFile err(CreateFileW((io / L"err.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The three standard handles and the current folder belong to the whole process. They are
    // saved here and put back below, since the tests that follow run in the same process and would
    // otherwise inherit a closed pipe and a folder that may be gone.
    const HANDLE oldIn = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE oldOut = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE oldErr = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring oldCurrent = platform::CurrentFolder().Value();
    SetStdHandle(STD_INPUT_HANDLE, in.Get());
    SetStdHandle(STD_OUTPUT_HANDLE, write);
    SetStdHandle(STD_ERROR_HANDLE, err.Get());
    // The code page source is shared by the process too: it is set just before the run and cleared
    // with nullptr right after, so that no later test gets this one's code page.
    console::SetPipeCodePageSource(codePage);
    // EXPECT and not ASSERT: a failed check must still go on to the lines that restore the handles
    // and join the thread. An ASSERT could not stand here anyway, as it returns without a value
    // and this function returns a string.
    EXPECT_EQ(console::Run(arguments), 0);
    console::SetPipeCodePageSource(nullptr);
    SetStdHandle(STD_INPUT_HANDLE, oldIn);
    SetStdHandle(STD_OUTPUT_HANDLE, oldOut);
    SetStdHandle(STD_ERROR_HANDLE, oldErr);
    EXPECT_TRUE(platform::SetCurrentFolder(oldCurrent));
    // The order matters. Standard output has been put back, so nothing is left pointing at the
    // pipe; closing the writer then ends the thread's loop, and join waits for it. Joining first
    // would hang, as the thread would wait for a writer still open here. After join, bytes has a
    // single user and can be returned.
    writer.Reset();
    drain.join();
    return bytes;
}

// A pipe reads right in the program at its end (more, findstr, Windows
// PowerShell): in the console's code page, a letter it lacks by its nearest,
// without a mark; UTF-8 without a console window or after "chcp 65001"; the
// JSON document UTF-8 always.
TEST_F(ConsoleTest, APipeIsWrittenInTheConsolesCodePage) {
    WriteBytes(Data(L"\u0141\u00f3d\u017a.jpg"), "x");  // Łódź.jpg
    // Code page 850 comes from the function passed in. The expected name below is cut in two after
    // \xA2 because a hex escape takes in all hex digits that follow: written together with the "d"
    // of "dz.jpg" it would be read as \xA2d, a different and too large value.
    const std::string oem = RunIntoPipe({}, [] { return 850u; });
    EXPECT_TRUE(oem.starts_with("Datamapp: ")) << oem;
    // In code page 850 "ö" is 0x94, "ä" 0x84, "ó" 0xA2; "Ł" and "ź" are missing.
    ExpectContains(oem, {"\r\nF\x94rhandsvisning: ingenting raderas eller \x84ndras.\r\n",
                         "Raderas      L\xA2"
                         "dz.jpg (1 byte): fil\x84ndelsen anv\x84nds inte av "
                         "Orvanta 8\r\n"});
    // The plus sign turns each lambda into a plain function pointer. Two lambdas have two
    // different types, and the braced list needs one. The value 0 is the answer for no console
    // window, and 65001 is the UTF-8 code page.
    for (unsigned (*utf8)() : {+[] { return 0u; }, +[] { return 65001u; }}) {
        const std::string text = RunIntoPipe({}, utf8);
        EXPECT_TRUE(text.starts_with("Datamapp: ")) << text;
        ExpectContains(text, {"\r\nFörhandsvisning: ", "Raderas      Łódź.jpg (1 byte): "});
    }
    // Parsing is itself a check of the encoding: nlohmann's parser throws on bytes that are not
    // valid UTF-8, and "ä" written as code page 850's 0x84 would be such a byte.
    const json document = json::parse(RunIntoPipe({L"--json"}, [] { return 850u; }));
    EXPECT_EQ(document["entries"][0]["name"], "Łódź.jpg");
    EXPECT_EQ(document["entries"][0]["reason"], "filändelsen används inte av Orvanta 8");
}

TEST_F(ConsoleTest, OutputToAFileEndsLinesTheWindowsWay) {
    // Every run's output is checked for bare LFs; this shows the bytes once.
    WriteBytes(Data(L"photo.jpg"), "x");
    // outBytes holds the bytes as they were written, with the mark and the CR LF, while the other
    // tests compare out, whose lines end in a bare LF. The folder is expected with a closing
    // backslash although data_ has none.
    const std::string heading = kUtf8Mark + std::string("Datamapp: ") + Utf8(data_) +
                                "\\\r\nFörhandsvisning: ingenting raderas eller ändras.\r\n\r\n";
    EXPECT_EQ(RunConsole({}).outBytes.substr(0, heading.size()), heading);
    // The document starts with its brace, with no mark before it, and has the same CR LF line
    // ends. JSON counts CR as white space, so the bytes parse as they are.
    const std::string document = RunConsole({L"--json"}).outBytes;
    EXPECT_EQ(document.substr(0, 3), "{\r\n");
    EXPECT_NO_THROW(json::parse(document));
}

// Written to a file, text begins with the UTF-8 mark by which Notepad,
// "type" after "chcp 65001" and PowerShell 5.1 read it as UTF-8: once, also
// where both streams share the file. A pipe and the JSON document get none.
TEST_F(ConsoleTest, AFileOfTextBeginsWithTheUtf8MarkAndNothingElseDoes) {
    WriteBytes(Data(L"photo.jpg"), "x");
    const std::string mark = kUtf8Mark;
    // A row gives the arguments, where the two streams go and how each begins. With --json and
    // --clean together the document has standard output to itself and the question goes to the
    // error stream, which is why the mark is there. With --clean alone and two files both streams
    // name the data folder, so a reader of either knows which folder is meant.
    struct Case {
        std::vector<std::wstring> arguments;
        Streams streams;
        std::string out;  // how standard output begins
        std::string err;  // how the error stream begins
    } cases[] = {
        {{}, Streams::TwoFiles, mark + "Datamapp: ", ""},
        {{}, Streams::OneFile, mark + "Datamapp: ", ""},
        {{}, Streams::Pipe, "Datamapp: ", ""},
        {{L"--logs"}, Streams::TwoFiles, mark + "Loggarna finns i ", ""},
        {{L"--json"}, Streams::TwoFiles, "{", ""},
        {{L"--json"}, Streams::Pipe, "{", ""},
        {{L"--json", L"--clean"}, Streams::TwoFiles, "{", mark + "Datamapp: "},
        {{L"--clean"}, Streams::TwoFiles, mark + "Datamapp: ", mark + "Datamapp: "},
        {{L"--clean"}, Streams::OneFile, mark + "Datamapp: ", ""},
        {{L"--clean"}, Streams::Pipe, "Datamapp: ", mark + "Datamapp: "},
        {{L"--bogus"}, Streams::TwoFiles, "", mark + "Okänt argument"},
    };
    // "nej" is the answer in all rows, so the rows with --clean ask and then delete nothing. The
    // rows can therefore share one photo.jpg, and the last check in the loop confirms that it is
    // still there for the next row.
    for (const Case& c : cases) {
        const Result result = RunConsole(c.arguments, "nej\n", L"ORVCleanC.exe", c.streams);
        // The label names the failing row by its arguments and by the number of its Streams value,
        // since the rows have no names of their own.
        const std::string label =
            testing::PrintToString(c.arguments) + " " + std::to_string(int(c.streams));
        EXPECT_TRUE(result.outBytes.starts_with(c.out)) << label << "\n" << result.outBytes;
        EXPECT_TRUE(result.errBytes.starts_with(c.err)) << label << "\n" << result.errBytes;
        EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg"))) << label;
    }
}

// With both streams in one file ("> rapport.txt 2>&1"), each line is said
// once: the question does not name the folder that the heading named.
TEST_F(ConsoleTest, BothStreamsInOneFileSayEachLineOnce) {
    const std::wstring undan = root_ / L"Undan";
    // Cuts the output into lines and counts them by their text. Empty lines are left out, since
    // they separate the parts and may recur. The failure is added when a count reaches 2 and not
    // above it, so a line written five times is reported once. The error stream must be empty,
    // because both streams went to the file that out was read from.
    auto expectEachLineOnce = [](const Result& result, const std::string& label) {
        std::map<std::string, int> seen;
        std::string line;
        for (char c : result.out) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!line.empty() && ++seen[line] == 2) {
                ADD_FAILURE() << label << ": twice: " << line << "\n--- output:\n" << result.out;
            }
            line.clear();
        }
        EXPECT_TRUE(result.err.empty()) << label;
    };
    // The tree is laid out anew for each answer. "ja" comes last, so the files have been moved to
    // the set-aside folder when the loop ends, which is what the restore below needs.
    for (const char* answer : {"nej\n", "ja\n"}) {
        MixedTree();
        const Result clean = RunConsole({L"--clean", L"--move-to", undan}, answer, L"ORVCleanC.exe",
                                        Streams::OneFile);
        expectEachLineOnce(clean, std::string("clean, ") + answer);
        ExpectContains(clean.out, {"Datamapp: ", "Vill du fortsätta? (ja/nej): "});
    }
    std::wstring dated;
    // Finds the folder directly under undan. Its entry has its first backslash as its last
    // character: in "x\" the backslash is at 1 and the size is 2, so 1 == 2 - 1. In "x\a.jpg" or
    // "x\old\" the first backslash comes earlier than the end, and a file at the top has none, so
    // these are passed over.
    for (const std::wstring& entry : TreeListing(undan)) {
        if (entry.find(L'\\') == entry.size() - 1) dated = undan + L"\\" + entry;
    }
    // ASSERT, because the restore below needs a folder to restore from and its own failure would
    // say less about the cause.
    ASSERT_FALSE(dated.empty());
    const Result restore =
        RunConsole({L"--restore", dated}, "ja\n", L"ORVCleanC.exe", Streams::OneFile);
    EXPECT_EQ(restore.exitCode, 0) << restore.out;
    expectEachLineOnce(restore, "restore");
    ExpectContains(restore.out, {"Datamapp: ", "Vill du fortsätta? (ja/nej): ", "Återställdes"});
}

TEST_F(ConsoleTest, KeepAlsoListsWhatStaysWithItsRule) {
    MixedTree();
    const Result result = RunConsole({L"--keep"});
    EXPECT_EQ(result.exitCode, 0);
    ExpectContains(result.out,
                   {"Behålls      Kontakt.DBF (5 byte): Orvantas kontaktfil\n",
                    "Behålls      C1234567.DBF (5 byte): kontot finns i kontoregistret\n",
                    "Behålls      notes.txt (5 byte): textfil (TXT, XML eller TAB)\n",
                    "Behålls      BACKUP\\: mapp för säkerhetskopior (BACKUP)\n",
                    "Behålls      BACKUP\\BACKUP\\: mapp för säkerhetskopior (BACKUP)\n"});
    // What stays is counted as what goes is, each listed entry once.
    ExpectContains(result.out, {"\nAtt radera: 6 filer och 2 mappar (som innehåller 3 filer)\n"
                                "Sammanlagt: 40 byte\n"
                                "Behålls:    6 filer och 2 mappar, 189 byte\n"});
    // The JSON preview has to run before the clean further down, which deletes from the same tree.
    // The clean must then give the same kept figures in the past tense. Its label and value are
    // looked for as two texts, because the number of spaces between them depends on the longest
    // label in the totals.
    const json document = json::parse(RunConsole({L"--json", L"--keep"}).out);
    EXPECT_EQ(document["kept"], json::parse(R"j({"files": 6, "folders": 2, "bytes": 189,
                                                 "text": "6 filer och 2 mappar",
                                                 "bytesText": "189 byte"})j"));
    // After a clean, what stayed.
    const Result clean = RunConsole({L"--keep", L"--clean", L"--yes"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    ExpectContains(clean.out, {"\nBehölls:", " 6 filer och 2 mappar, 189 byte\n"});
}

TEST_F(ConsoleTest, JsonCarriesEveryDecision) {
    MixedTree();
    const Result result = RunConsole({L"--json", L"--keep"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json document = json::parse(result.out);
    EXPECT_EQ(document["formatVersion"], 1);
    EXPECT_EQ(document["mode"], "preview");
    EXPECT_EQ(document["dataFolder"], Utf8(data_ + L"\\"));
    // Both walks' folders are written as the data folder is, with a closing backslash.
    ASSERT_EQ(document["walks"].size(), 2u);
    EXPECT_EQ(document["walks"][0]["folder"], Utf8(data_ + L"\\"));
    EXPECT_EQ(document["walks"][1]["folder"], Utf8(data_ + L"\\BACKUP\\"));
    // Keyed by path, so the order in which the entries were listed does not matter. The whole map
    // is compared with the expected one, so an entry too many fails the test just as a missing one
    // does.
    std::map<std::string, std::pair<std::string, std::string>> decisions;
    for (const json& entry : document["entries"]) {
        decisions[entry["path"]] = {entry["action"], entry["rule"]};
    }
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"01111111.DAT", {"delete", "test-account-name"}},
        {"51234567.DAT", {"keep", "account-in-register"}},
        {"BACKUP\\", {"keep", "backup-folder"}},
        {"BACKUP\\BACKUP\\", {"keep", "backup-folder"}},
        {"BACKUP\\ORVW.AVS", {"keep", "kept-name"}},
        {"BACKUP\\stale.jpg", {"delete", "unmanaged-extension"}},
        {"BACKUP\\sub\\", {"delete", "subfolder"}},
        {"C1234567.DBF", {"keep", "account-in-register"}},
        {"C7654321.DBF", {"delete", "no-account-matches"}},
        {"Kontakt.DBF", {"keep", "kept-name"}},
        {"MWN.POS", {"delete", "deleted-name"}},
        {"ORVW.AVS", {"keep", "kept-name"}},
        {"empty.LOG", {"delete", "empty-or-missing"}},
        {"notes.txt", {"keep", "kept-text-extension"}},
        {"old\\", {"delete", "subfolder"}},
        {"photo.jpg", {"delete", "unmanaged-extension"}},
    };
    EXPECT_EQ(decisions, expected);
    // The delimiter j in R"j( is needed: the text holds a closing parenthesis followed by a
    // quotation mark, after "3 filer", and that pair would end a raw string without a delimiter.
    // The figures are those of the preview's totals, 40 bytes in all.
    EXPECT_EQ(document["totals"],
              json::parse(R"j({"files": 6, "folders": 2, "filesInFolders": 3, "bytes": 40,
                               "text": "6 filer och 2 mappar (som innehåller 3 filer)",
                               "bytesText": "40 byte"})j"));
    EXPECT_EQ(document["failures"], 0);
    EXPECT_EQ(document["exitStatus"], 0);
}

// A document longer than the blocks standard output is written in comes out
// whole: one document, laid out as its values dumped at once would be.
TEST_F(ConsoleTest, ALongJsonDocumentComesOutWholeInOneLayout) {
    // The "å" in each name takes two bytes in UTF-8, so the document holds characters that the end
    // of a block could cut in half.
    for (int i = 0; i < 400; ++i) {
        WriteBytes(Data(L"scan" + std::to_wstring(i) + L"\u00e5.jpg"), "x");
    }
    const Result result = RunConsole({L"--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Guards what the test rests on: 400 entries at about 375 bytes or more each make over 150000
    // bytes. If the entries became much shorter, the document might fit in fewer blocks and the
    // comparison below would show less.
    ASSERT_GT(result.out.size(), 150000u);
    // ordered_json keeps the keys in the order they were read. The plain json type sorts them by
    // name, and its dump could not match the text that was written.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(document["entries"].size(), 400u);
    EXPECT_EQ(result.out, document.dump(2) + "\n");
}

TEST_F(ConsoleTest, EveryColumnLinesUpInAPreviewAndAfterAClean) {
    // 1 234 567 bytes is shown as "1,2 MB", with a decimal comma and one decimal. The tree has a
    // long and a short size, a kept file, an empty folder and a folder under BACKUP, so that the
    // columns are tested against different kinds of line.
    WriteBytes(Data(L"big.jpg"), std::string(1'234'567, 'x'));
    WriteBytes(Data(L"held.jpg"), "x");
    WriteBytes(Data(L"Kontakt.DBF"), "x");
    testsupport::MakeFolders(Data(L"empty"));
    WriteBytes(Data(L"BACKUP\\sub\\a.dat"), "x");
    // The open file cannot be deleted, which gives the clean its "Kunde inte raderas" line and
    // exit code 1. It is held through both cases; the preview deletes nothing and still ends with
    // 0.
    testsupport::HeldOpenFile held(Data(L"held.jpg"));
    ASSERT_TRUE(held.Holding());
    // The column is the longest outcome of the mode plus two spaces. In a preview that is "Lämnas
    // kvar", 11 + 2 = 13, also when no such line is shown; after a clean it is "Kunde inte
    // raderas", 18 + 2 = 20. A new, longer outcome text moves these numbers. The preview must be
    // the first row, since the clean removes the files it lists.
    struct Case {
        std::vector<std::wstring> arguments;
        int exitCode;
        size_t pathColumn;  // where every entry's path begins
        std::set<std::wstring> outcomes;
    } cases[] = {
        {{L"--keep"}, 0, 13, {L"Raderas", L"Behålls"}},
        // After a clean every outcome is in the past tense.
        {{L"--keep", L"--clean", L"--yes"},
         1,
         20,
         {L"Raderades", L"Behölls", L"Kunde inte raderas"}},
    };
    for (const Case& c : cases) {
        const Result result = RunConsole(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        ExpectContains(result.out,
                       {"  big.jpg (1,2 MB): ", "  empty\\ (0 byte): undermapp utan filer\n",
                        "  BACKUP\\sub\\ (1 byte): undermapp med 1 fil\n"});
        // The heading, an empty line, the entries, an empty line, the totals.
        const std::vector<std::wstring> lines = Lines(result.out);
        const auto firstGap = std::find(lines.begin(), lines.end(), L"");
        const auto secondGap = std::find(firstGap + 1, lines.end(), L"");
        ASSERT_NE(secondGap, lines.end()) << result.out;
        std::set<std::wstring> outcomes;
        for (auto line = firstGap + 1; line != secondGap; ++line) {
            // A path begins at the column if the two places before it are blank and the place
            // itself is not. An outcome that is too long, or padding one space short or over,
            // breaks one of the two.
            const size_t column = c.pathColumn;
            ASSERT_GT(line->size(), column) << Utf8(*line);
            EXPECT_EQ(line->substr(column - 2, 2), L"  ") << Utf8(*line);
            EXPECT_NE((*line)[column], L' ') << Utf8(*line);
            // Cuts the padding from the outcome: in "Raderas" followed by six spaces the last
            // character that is no space is at 6, so the first 7 are taken. The collected set must
            // equal the expected one, which also shows that no outcome of the other tense slipped
            // in.
            outcomes.insert(line->substr(0, line->find_last_not_of(L' ', column - 1) + 1));
        }
        EXPECT_EQ(outcomes, c.outcomes);
        // Collects where the value begins on each line of totals; a set of size 1 means that they
        // all begin in the same column. "Att radera: 6" has its colon at 10 and one space,
        // "Behålls:    6" its colon at 7 and four, and both values begin at 12.
        std::set<size_t> valueColumns;
        // The totals end at the next empty line (a clean then says where its log is).
        const auto totalsEnd = std::find(secondGap + 1, lines.end(), L"");
        for (auto line = secondGap + 1; line != totalsEnd; ++line) {
            valueColumns.insert(line->find_first_not_of(L' ', line->find(L':') + 1));
        }
        EXPECT_EQ(valueColumns.size(), 1u) << result.out;
    }
}

TEST_F(ConsoleTest, ASubfolderThatStayedNamesTheEntryThatStoppedIt) {
    // The removal goes in listing order: 0.dat goes, held.dat stops it.
    for (const wchar_t* name :
         {L"old\\a\\0.dat", L"old\\a\\held.dat", L"old\\b\\c.dat", L"BACKUP\\sub\\held.dat"}) {
        WriteBytes(Data(name), "x");
    }
    // Two folders are stopped, one in each walk, to show that the blocking file is named by its
    // path from the data folder in both: the one under BACKUP begins with "BACKUP\".
    testsupport::HeldOpenFile held(Data(L"old\\a\\held.dat"));
    testsupport::HeldOpenFile heldInBackup(Data(L"BACKUP\\sub\\held.dat"));
    ASSERT_TRUE(held.Holding() && heldInBackup.Holding());
    const Result result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out,
                   {"Kunde inte raderas  old\\ (3 byte): undermapp med 3 filer; stoppades av "
                    "old\\a\\held.dat: används av ett annat program (fel 32)\n",
                    "Kunde inte raderas  BACKUP\\sub\\ (1 byte): undermapp med 1 fil; stoppades av "
                    "BACKUP\\sub\\held.dat: används av ett annat program (fel 32)\n",
                    "\nKunde inte raderas: 2 mappar\n"});
    EXPECT_FALSE(testsupport::Exists(Data(L"old\\a\\0.dat")));

    // A second clean of the same tree, with both files still held. 0.dat is gone by now, yet the
    // same entries stop the removal, so blockedBy can be compared exactly. notDeleted is 2 because
    // a folder counts as one entry, however many files are in it.
    const json document = json::parse(RunConsole({L"--clean", L"--yes", L"--json"}).out);
    std::map<std::string, json> blockedBy;
    for (const json& entry : document["entries"]) blockedBy[entry["path"]] = entry["blockedBy"];
    EXPECT_EQ(blockedBy, (std::map<std::string, json>{{"old\\", "old\\a\\held.dat"},
                                                      {"BACKUP\\sub\\", "BACKUP\\sub\\held.dat"}}));
    EXPECT_EQ(document["notDeleted"], 2);
    EXPECT_EQ(document["exitStatus"], 1);
}

TEST_F(ConsoleTest, AFileWhoseSizeCannotBeReadIsShownAndCountsAsNotDeleted) {
    WriteBytes(Data(L"odd.jpg"), "x");
    WriteBytes(Data(L"photo.jpg"), "x");
    // The hook is asked before an operation: an error code makes it fail with that error, and 0
    // lets it go on. The name is matched by its ending, "\odd.jpg", so photo.jpg is measured as
    // usual. The return type is written out because the two branches are not DWORD by themselves.
    testsupport::ScopedFaultHook hook([](platform::Operation op, std::wstring_view name) -> DWORD {
        const std::wstring_view odd = L"\\odd.jpg";
        const bool isOdd =
            name.size() >= odd.size() && name.substr(name.size() - odd.size()) == odd;
        return op == platform::Operation::SizeByName && isOdd ? ERROR_ACCESS_DENIED : 0;
    });
    // The runs go through RunInProcess because the hook is set in this process. Even the preview
    // ends with 1, since a file that could not be judged is a failure. The label "Lämnas kvar:" is
    // the longest here, which is why "Att radera:" is followed by two spaces and not by one.
    Result result = RunInProcess({});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out, {"Lämnas kvar  odd.jpg: storleken kunde inte läsas, åtkomst nekad "
                                "(fel 5)\n",
                                "\nAtt radera:  1 fil\nSammanlagt:  1 byte\nLämnas kvar: 1 fil\n"});
    const json document = json::parse(RunInProcess({L"--json"}).out);
    EXPECT_EQ(document["failures"], 1);
    EXPECT_EQ(document["leftAlone"], 1);
    ASSERT_EQ(document["entries"].size(), 2u);  // photo.jpg, and odd.jpg without --keep
    EXPECT_EQ(document["entries"][0]["action"], "leave");
    EXPECT_EQ(document["entries"][0]["rule"], "size-lookup-failed");

    // The clean must leave odd.jpg where it is, as its size and so the rule for it are unknown,
    // and still delete photo.jpg: one unreadable file does not stop the rest.
    result = RunInProcess({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out, {"Lämnades kvar       odd.jpg: storleken kunde inte läsas, åtkomst "
                                "nekad (fel 5)\n",
                                "\nLämnades kvar:   1 fil\n"});
    EXPECT_TRUE(testsupport::Exists(Data(L"odd.jpg")));
    EXPECT_FALSE(testsupport::Exists(Data(L"photo.jpg")));
}

TEST_F(ConsoleTest, ABackupThatIsNoFolderIsToldAndIsNoFailure) {
    // make lays out what is found under the name BACKUP in the case's data folder: nothing, a file
    // or a link to the outside folder. The lambdas capture nothing, which lets them convert to the
    // plain function pointer, so what they need comes as arguments.
    struct Case {
        const wchar_t* folder;
        void (*make)(const std::wstring& data, const std::wstring& outside);
        const char* status;
        const char* text;
    };
    const Case cases[] = {
        {L"missing", [](const std::wstring&, const std::wstring&) {}, "missing",
         "Mappen BACKUP finns inte; där finns inget att rensa.\n"},
        {L"file",
         [](const std::wstring& data, const std::wstring&) { WriteBytes(data + L"\\BACKUP", "x"); },
         "not-a-folder", "BACKUP är en fil och ingen mapp; där finns inget att rensa.\n"},
        {L"link",
         [](const std::wstring& data, const std::wstring& outside) {
             // An ASSERT inside a lambda returns from the lambda alone. The test goes on after a
             // link that could not be made, with the failure recorded.
             ASSERT_TRUE(testsupport::MakeFolderLink(outside, data + L"\\BACKUP"));
         },
         "folder-link",
         "BACKUP är en länk till en mapp någon annanstans; den gås inte igenom, så ingenting "
         "där rensas.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        // Each case has its own data folder and its own outside folder, so what the clean does in
        // one case cannot change what the next one finds.
        const std::wstring data = root_ / c.folder;
        const std::wstring outside = root_ / (std::wstring(c.folder) + L"-outside");
        WriteBytes(data + L"\\ORVW.AVS", testsupport::RegisterImage({{"0123-4567", "9999999"}}));
        // A .jpg is a file the rules would delete if a walk reached it. Were the link followed,
        // the clean would remove it, so the check at the end of the loop shows that the walk
        // stayed out.
        WriteBytes(outside + L"\\canary.jpg", "alive");
        c.make(data, outside);
        const json document = json::parse(RunConsole({L"--data-folder", data, L"--json"}).out);
        EXPECT_EQ(document["walks"][1]["status"], c.status);
        EXPECT_EQ(document["failures"], 0);
        // The same status in a preview and in a clean (last: a clean deletes
        // a file named BACKUP): nothing there failed.
        for (const Result& result : {RunConsole({L"--data-folder", data}),
                                     RunConsole({L"--data-folder", data, L"--clean", L"--yes"})}) {
            // Both runs are over before the first of these checks: the braced list is filled from
            // left to right, the preview first and then the clean, and the loop begins after that.
            EXPECT_EQ(result.exitCode, 0) << result.out;
            ExpectContains(result.out, {c.text});
            EXPECT_EQ(result.out.find("Kunde inte läsas"), std::string::npos) << result.out;
        }
        EXPECT_EQ(testsupport::ReadAllBytes(outside + L"\\canary.jpg"), "alive");
    }
}

TEST_F(ConsoleTest, AWalkThatCannotBeginIsToldAndIsAFailure) {
    WriteBytes(Data(L"BACKUP\\stale.jpg"), "x");
    struct Case {
        platform::Operation op;
        const char* status;
        const char* text;
    };
    // The two rows are the two steps by which the walk enters BACKUP: making it the current
    // folder, then reading back its path. A failure in the first gives "not-entered"; in the
    // second the folder was entered but its path is unknown, and it is not walked either.
    const Case cases[] = {
        {platform::Operation::SetCurrentFolder, "not-entered",
         "BACKUP kunde inte öppnas: åtkomst nekad (fel 5).\n"},
        {platform::Operation::ReadCurrentFolder, "folder-unreadable",
         "öppnades, men dess sökväg kunde inte läsas: åtkomst nekad (fel 5). Ingenting i den "
         "gicks igenom.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Only BACKUP's walk: the data folder's is walked as always.
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
            // Read directly: the platform's own read would call this hook again.
            wchar_t current[MAX_PATH] = {};
            GetCurrentDirectoryW(MAX_PATH, current);
            // How BACKUP is recognised depends on the operation. When the current folder is being
            // set, name is the folder to enter. When it is being read, the folder has already been
            // entered, so the process's own current folder tells which walk this is.
            const bool inBackup = op == platform::Operation::ReadCurrentFolder
                                      ? std::wstring_view(current).ends_with(L"\\BACKUP")
                                      : name.ends_with(L"\\BACKUP");
            // The cast gives both branches the type DWORD, from which the lambda's return type
            // follows. ERROR_ACCESS_DENIED is the 5 in "fel 5".
            return op == c.op && inBackup ? static_cast<DWORD>(ERROR_ACCESS_DENIED) : 0;
        });
        const Result result = RunInProcess({});
        EXPECT_EQ(result.exitCode, 1);
        ExpectContains(result.out, {c.text, "\nKunde inte läsas: 1 mapp\n"});
        // The hook lives to the end of this pass, so the second run meets the same failure and the
        // next case starts with its own hook alone. The data folder's walk is still "walked": a
        // failure in BACKUP does not change the status of the other walk.
        const json document = json::parse(RunInProcess({L"--json"}).out);
        EXPECT_EQ(document["walks"][0]["status"], "walked");
        EXPECT_EQ(document["walks"][1]["status"], c.status);
        EXPECT_EQ(document["foldersNotRead"], 1);
    }
    EXPECT_TRUE(testsupport::Exists(Data(L"BACKUP\\stale.jpg")));
}

TEST_F(ConsoleTest, ANameNoWindowsPathCanExpressIsShownAndCountsAsNotDeleted) {
    // Made from the Unix side: Windows would refuse the name.
    ASSERT_TRUE(testsupport::WriteFileUnix(data_, L"q?.txt", "junk"));
    WriteBytes(Data(L"photo.jpg"), "x");
    // The reason is the same in a preview and after a clean. The outcome before it differs, and
    // with it the padding, to column 13 and to column 20.
    const char* reason =
        "q?.txt: namnet har tecken som Windows inte tillåter i ett namn, så ingen sökväg pekar "
        "ut just den\n";
    Result result = RunConsole({});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out, {(std::string("Lämnas kvar  ") + reason).c_str(),
                                "\nAtt radera:  1 fil\nSammanlagt:  1 byte\nLämnas kvar: 1 fil\n"});
    const json document = json::parse(RunConsole({L"--json"}).out);
    // Paths gathers the paths of the entries whose given key has the given value. Asked by rule
    // and by action it must give the same single name, so nothing else was left alone.
    EXPECT_EQ(Paths(document, "rule", "unexpressible-name"), std::set<std::string>{"q?.txt"});
    EXPECT_EQ(Paths(document, "action", "leave"), std::set<std::string>{"q?.txt"});
    EXPECT_EQ(document["failures"], 1);

    result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out, {(std::string("Lämnades kvar       ") + reason).c_str(),
                                "\nLämnades kvar:   1 fil\n"});
    // After the clean the register and the odd name remain and photo.jpg is gone: an entry that
    // cannot be reached does not keep the others from being deleted.
    EXPECT_EQ(TreeListing(data_), (std::vector<std::wstring>{L"ORVW.AVS", L"q?.txt"}));
}

// A name from a share may hold control characters: the text report and the
// log show each as "?", as --logs does, so no line can move the cursor or
// hide what it names.
TEST_F(ConsoleTest, ControlCharactersInANameShowAsQuestionMarks) {
    // Made from the Unix side: Windows would refuse the name.
    ASSERT_TRUE(testsupport::WriteFileUnix(data_,
                                           L"a\x01"
                                           L"b\x1b[2K.jpg",
                                           "junk"));
    // The name is "a", 0x01, "b", 0x1B, "[2K.jpg"; with each control character as "?" it reads
    // "a?b?[2K.jpg". The escape character followed by "[2K" tells a terminal to erase the line.
    // The literal above is cut after \x01 because "b" is a hex digit and would have become part of
    // the escape.
    const Result result = RunConsole({L"--clean", L"--yes"});
    ExpectContains(result.out, {"a?b?[2K.jpg"});
    EXPECT_EQ(result.out.find('\x01'), std::string::npos);
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
    const std::wstring folder = root_ / L"Local\\ORVClean\\Loggar";
    const std::vector<std::wstring> logs = TreeListing(folder);
    // ASSERT, because front() on an empty list is undefined. It also shows that the clean wrote a
    // single log.
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = testsupport::ReadAllBytes(folder + L"\\" + logs.front());
    ExpectContains(log, {"a?b?[2K.jpg"});
    EXPECT_EQ(log.find('\x01'), std::string::npos);
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
}

TEST_F(ConsoleTest, TheRegisterThatWasReadIsKeptUnderAnyCase) {
    // Windows finds "ORVW.AVS" under any case, and so do the rules; the
    // report says that only the case kept it.
    ASSERT_TRUE(DeleteFileW(Data(L"ORVW.AVS").c_str()));
    // The file under its usual name was deleted first: Windows keeps the old spelling when an
    // existing file is opened for writing under another case, so writing over it would have left
    // "ORVW.AVS" in the folder.
    WriteBytes(Data(L"orvw.avs"), testsupport::RegisterImage({{"0123-4567", "9999999"}}));
    const json document = json::parse(RunConsole({L"--json", L"--keep"}).out);
    EXPECT_EQ(Paths(document, "rule", "kept-name"), std::set<std::string>{"orvw.avs"});
    // The mark must be true for the register and false for any other entry listed, so it cannot be
    // a constant.
    for (const json& entry : document["entries"]) {
        EXPECT_EQ(entry["keptOnlyIgnoringCase"], entry["path"] == "orvw.avs") << entry["path"];
    }
    EXPECT_EQ(Paths(document, "action", "keep"), std::set<std::string>{"orvw.avs"});
    const Result result = RunConsole({L"--keep", L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 0);
    ExpectContains(result.out, {"orvw.avs (",
                                "): Orvantas kontoregister (samma namn för Windows, "
                                "som inte skiljer på stora och små bokstäver)\n"});
    EXPECT_EQ(TreeListing(data_), std::vector<std::wstring>{L"orvw.avs"});
}

TEST_F(ConsoleTest, ASubfolderNotMeasuredToItsEndSaysItsCountsAreIncomplete) {
    WriteBytes(Data(L"broken\\a.dat"), "12345");
    WriteBytes(Data(L"whole\\a.dat"), "12345");
    testsupport::ScopedFaultHook hook([](platform::Operation op, std::wstring_view pattern) {
        return op == platform::Operation::FindNext && pattern.ends_with(L"\\broken\\*")
                   ? static_cast<DWORD>(ERROR_NETNAME_DELETED)
                   : 0;
    });
    const Result result = RunInProcess({});
    ExpectContains(result.out, {"Raderas      broken\\: undermapp (antalet filer är ofullständigt: "
                                "en mapp i den kunde inte läsas färdigt)\n",
                                "Raderas      whole\\ (5 byte): undermapp med 1 fil\n"});
    // Another run under the same hook. In the text nothing is counted for broken\, so no size or
    // number is given; where some files were counted before the failure, the reason says "minst",
    // as in the JsonDocument test.
    const json document = json::parse(RunInProcess({L"--json"}).out);
    for (const json& entry : document["entries"]) {
        EXPECT_EQ(entry["countsIncomplete"], entry["path"] == "broken\\") << entry["path"];
    }
}

// One count, written the same way wherever a person reads it: in the
// console's totals, in the texts beside the JSON's numbers and in the log,
// grouped with a no-break space and with the noun in the right number. The
// window's summary keeps its plain digits.
TEST(CountsTable, TheSameInTheConsoleTheJsonAndTheLog) {
    struct Case {
        int count;
        std::wstring plain, grouped, files, folders;
    } cases[] = {
        {0, L"0", L"0", L"0 filer", L"0 mappar"},
        {1, L"1", L"1", L"1 fil", L"1 mapp"},
        {2, L"2", L"2", L"2 filer", L"2 mappar"},
        {1000, L"1000", L"1_000", L"1_000 filer", L"1_000 mappar"},
        {30020, L"30020", L"30_020", L"30_020 filer", L"30_020 mappar"},
    };
    // The table writes the no-break space as "_", since U+00A0 looks like an ordinary space in the
    // source. Here it is put in: "1_000" becomes 1, U+00A0, 000. Grouping starts at four digits.
    auto nbsp = [](std::wstring text) {
        std::replace(text.begin(), text.end(), L'_', L'\u00a0');
        return text;
    };
    // c is a copy, as its texts are changed below. The plain column is left as it is.
    for (Case c : cases) {
        c.grouped = nbsp(c.grouped);
        c.files = nbsp(c.files);
        c.folders = nbsp(c.folders);
        // count files deleted, count folders deleted holding one file each,
        // count files that could not be deleted: one stream for all three.
        console::Options options;
        options.clean = true;
        cleaning::Tally tally;
        console::JsonReport jsonReport(options);
        records::RunLog log(L"ORVCleanC", L"C:\\Data\\", {2024, 5, 7, 9, 3, 2});
        // One call on all reaches the tally, the JSON report and the log, so the three count the
        // same entries and a difference between them lies in how they write the number.
        console::Observers all{&tally, &jsonReport, &log};
        cleaning::RunCounts counts;
        // One EntryReport is reused for three calls, so the order of the lines matters: both file
        // reports must go out before isFolder is set, and the outcome is set anew before each.
        // With a count of 2 the observers get 2 files deleted, 2 files failed and 2 folders
        // deleted with 1 file in each.
        for (int i = 0; i < c.count; ++i) {
            cleaning::EntryReport entry;
            entry.remove = true;
            entry.name = L"f" + std::to_wstring(i) + L".jpg";
            entry.outcome = cleaning::Outcome::Deleted;
            all.OnEntry(entry);
            entry.outcome = cleaning::Outcome::Failed;
            all.OnEntry(entry);
            entry.isFolder = true;
            entry.reason = cleaning::Reason::WholeFolder;
            entry.filesInside = 1;
            entry.outcome = cleaning::Outcome::Deleted;
            all.OnEntry(entry);
        }
        // The window's summary is made from RunCounts, which is not one of the observers, so its
        // figures are filled in by hand to match the stream.
        counts.FilesDeleted = counts.FoldersDeleted = counts.EntriesLeft = c.count;

        const std::wstring console = console::TotalsText(tally.Totals(), cleaning::RunMode::Delete,
                                                         records::Removal::Delete);
        const std::vector<std::wstring> consoleLines = Lines(Utf8(console));
        // The value of the last line with the label: in the log, the totals
        // come after the entries' lines.
        auto value = [](const std::vector<std::wstring>& lines, const std::wstring& label) {
            // Searches from the last line backwards for one that begins with the label and a
            // colon, and returns what follows the padding. For "Raderade filer" the search for the
            // value starts at 15, just after the colon at 14. When no line has the label the
            // result is "(no line)".
            for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
                const std::wstring& line = *it;
                if (line.starts_with(label + L":")) {
                    const size_t start = line.find_first_not_of(L' ', label.size() + 1);
                    return start == std::wstring::npos ? std::wstring() : line.substr(start);
                }
            }
            return std::wstring(L"(no line)");
        };
        // Each deleted folder holds one file, so the files inside them are as many as the count
        // and c.files can be used again. At 0 the parenthesis is left out, and the line of
        // failures is not written at all.
        const std::wstring held = c.count == 0 ? L"" : L" (som innehöll " + c.files + L")";
        const std::wstring failed = c.count == 0 ? L"(no line)" : c.files;
        EXPECT_EQ(value(consoleLines, L"Raderade filer"), c.grouped) << c.count;
        EXPECT_EQ(value(consoleLines, L"Raderade mappar"), c.grouped + held) << c.count;
        EXPECT_EQ(value(consoleLines, L"Kunde inte raderas"), failed) << c.count;

        // Write hands out the document in pieces and keeps no whole text for the caller, so the
        // pieces are joined here before parsing.
        std::string written;
        jsonReport.Write(L"C:\\Data\\", tally.Totals(),
                         [&written](std::string_view piece) { written += piece; });
        const json document = json::parse(written);
        EXPECT_EQ(document["filesDeletedText"], Utf8(c.files)) << c.count;
        EXPECT_EQ(document["foldersDeletedText"], Utf8(c.folders)) << c.count;
        // Zero is written in two ways in the same document: the deleted files and folders have
        // their own keys and say "0 filer" and "0 mappar", while the text that joins files and
        // folders says "ingenting".
        EXPECT_EQ(document["notDeletedText"], Utf8(c.count == 0 ? L"ingenting" : c.files));
        EXPECT_EQ(document["filesDeleted"], c.count);

        const std::vector<std::wstring> logLines = log.Lines();
        EXPECT_EQ(value(logLines, L"Raderade filer"), c.grouped) << c.count;
        EXPECT_EQ(value(logLines, L"Raderade mappar"), c.grouped + held) << c.count;
        EXPECT_EQ(value(logLines, L"Kunde inte raderas"), failed) << c.count;
        // The log's result line uses the count three times: for 2 it is "2 filer och 2 mappar
        // raderade, 2 kvar", for 0 "ingenting raderades, 0 kvar".
        EXPECT_EQ(value(logLines, L"Resultat"),
                  (c.count == 0 ? std::wstring(L"ingenting raderades")
                                : c.files + L" och " + c.folders + L" raderade") +
                      L", " + c.grouped + L" kvar")
            << c.count;

        const std::wstring summary = records::SummaryText(counts);
        // The line end after the number is part of the search, so that "1" is not found at the
        // start of a longer number. A grouped "1 000" would not match the plain "1000".
        EXPECT_NE(summary.find(L"Antalet raderade filer: " + c.plain + L"\n"), std::wstring::npos)
            << c.count;
        EXPECT_TRUE(summary.find(L"Antalet raderade mappar: " + c.plain) != std::wstring::npos)
            << c.count;
    }
}

// The document as a whole, exactly: written in pieces as it goes out, it
// must read byte for byte as the one tree of values it was once built as
// (nlohmann's layout with an indent of two), escapes and empty lists included.
TEST(JsonDocument, IsWrittenByteForByte) {
    // expected is a raw string, so its backslashes are those of the document: "C:\\Data" there is
    // C:\Data escaped once, by JSON. It ends with a line end after the last brace, which Write
    // must produce too.
    struct Case {
        const char* name;
        bool withEntries;
        const char* expected;
    };
    const Case cases[] = {
        {"no entries", false, R"j({
  "formatVersion": 1,
  "dataFolder": "C:\\Da\"ta\\",
  "mode": "clean",
  "cancelled": false,
  "exitStatus": 0,
  "walks": [
    {
      "walk": "data",
      "folder": "C:\\Da\"ta\\",
      "entered": true,
      "status": "walked",
      "error": 0,
      "listingError": 0
    },
    {
      "walk": "backup",
      "folder": "C:\\Data\\BACKUP\\",
      "entered": true,
      "status": "walked",
      "error": 0,
      "listingError": 0
    }
  ],
  "entries": [],
  "totals": {
    "files": 0,
    "folders": 0,
    "filesInFolders": 0,
    "bytes": 0,
    "text": "ingenting",
    "bytesText": "0 byte"
  },
  "kept": {
    "files": 0,
    "folders": 0,
    "bytes": 0,
    "text": "ingenting",
    "bytesText": "0 byte"
  },
  "filesDeleted": 0,
  "filesDeletedText": "0 filer",
  "foldersDeleted": 0,
  "foldersDeletedText": "0 mappar",
  "bytesDeleted": 0,
  "notDeleted": 0,
  "notDeletedText": "ingenting",
  "leftAlone": 0,
  "leftAloneText": "ingenting",
  "foldersNotRead": 0,
  "failures": 0,
  "log": null,
  "setAsideFolder": null
}
)j"},
        {"every kind of entry", true, R"j({
  "formatVersion": 1,
  "dataFolder": "C:\\Da\"ta\\",
  "mode": "clean",
  "cancelled": false,
  "exitStatus": 0,
  "walks": [
    {
      "walk": "data",
      "folder": "C:\\Da\"ta\\",
      "entered": true,
      "status": "walked",
      "error": 0,
      "listingError": 0
    },
    {
      "walk": "backup",
      "folder": "C:\\Data\\BACKUP\\",
      "entered": true,
      "status": "walked",
      "error": 0,
      "listingError": 38
    }
  ],
  "entries": [
    {
      "walk": "data",
      "path": "photo.jpg",
      "name": "photo.jpg",
      "type": "file",
      "action": "delete",
      "rule": "unmanaged-extension",
      "reason": "filändelsen används inte av Orvanta 8",
      "keptOnlyIgnoringCase": false,
      "bytes": 5,
      "filesInside": 0,
      "countsIncomplete": false,
      "outcome": "deleted",
      "error": 0,
      "blockedBy": null
    },
    {
      "walk": "data",
      "path": "å \"q\" \\ \u0001 😀.jpg",
      "name": "å \"q\" \\ \u0001 😀.jpg",
      "type": "file",
      "action": "delete",
      "rule": "unmanaged-extension",
      "reason": "filändelsen används inte av Orvanta 8",
      "keptOnlyIgnoringCase": false,
      "bytes": 5,
      "filesInside": 0,
      "countsIncomplete": false,
      "outcome": "failed",
      "error": 32,
      "blockedBy": null
    },
    {
      "walk": "data",
      "path": "MWN.POS",
      "name": "MWN.POS",
      "type": "file",
      "action": "delete",
      "rule": "deleted-name",
      "reason": "MWN.POS används inte av Orvanta 8",
      "keptOnlyIgnoringCase": false,
      "bytes": 5,
      "filesInside": 0,
      "countsIncomplete": false,
      "outcome": "moved",
      "error": 0,
      "blockedBy": null
    },
    {
      "walk": "data",
      "path": "c0000001.dbf",
      "name": "c0000001.dbf",
      "type": "file",
      "action": "keep",
      "rule": "account-in-register",
      "reason": "kontot finns i kontoregistret (samma namn för Windows, som inte skiljer på stora och små bokstäver)",
      "keptOnlyIgnoringCase": true,
      "bytes": 1234567890123,
      "filesInside": 0,
      "countsIncomplete": false,
      "outcome": null,
      "error": 0,
      "blockedBy": null
    },
    {
      "walk": "data",
      "path": "held.dat",
      "name": "held.dat",
      "type": "file",
      "action": "leave",
      "rule": "size-lookup-failed",
      "reason": "storleken kunde inte läsas, åtkomst nekad (fel 5)",
      "keptOnlyIgnoringCase": false,
      "bytes": 0,
      "filesInside": 0,
      "countsIncomplete": false,
      "outcome": null,
      "error": 5,
      "blockedBy": null
    },
    {
      "walk": "backup",
      "path": "BACKUP\\sub\\",
      "name": "sub",
      "type": "folder",
      "action": "delete",
      "rule": "subfolder",
      "reason": "undermapp med minst 3 filer (antalet filer är ofullständigt: en mapp i den kunde inte läsas färdigt)",
      "keptOnlyIgnoringCase": false,
      "bytes": 10,
      "filesInside": 3,
      "countsIncomplete": true,
      "outcome": "failed",
      "error": 145,
      "blockedBy": "BACKUP\\sub\\a\\held.dat"
    },
    {
      "walk": "backup",
      "path": "BACKUP\\gone.jpg",
      "name": "gone.jpg",
      "type": "file",
      "action": "delete",
      "rule": "unmanaged-extension",
      "reason": "filändelsen används inte av Orvanta 8",
      "keptOnlyIgnoringCase": false,
      "bytes": 5,
      "filesInside": 0,
      "countsIncomplete": false,
      "outcome": "gone",
      "error": 0,
      "blockedBy": null
    }
  ],
  "totals": {
    "files": 4,
    "folders": 1,
    "filesInFolders": 3,
    "bytes": 30,
    "text": "4 filer och 1 mapp (som innehåller 3 filer)",
    "bytesText": "30 byte"
  },
  "kept": {
    "files": 1,
    "folders": 0,
    "bytes": 1234567890123,
    "text": "1 fil",
    "bytesText": "1,2 TB"
  },
  "filesDeleted": 2,
  "filesDeletedText": "2 filer",
  "foldersDeleted": 0,
  "foldersDeletedText": "0 mappar",
  "bytesDeleted": 5,
  "notDeleted": 2,
  "notDeletedText": "1 fil och 1 mapp",
  "leftAlone": 1,
  "leftAloneText": "1 fil",
  "foldersNotRead": 1,
  "failures": 4,
  "log": "C:\\Logs\\Rensning.log",
  "setAsideFolder": null
}
)j"},
    };
    for (const Case& c : cases) {
        console::Options options;
        options.clean = true;
        options.keep = true;
        cleaning::Tally tally;
        console::JsonReport report(options);
        console::Observers all{&tally, &report};
        // The walk's folder is given without a closing backslash and the document shows it with
        // one. The quotation mark in the path cannot occur in a Windows name; it is there to be
        // escaped.
        all.OnWalkStatus(cleaning::Walk::DataFolder, L"C:\\Da\"ta", cleaning::WalkStatus::Walked,
                         0);
        // This report is the pattern for the other files to be deleted: they are copies with a few
        // fields changed, so a change here shows in the entries for the odd name, MWN.POS and
        // gone.jpg as well.
        cleaning::EntryReport file;
        file.name = L"photo.jpg";
        file.remove = true;
        file.rule = cleaning::Rule::UnmanagedExtension;
        file.bytes = 5;
        file.outcome = cleaning::Outcome::Deleted;
        if (c.withEntries) {
            all.OnEntry(file);
            cleaning::EntryReport odd = file;
            // Tests what JSON must escape and what it may leave: the quotation marks, the
            // backslash and 0x01 are escaped, while "å" and the emoji go out as UTF-8. In a wide
            // string on Windows the emoji is two units, which must be joined into one character of
            // four bytes.
            odd.name = L"å \"q\" \\ \x01 \U0001F600.jpg";
            odd.outcome = cleaning::Outcome::Failed;
            odd.error = 32;
            all.OnEntry(odd);
            cleaning::EntryReport moved = file;
            moved.name = L"MWN.POS";
            moved.rule = cleaning::Rule::DeletedName;
            moved.outcome = cleaning::Outcome::Disposed;
            // For an entry disposed of in another way than by deletion, the word in disposedAs is
            // what the document gives as its outcome.
            moved.disposedAs = "moved";
            all.OnEntry(moved);
            // Starts from a new report and not from file, so remove stays unset: the action
            // becomes "keep" and the outcome null.
            cleaning::EntryReport kept;
            kept.name = L"c0000001.dbf";
            kept.rule = cleaning::Rule::AccountInRegister;
            kept.keptOnlyIgnoringCase = true;
            // Too large for 32 bits, so it shows that the size is carried whole. It also fixes the
            // unit: divided by 10^12 it is 1.23 and is written "1,2 TB", while division by 2^40
            // would give 1.12 and "1,1 TB".
            kept.bytes = 1234567890123;
            all.OnEntry(kept);
            cleaning::EntryReport unread;
            unread.name = L"held.dat";
            // The reason alone makes this entry "leave" and not "keep", though remove is unset in
            // both. It is counted in leftAlone and not in kept, which stays at 1 file.
            unread.reason = cleaning::Reason::SizeLookupFailed;
            unread.error = 5;
            all.OnEntry(unread);
        }
        all.OnWalkStatus(cleaning::Walk::Backup, L"C:\\Data\\BACKUP", cleaning::WalkStatus::Walked,
                         0);
        if (c.withEntries) {
            cleaning::EntryReport sub;
            sub.walk = cleaning::Walk::Backup;
            sub.name = L"sub";
            sub.isFolder = true;
            sub.remove = true;
            sub.reason = cleaning::Reason::WholeFolder;
            sub.bytes = 10;
            sub.filesInside = 3;
            sub.countsIncomplete = true;
            sub.outcome = cleaning::Outcome::Failed;
            sub.error = 145;
            // Given relative to the subfolder. The document puts the folder's own path before it:
            // "a\held.dat" in sub under BACKUP becomes "BACKUP\sub\a\held.dat".
            sub.stoppedAt = L"a\\held.dat";
            all.OnEntry(sub);
            cleaning::EntryReport gone = file;
            gone.walk = cleaning::Walk::Backup;
            gone.name = L"gone.jpg";
            gone.outcome = cleaning::Outcome::Gone;
            all.OnEntry(gone);
            // Reported after BACKUP's entries, yet it appears as listingError in walks, which
            // stands before entries in the document. The report must therefore hold the walks back
            // until Write. It also counts as the one folder not read: failures is 2 not deleted +
            // 1 left alone + 1 not read = 4.
            all.OnListingFailed(cleaning::Walk::Backup, 38);
        }
        // Must come before Write, which puts the log's path in the document's last lines.
        report.Trail(c.withEntries ? L"C:\\Logs\\Rensning.log" : L"", L"");
        std::string written;
        report.Write(L"C:\\Da\"ta\\", tally.Totals(),
                     [&](std::string_view piece) { written += piece; });
        EXPECT_EQ(written, c.expected) << c.name;
    }
}

}  // namespace
