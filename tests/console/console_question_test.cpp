// The question before a clean or a restore, through the real ORVCleanC.exe:
// where the answer comes from, what is shown before it, and --summary. Under
// CTest no Wine process has a console window: ORVCleanC.exe started with
// CREATE_NO_WINDOW has a console nobody sees (as under a service or a
// scheduled task), and one started detached has none. These runs show the
// routes without a console window; question_route_test.cpp shows the rest
// on a table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "tests/support/fixtures.h"
#include "tests/support/orvanta_installation.h"

namespace {

using nlohmann::json;
using testsupport::TempFolder;
using testsupport::Utf8;
using testsupport::WriteBytes;

// What standard input is given.
enum class Input {
    Nul,            // "< NUL"
    None,           // no handle at all, and no console (started detached)
    HiddenConsole,  // no handle, so the console's own, which has no window
    Pipe,           // "echo ja | ORVCleanC"
    File,           // "< svar.txt"
};

struct RunResult {
    int exitCode = -1;
    std::string out;  // UTF-8 without the mark, its CR LF read as LF
    std::string err;
};

std::string AsRead(std::string bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    std::string text;
    for (char c : bytes) {
        if (c != '\r') text += c;
    }
    return text;
}

// Runs ORVCleanC.exe with each argument in quotes, the answer given on
// standard input as input says, standard output and error in two files or,
// with oneFile, both in one ("> rapport.txt 2>&1").
RunResult RunOrvCleanC(const std::vector<std::wstring>& arguments, Input input,
                       const std::string& answer = "", bool oneFile = false) {
    TempFolder io;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    auto open = [&](const std::wstring& path, DWORD access, DWORD disposition) {
        return platform::UniqueFile(CreateFileW(path.c_str(), access,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    platform::UniqueFile inFile;
    platform::UniqueKernelHandle inPipe;
    HANDLE in = nullptr;
    switch (input) {
        case Input::Nul:
            inFile = open(L"NUL", GENERIC_READ, OPEN_EXISTING);
            in = inFile.Get();
            break;
        case Input::File:
            WriteBytes(io / L"svar.txt", answer);
            inFile = open(io / L"svar.txt", GENERIC_READ, OPEN_EXISTING);
            in = inFile.Get();
            break;
        case Input::Pipe: {
            HANDLE read = nullptr;
            HANDLE write = nullptr;
            EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
            DWORD written = 0;
            WriteFile(write, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
            CloseHandle(write);  // the end of the answer
            inPipe = platform::UniqueKernelHandle(read);
            in = read;
            break;
        }
        case Input::None:
        case Input::HiddenConsole:
            break;
    }
    platform::UniqueFile out = open(io / L"out.txt", GENERIC_WRITE, CREATE_ALWAYS);
    platform::UniqueFile err = open(io / L"err.txt", GENERIC_WRITE, CREATE_ALWAYS);
    std::wstring commandLine = L"\"" + testsupport::ExecutableFolder() + L"ORVCleanC.exe\"";
    for (const std::wstring& argument : arguments) commandLine += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out.Get();
    startup.hStdError = oneFile ? out.Get() : err.Get();
    PROCESS_INFORMATION info{};
    RunResult run;
    const DWORD flags = input == Input::None ? DETACHED_PROCESS : CREATE_NO_WINDOW;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        nullptr, &startup, &info)) {
        ADD_FAILURE() << "could not start ORVCleanC.exe";
        return run;
    }
    platform::UniqueKernelHandle process(info.hProcess);
    CloseHandle(info.hThread);
    inPipe.Reset();
    inFile.Reset();
    if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.Get(), 99);
        ADD_FAILURE() << "ORVCleanC.exe did not end: it waited for an answer";
    }
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    run.exitCode = static_cast<int>(code);
    out.Reset();
    err.Reset();
    run.out = AsRead(testsupport::ReadAllBytes(io / L"out.txt"));
    run.err = AsRead(testsupport::ReadAllBytes(io / L"err.txt"));
    return run;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// An Orvanta 8 installation with a register of one account (01234567) and
// a data folder holding a little of every kind: files that go, one that
// stays, a subfolder and BACKUP.
class QuestionTest : public testing::Test {
  protected:
    QuestionTest() {
        installation_.WriteLocationFiles();
        installation_.WriteRegister({{"0123-4567", "9999999"}}, {});
        Fill();
    }
    std::wstring Data(const std::wstring& relative) const { return data_ + L"\\" + relative; }
    void Fill() {
        for (const wchar_t* name : {L"Kontakt.DBF", L"C1234567.DBF", L"photo.jpg", L"MWN.POS",
                                    L"old\\a.dat", L"old\\b.dat", L"BACKUP\\stale.jpg"}) {
            WriteBytes(Data(name), "12345");
        }
    }
    // Whether all that should go is still there.
    bool AllThere() const {
        return testsupport::Exists(Data(L"photo.jpg")) && testsupport::Exists(Data(L"MWN.POS")) &&
               testsupport::Exists(Data(L"old\\a.dat")) &&
               testsupport::Exists(Data(L"BACKUP\\stale.jpg"));
    }

    testsupport::OrvantaInstallation installation_;
    const TempFolder& root_ = installation_.RootFolder();
    const std::wstring data_ = root_ / L"Data";
    const std::wstring undan_ = root_ / L"Undan";
};

// With nothing to read an answer from, a clean or a restore that would ask
// is refused at once: status 4, a sentence naming --yes, nothing shown on
// standard output and nothing done. With --yes nothing is asked, so NUL is
// no hindrance.
TEST_F(QuestionTest, NothingToReadAnAnswerFromIsRefusedAtOnceNamingYes) {
    ASSERT_EQ(
        RunOrvCleanC({L"--clean", L"--yes", L"--json", L"--move-to", undan_}, Input::Nul).exitCode,
        0);
    std::wstring setAside;
    for (const std::wstring& entry : testsupport::TreeListing(undan_)) {
        if (entry.find(L'\\') == entry.size() - 1) setAside = undan_ + L"\\" + entry;
    }
    ASSERT_FALSE(setAside.empty());
    ASSERT_FALSE(testsupport::Exists(Data(L"photo.jpg")));
    Fill();
    WriteBytes(Data(L"extra.jpg"), "x");
    struct Case {
        std::vector<std::wstring> arguments;
        const char* sentence;
    } cases[] = {
        {{L"--clean"}, "före rensningen"},
        {{L"--clean", L"--json"}, "före rensningen"},
        {{L"--clean", L"--move-to", undan_}, "före rensningen"},
        {{L"--restore", setAside}, "före återställningen"},
    };
    for (const Case& c : cases) {
        for (Input input : {Input::Nul, Input::None, Input::HiddenConsole}) {
            const std::string label = testing::PrintToString(c.arguments) +
                                      (input == Input::Nul    ? " < NUL"
                                       : input == Input::None ? " no input"
                                                              : " a console without a window");
            const RunResult run = RunOrvCleanC(c.arguments, input);
            EXPECT_EQ(run.exitCode, 4) << label << "\n" << run.err;
            EXPECT_TRUE(Has(run.err, c.sentence) && Has(run.err, "--yes")) << label << "\n"
                                                                           << run.err;
            EXPECT_EQ(Count(run.err, "\n"), 1u) << label << ": one sentence\n" << run.err;
            EXPECT_EQ(run.out, "") << label;
            EXPECT_FALSE(Has(run.err, "Vill du")) << label;
            EXPECT_TRUE(AllThere()) << label;
            EXPECT_TRUE(testsupport::Exists(setAside)) << label << ": nothing went back";
        }
    }
    const RunResult yes = RunOrvCleanC({L"--clean", L"--yes"}, Input::Nul);
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_FALSE(testsupport::Exists(Data(L"photo.jpg")));
}

// A pipe or a file on standard input carries the answer, as scripts and
// tests give it.
TEST_F(QuestionTest, TheAnswerIsReadFromAPipeOrAFile) {
    struct Case {
        Input input;
        const char* answer;
        int exitCode;
    } cases[] = {
        {Input::Pipe, "nej\n", 3},   {Input::Pipe, "", 3},       {Input::Pipe, "ja\n", 0},
        {Input::File, "nej\r\n", 3}, {Input::File, "ja\r\n", 0},
    };
    for (const Case& c : cases) {
        Fill();
        const std::string label = std::string(c.input == Input::Pipe ? "pipe " : "file ") +
                                  testing::PrintToString(std::string(c.answer));
        const RunResult run = RunOrvCleanC({L"--clean"}, c.input, c.answer);
        EXPECT_EQ(run.exitCode, c.exitCode) << label << "\n" << run.err;
        EXPECT_TRUE(Has(run.err, "Vill du fortsätta? (ja/nej): ")) << label << "\n" << run.err;
        EXPECT_EQ(AllThere(), c.exitCode == 3) << label;
        EXPECT_TRUE(testsupport::Exists(Data(L"Kontakt.DBF"))) << label;
    }
}

// A clean shows what will go before it asks: the preview's very lines, then
// the totals with the question.
TEST_F(QuestionTest, ACleanListsWhatThePreviewListsBeforeItAsks) {
    const RunResult preview = RunOrvCleanC({}, Input::Nul);
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    const std::string heading = "Datamapp: " + Utf8(data_) + "\\\n";
    const std::string previewNote = "Förhandsvisning: ingenting raderas eller ändras.\n";
    ASSERT_TRUE(preview.out.starts_with(heading + previewNote)) << preview.out;
    const size_t totals = preview.out.find("\nAtt radera: ");
    ASSERT_NE(totals, std::string::npos) << preview.out;
    const std::string lines = preview.out.substr(heading.size() + previewNote.size(),
                                                 totals - heading.size() - previewNote.size());
    ASSERT_TRUE(Has(lines, "Raderas      photo.jpg (5 byte): ")) << lines;
    ASSERT_TRUE(Has(lines, "Raderas      BACKUP\\stale.jpg (5 byte): ")) << lines;

    const RunResult no = RunOrvCleanC({L"--clean"}, Input::Pipe, "nej\n");
    EXPECT_EQ(no.exitCode, 3);
    // The report, a file while the question is on the error stream, still
    // says what would have gone and that nothing did.
    EXPECT_EQ(no.out,
              heading + lines + preview.out.substr(totals) + "\nAvbrutet: ingenting raderades.\n");
    EXPECT_TRUE(no.err.starts_with(heading + "\n" + preview.out.substr(totals + 1)))
        << no.err << "\n--- preview:\n"
        << preview.out;

    // In one file ("> rapport.txt 2>&1"): the lines, the totals and the
    // question in that order, the folder named once, then what the clean did.
    const RunResult yes = RunOrvCleanC({L"--clean"}, Input::Pipe, "ja\n", true);
    EXPECT_EQ(yes.exitCode, 0) << yes.out;
    EXPECT_TRUE(yes.out.starts_with(heading + lines + "\nAtt radera: ")) << yes.out;
    EXPECT_EQ(Count(yes.out, "Datamapp: "), 1u) << yes.out;
    const size_t asked = yes.out.find("Vill du fortsätta? (ja/nej): ");
    ASSERT_NE(asked, std::string::npos) << yes.out;
    EXPECT_LT(yes.out.find("Att radera: "), asked);
    EXPECT_GT(yes.out.find("Raderades           photo.jpg"), asked) << yes.out;
    EXPECT_FALSE(testsupport::Exists(Data(L"photo.jpg")));
}

// --summary leaves out the line of each entry that goes (or would) and of
// each that went back, keeping the totals and what could not be done; the
// JSON document is the same with it or without.
TEST_F(QuestionTest, SummaryShowsTheTotalsAndWhatCouldNotBeDone) {
    const RunResult full = RunOrvCleanC({}, Input::Nul);
    const RunResult summary = RunOrvCleanC({L"--summary"}, Input::Nul);
    EXPECT_EQ(summary.exitCode, 0) << summary.err;
    const size_t totals = full.out.find("\nAtt radera: ");
    ASSERT_NE(totals, std::string::npos);
    EXPECT_EQ(summary.out, "Datamapp: " + Utf8(data_) +
                               "\\\nFörhandsvisning: ingenting raderas eller ändras.\n" +
                               full.out.substr(totals));

    const json withSummary = json::parse(RunOrvCleanC({L"--json", L"--summary"}, Input::Nul).out);
    EXPECT_EQ(withSummary, json::parse(RunOrvCleanC({L"--json"}, Input::Nul).out));

    // Asked: the totals with the question, no list before it.
    const RunResult asked = RunOrvCleanC({L"--clean", L"--summary"}, Input::Pipe, "nej\n");
    EXPECT_EQ(asked.exitCode, 3);
    EXPECT_EQ(asked.out, "Datamapp: " + Utf8(data_) + "\\\n" + full.out.substr(totals) +
                             "\nAvbrutet: ingenting raderades.\n");
    EXPECT_TRUE(Has(asked.err, "Att radera: 3 filer och 1 mapp (som innehåller 2 filer)\n"))
        << asked.err;

    // A clean: what stayed is named, what went is only counted.
    WriteBytes(Data(L"held.jpg"), "x");
    {
        testsupport::HeldOpenFile held(Data(L"held.jpg"));
        ASSERT_TRUE(held.Holding());
        const RunResult clean = RunOrvCleanC({L"--clean", L"--yes", L"--summary"}, Input::Nul);
        EXPECT_EQ(clean.exitCode, 1);
        EXPECT_EQ(clean.out.find("Raderades "), std::string::npos) << clean.out;
        EXPECT_TRUE(Has(clean.out,
                        "\nKunde inte raderas  held.jpg (1 byte): filändelsen används inte av "
                        "Orvanta 8; används av ett annat program (fel 32)\n\nRaderade filer:     "
                        "3\nRaderade mappar:    1 (som innehöll 2 filer)\n"))
            << clean.out;
        EXPECT_TRUE(Has(clean.out, "Kunde inte raderas: 1 fil\n")) << clean.out;
        EXPECT_TRUE(Has(clean.out, "\nLoggen över rensningen: ")) << clean.out;
    }
    EXPECT_FALSE(testsupport::Exists(Data(L"photo.jpg")));

    const RunResult logs = RunOrvCleanC({L"--logs", L"--summary"}, Input::Nul);
    EXPECT_EQ(logs.exitCode, 2);
    EXPECT_EQ(logs.out, "");
    const RunResult keep = RunOrvCleanC({L"--summary", L"--keep"}, Input::Nul);
    EXPECT_EQ(keep.exitCode, 2);
    EXPECT_TRUE(Has(keep.err, "--summary")) << keep.err;
    EXPECT_TRUE(Has(RunOrvCleanC({L"--help"}, Input::Nul).out, "  --summary  "));
}

// A restore says how many files and folders it will put back before it
// asks; with --summary it names only what did not go back.
TEST_F(QuestionTest, ARestoreSaysHowMuchGoesBackAndItsSummaryNamesWhatStayed) {
    ASSERT_EQ(RunOrvCleanC({L"--clean", L"--yes", L"--move-to", undan_}, Input::Nul).exitCode, 0);
    std::wstring setAside;
    for (const std::wstring& entry : testsupport::TreeListing(undan_)) {
        if (entry.find(L'\\') == entry.size() - 1) setAside = undan_ + L"\\" + entry;
    }
    ASSERT_FALSE(setAside.empty());
    while (setAside.back() == L'\\') setAside.pop_back();

    const RunResult no = RunOrvCleanC({L"--restore", setAside}, Input::Pipe, "nej\n");
    EXPECT_EQ(no.exitCode, 3);
    const size_t count = no.err.find("Att lägga tillbaka: 3 filer och 1 mapp\n");
    EXPECT_NE(count, std::string::npos) << no.err;
    EXPECT_LT(count, no.err.find("Vill du fortsätta? (ja/nej): ")) << no.err;
    EXPECT_TRUE(
        no.out.ends_with("\n\nAtt lägga tillbaka: 3 filer och 1 mapp\n\n"
                         "Avbrutet: ingenting återställdes.\n"))
        << no.out;

    // An entry whose place in the folder is empty has nothing to put back.
    ASSERT_TRUE(DeleteFileW((setAside + L"\\Datamapp\\MWN.POS").c_str()));
    const RunResult less = RunOrvCleanC({L"--restore", setAside}, Input::Pipe, "nej\n");
    EXPECT_TRUE(Has(less.err, "Att lägga tillbaka: 2 filer och 1 mapp\n")) << less.err;

    WriteBytes(Data(L"photo.jpg"), "came back");
    const RunResult yes = RunOrvCleanC({L"--restore", setAside, L"--summary"}, Input::Pipe, "ja\n");
    EXPECT_EQ(yes.exitCode, 1) << yes.err;
    EXPECT_EQ(yes.out.find("Återställdes"), std::string::npos) << yes.out;
    EXPECT_TRUE(Has(yes.out, "Finns redan        " + Utf8(data_) + "\\photo.jpg: ligger kvar i "))
        << yes.out;
    EXPECT_TRUE(Has(yes.out, "Saknas             " + Utf8(data_) + "\\MWN.POS: ")) << yes.out;
    EXPECT_TRUE(
        Has(yes.out, "\n\nÅterställda: 1 fil och 1 mapp\nKvar i mappen: 1 fil\nSaknas: 1 fil\n"))
        << yes.out;
    EXPECT_TRUE(testsupport::Exists(Data(L"old\\a.dat")));
}

}  // namespace
