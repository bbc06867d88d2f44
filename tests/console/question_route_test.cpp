// Where the question before a clean or a restore goes, on a table of what
// the standard streams lead to. Under CTest no Wine process has a console
// window (the tests start ORVCleanC.exe with a console nobody sees, or with
// none), so the rows with a console window are shown here only; the real
// program's runs without one are in console_question_test.cpp.
#include "console/question_route.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/options.h"

namespace console {
namespace {

constexpr Stream C = Stream::Console;
constexpr Stream F = Stream::File;
constexpr Stream P = Stream::Pipe;
constexpr Stream N = Stream::Device;  // NUL
constexpr Stream X = Stream::None;

std::string Describe(const QuestionRoute& route) {
    switch (route.asking) {
        case Asking::NotAsked:
            return "not asked";
        case Asking::Refused:
            return "refused";
        case Asking::Ask:
            break;
    }
    const char* places[] = {"nowhere", "output", "error", "console"};
    return std::string("ask on ") + places[static_cast<int>(route.place)] +
           (route.namesFolder ? ", naming the folder" : "") +
           (route.reportToo ? ", the report too" : "");
}

TEST(RouteQuestion, Table) {
    struct Case {
        Stream input, output, error;
        bool hasConsole, errorWithOutput, json, yes;
        const char* route;
    } cases[] = {
        // In a console window, nothing redirected: under the report's heading.
        {C, C, C, true, false, false, false, "ask on output"},
        // "> rapport.txt": on the error stream, the console.
        {C, F, C, true, false, false, false, "ask on error, naming the folder, the report too"},
        // "> rapport.txt 2>&1" in a console window: the console itself, not
        // the file, which still gets the totals and the outcome.
        {C, F, F, true, true, false, false, "ask on console, naming the folder, the report too"},
        {C, P, P, true, false, false, false, "ask on console, naming the folder, the report too"},
        // A script's answer piped in, in a console window: still seen there.
        {P, F, F, true, true, false, false, "ask on console, naming the folder, the report too"},
        {F, C, C, true, false, false, false, "ask on output"},
        // --json on the console: never inside the document.
        {C, C, C, true, false, true, false, "ask on error, naming the folder"},
        {C, C, F, true, false, true, false, "ask on console, naming the folder"},
        // No console (a service, a scheduled task, CTest under Wine): the
        // error stream, where scripts and logs keep it.
        {P, F, F, false, false, false, false, "ask on error, naming the folder, the report too"},
        {F, F, F, false, true, false, false, "ask on error"},  // under the heading in one file
        {F, F, F, false, true, true, false, "ask on error, naming the folder"},  // JSON: no heading
        {P, P, P, false, false, false, false, "ask on error, naming the folder, the report too"},
        {P, F, N, false, false, false, false, "ask on output"},
        {P, F, X, false, false, false, false, "ask on output"},
        {P, F, N, false, false, true, false, "ask on nowhere"},
        {P, N, N, false, false, false, false, "ask on nowhere, the report too"},
        // Nothing to read an answer from: refused, console or not.
        {N, F, F, false, true, false, false, "refused"},
        {X, F, F, false, true, false, false, "refused"},
        {X, P, P, false, false, true, false, "refused"},
        {N, C, C, true, false, false, false, "refused"},
        {X, C, C, true, false, false, false, "refused"},
        // A console without a window (CREATE_NO_WINDOW, as a service or a
        // scheduled task may start the program): nobody types there.
        {C, F, F, false, true, false, false, "refused"},
        {C, C, C, false, false, false, false, "refused"},
        // ... but a script's piped answer is read; nobody sees that console.
        {P, C, C, false, false, false, false, "ask on nowhere, the report too"},
        {P, F, C, false, false, false, false, "ask on output"},
        // --yes: nobody is asked, whatever the streams.
        {N, F, F, false, true, false, true, "not asked"},
        {X, X, X, false, false, false, true, "not asked"},
        {C, C, C, true, false, false, true, "not asked"},
    };
    for (const Case& c : cases) {
        StreamsSeen seen;
        seen.input = c.input;
        seen.output = c.output;
        seen.error = c.error;
        seen.hasConsole = c.hasConsole;
        seen.errorWithOutput = c.errorWithOutput;
        seen.json = c.json;
        seen.yes = c.yes;
        EXPECT_EQ(Describe(RouteQuestion(seen)), c.route)
            << "input " << int(c.input) << ", output " << int(c.output) << ", error "
            << int(c.error) << (c.hasConsole ? ", console" : "")
            << (c.errorWithOutput ? ", one file" : "") << (c.json ? ", json" : "")
            << (c.yes ? ", yes" : "");
    }
}

// --summary goes with the preview, --clean (with --json too: the document
// does not change) and --restore, not with what lists every entry or only
// the logs.
TEST(ParseOptions, Summary) {
    struct Case {
        std::vector<std::wstring> arguments;
        bool understood;
    } cases[] = {
        {{L"--summary"}, true},
        {{L"--Summary", L"--json"}, true},
        {{L"--clean", L"--summary", L"--yes"}, true},
        {{L"--clean", L"--move-to", L"D:\\U", L"--summary"}, true},
        {{L"--restore", L"D:\\U\\R", L"--summary"}, true},
        {{L"--summary", L"--keep"}, false},
        {{L"--summary", L"--logs"}, false},
        {{L"--logs", L"2", L"--summary"}, false},
        {{L"--summary", L"--help"}, true},
    };
    for (const Case& c : cases) {
        const platform::Result<Options, UsageError> parsed = ParseOptions(c.arguments);
        EXPECT_EQ(parsed.Ok(), c.understood) << testing::PrintToString(c.arguments);
        if (c.understood && parsed && !parsed->help) {
            EXPECT_TRUE(parsed->summary) << testing::PrintToString(c.arguments);
        }
    }
    EXPECT_EQ(NearestOption(L"--sumary"), L"--summary");
}

}  // namespace
}  // namespace console
