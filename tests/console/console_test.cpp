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
#include "console/text_report.h"
#include "platform/cleaning_lock.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/text.h"
#include "platform/utf8_text.h"
#include "platform/write_seam.h"
#include "records/report_text.h"
#include "records/run_log.h"
#include "tests/support/fixtures.h"
#include "tests/support/orvanta_installation.h"
#include "tests/support/register_image.h"
#include "tests/support/set_aside_fixtures.h"
#include "tests/support/wait.h"
#include "version.h"

namespace {

using nlohmann::json;
using testsupport::TempFolder;
using testsupport::TreeListing;
using testsupport::WriteBytes;

struct Result {
    int exitCode = -1;
    std::string out;  // UTF-8, its CR LF line ends read as LF
    std::string err;
    std::string outBytes;  // as written
    std::string errBytes;
};

// Output to a file ends every line with CR LF; the tests read it with LF.
std::string FromWindowsLineEnds(const std::string& bytes, const char* stream) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a bare LF on " << stream << ":\n"
                                                       << bytes;
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Text written to a file begins with the UTF-8 mark, once; the text without it.
std::string WithoutMark(const std::string& bytes, const char* stream) {
    const bool marked = bytes.starts_with(kUtf8Mark);
    const std::string text = marked ? bytes.substr(3) : bytes;
    EXPECT_EQ(text.find(kUtf8Mark), std::string::npos) << "a mark inside " << stream << ":\n"
                                                       << bytes;
    return text;
}

// Reads what a run wrote to its two files.
void ReadOutput(const TempFolder& io, Result& result) {
    result.outBytes = testsupport::ReadAllBytes(io / L"out.txt");
    result.out =
        FromWindowsLineEnds(WithoutMark(result.outBytes, "standard output"), "standard output");
    result.errBytes = testsupport::ReadAllBytes(io / L"err.txt");
    result.err =
        FromWindowsLineEnds(WithoutMark(result.errBytes, "the error stream"), "the error stream");
}

// Where a run's standard output and error go.
enum class Streams {
    TwoFiles,  // "> out.txt 2> err.txt"
    OneFile,   // "> out.txt 2>&1": one handle for both
    Pipe,      // "| program 2> err.txt"
};

using testsupport::Utf8;

// Runs ORVCleanC.exe (or another program of the tests' folder) with the
// command line's text after the program's name written as it is, the given
// standard input, and standard output and error caught in files.
// With beforeAnswer, standard input is a pipe: the input is written to it only
// once the question has appeared on the error stream and beforeAnswer has run,
// as a person answers after a while in which other programs go on working.
Result RunConsoleLine(const std::wstring& argumentText, const std::string& input = "",
                      const wchar_t* program = L"ORVCleanC.exe",
                      Streams streams = Streams::TwoFiles,
                      const std::function<void()>& beforeAnswer = {}) {
    TempFolder io;
    WriteBytes(io / L"in.txt", input);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    platform::UniqueKernelHandle answerRead;
    platform::UniqueKernelHandle answerWrite;
    if (beforeAnswer) {
        HANDLE read = nullptr;
        HANDLE write = nullptr;
        EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
        SetHandleInformation(write, HANDLE_FLAG_INHERIT, 0);
        answerRead = platform::UniqueKernelHandle(read);
        answerWrite = platform::UniqueKernelHandle(write);
    }
    auto open = [&](const std::wstring& path, DWORD access, DWORD disposition) {
        return platform::UniqueFile(CreateFileW(path.c_str(), access,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    platform::UniqueFile in = open(io / L"in.txt", GENERIC_READ, OPEN_EXISTING);
    platform::UniqueFile out = open(io / L"out.txt", GENERIC_WRITE, CREATE_ALWAYS);
    platform::UniqueFile err = open(io / L"err.txt", GENERIC_WRITE, CREATE_ALWAYS);
    platform::UniqueKernelHandle pipeRead;
    platform::UniqueKernelHandle pipeWrite;
    if (streams == Streams::Pipe) {
        HANDLE read = nullptr;
        HANDLE write = nullptr;
        EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
        pipeRead = platform::UniqueKernelHandle(read);
        pipeWrite = platform::UniqueKernelHandle(write);
    }

    std::wstring commandLine =
        L"\"" + testsupport::ExecutableFolder() + program + L"\" " + argumentText;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = beforeAnswer ? answerRead.Get() : in.Get();
    startup.hStdOutput = streams == Streams::Pipe ? pipeWrite.Get() : out.Get();
    startup.hStdError = streams == Streams::OneFile ? out.Get() : err.Get();
    PROCESS_INFORMATION info{};
    Result result;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &info)) {
        ADD_FAILURE() << "could not start " << testing::PrintToString(std::wstring(program));
        return result;
    }
    platform::UniqueKernelHandle process(info.hProcess);
    CloseHandle(info.hThread);
    if (beforeAnswer) {
        answerRead.Reset();
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] {
                return testsupport::ReadAllBytes(io / L"err.txt").find("(ja/nej)") !=
                       std::string::npos;
            },
            30000))
            << "no question";
        beforeAnswer();
        DWORD written = 0;
        WriteFile(answerWrite.Get(), input.data(), static_cast<DWORD>(input.size()), &written,
                  nullptr);
        answerWrite.Reset();
    }
    if (streams == Streams::Pipe) {
        // Read to its end, into the file the tests read, before the wait:
        // a full pipe would hold the program.
        pipeWrite.Reset();
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(pipeRead.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
            DWORD written = 0;
            WriteFile(out.Get(), buffer, got, &written, nullptr);
        }
    }
    if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.Get(), 99);
        ADD_FAILURE() << testing::PrintToString(std::wstring(program)) << " did not end";
    }
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    result.exitCode = static_cast<int>(code);
    in.Reset();
    out.Reset();
    err.Reset();
    ReadOutput(io, result);
    return result;
}

// ORVCleanC's whole run in this process, where a test can inject a fault at
// the platform seam; standard input an empty file (no answer), standard
// output and error caught in files.
Result RunInProcess(const std::vector<std::wstring>& arguments) {
    TempFolder io;
    auto create = [&](const wchar_t* name) {
        return platform::UniqueFile(CreateFileW((io / name).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                                nullptr));
    };
    platform::UniqueFile in(CreateFileW((io / L"in.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    platform::UniqueFile out = create(L"out.txt");
    platform::UniqueFile err = create(L"err.txt");
    const HANDLE oldIn = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE oldOut = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE oldErr = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring oldCurrent = platform::CurrentFolder().Value();
    SetStdHandle(STD_INPUT_HANDLE, in.Get());
    SetStdHandle(STD_OUTPUT_HANDLE, out.Get());
    SetStdHandle(STD_ERROR_HANDLE, err.Get());
    Result result;
    result.exitCode = console::Run(arguments);
    SetStdHandle(STD_INPUT_HANDLE, oldIn);
    SetStdHandle(STD_OUTPUT_HANDLE, oldOut);
    SetStdHandle(STD_ERROR_HANDLE, oldErr);
    EXPECT_TRUE(platform::SetCurrentFolder(oldCurrent));  // the run leaves the data folder current
    out.Reset();
    err.Reset();
    ReadOutput(io, result);
    return result;
}

// The same with each argument in quotes (none of them ends with a backslash).
Result RunConsole(const std::vector<std::wstring>& arguments, const std::string& input = "",
                  const wchar_t* program = L"ORVCleanC.exe", Streams streams = Streams::TwoFiles,
                  const std::function<void()>& beforeAnswer = {}) {
    std::wstring text;
    for (const std::wstring& argument : arguments) text += L" \"" + argument + L"\"";
    return RunConsoleLine(text, input, program, streams, beforeAnswer);
}

// Every file's path and content below root, to show that nothing changed.
std::map<std::wstring, std::string> Contents(const std::wstring& root) {
    std::map<std::wstring, std::string> contents;
    for (const std::wstring& entry : TreeListing(root)) {
        const std::wstring path = L"\\\\?\\" + root + L"\\" + entry;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        contents[entry] =
            (entry.back() == L'\\' ? std::string("<folder>") : testsupport::ReadAllBytes(path)) +
            "|" + std::to_string(attributes);
    }
    return contents;
}

// An Orvanta 8 installation: location files under a LOCALAPPDATA of its own
// and a data folder with a register of one account (01234567, 09999999).
class ConsoleTest : public testing::Test {
  protected:
    ConsoleTest() {
        installation_.WriteLocationFiles();
        installation_.WriteRegister({{"0123-4567", "9999999"}}, {});
    }
    std::wstring Data(const std::wstring& relative) const { return data_ + L"\\" + relative; }

    // A data folder with something of every kind.
    void MixedTree() {
        for (const wchar_t* name :
             {L"Kontakt.DBF", L"notes.txt", L"C1234567.DBF", L"51234567.DAT", L"photo.jpg",
              L"MWN.POS", L"C7654321.DBF", L"01111111.DAT", L"BACKUP\\ORVW.AVS",
              L"BACKUP\\stale.jpg", L"BACKUP\\BACKUP\\x.jpg", L"old\\a\\b.dat", L"old\\c.dat",
              L"BACKUP\\sub\\d.dat"}) {
            WriteBytes(Data(name), "12345");
        }
        WriteBytes(Data(L"empty.LOG"), "");
        SetFileAttributesW(Data(L"photo.jpg").c_str(),
                           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    }

    testsupport::OrvantaInstallation installation_;
    const TempFolder& root_ = installation_.RootFolder();
    const std::wstring data_ = root_ / L"Data";
};

// Each text is somewhere in the output.
void ExpectContains(const std::string& out, std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n--- output:\n" << out;
    }
}

// The output as wide text (one character a column), line by line.
std::vector<std::wstring> Lines(const std::string& utf8) {
    std::wstring text(utf8.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    text.data(), static_cast<int>(text.size())));
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(towupper(c));
    return text;
}

std::set<std::string> Paths(const json& document, const char* field, const char* value) {
    std::set<std::string> paths;
    for (const json& entry : document["entries"]) {
        if (entry[field] == value) paths.insert(entry["path"].get<std::string>());
    }
    return paths;
}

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

TEST_F(ConsoleTest, OutputToAFileEndsLinesTheWindowsWay) {
    // Every run's output is checked for bare LFs; this shows the bytes once.
    WriteBytes(Data(L"photo.jpg"), "x");
    const std::string heading = kUtf8Mark + std::string("Datamapp: ") + Utf8(data_) +
                                "\\\r\nFörhandsvisning: ingenting raderas eller ändras.\r\n\r\n";
    EXPECT_EQ(RunConsole({}).outBytes.substr(0, heading.size()), heading);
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
    for (const Case& c : cases) {
        const Result result = RunConsole(c.arguments, "nej\n", L"ORVCleanC.exe", c.streams);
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
    for (const char* answer : {"nej\n", "ja\n"}) {
        MixedTree();
        const Result clean = RunConsole({L"--clean", L"--move-to", undan}, answer, L"ORVCleanC.exe",
                                        Streams::OneFile);
        expectEachLineOnce(clean, std::string("clean, ") + answer);
        ExpectContains(clean.out, {"Datamapp: ", "Vill du fortsätta? (ja/nej): "});
    }
    std::wstring dated;
    for (const std::wstring& entry : TreeListing(undan)) {
        if (entry.find(L'\\') == entry.size() - 1) dated = undan + L"\\" + entry;
    }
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
    EXPECT_EQ(document["totals"],
              json::parse(R"j({"files": 6, "folders": 2, "filesInFolders": 3, "bytes": 40,
                               "text": "6 filer och 2 mappar (som innehåller 3 filer)",
                               "bytesText": "40 byte"})j"));
    EXPECT_EQ(document["failures"], 0);
}

TEST_F(ConsoleTest, CleanDeletesWhatThePreviewListed) {
    // Trees without failures: the paths the run deleted are exactly the
    // paths the preview listed, in both walks and for whole subfolders.
    MixedTree();
    WriteBytes(Data(L"deep\\er\\and\\deeper\\f.DAT"), "x");
    testsupport::WriteBytesExact(data_, L"ORVW.AVS.", "junk");
    // Backup is BACKUP to the file system, so it stays (only a Unix-side
    // folder can stand beside BACKUP; the second walk takes BACKUP).
    ASSERT_TRUE(testsupport::MakeFolderUnix(Data(L"Backup")));
    WriteBytes(Data(L"Backup\\C1234567.DBF"), "x");

    const Result preview = RunConsole({L"--json"});
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    const Result clean = RunConsole({L"--json", L"--clean", L"--yes"});
    ASSERT_EQ(clean.exitCode, 0) << clean.err;

    const json listed = json::parse(preview.out);
    const json done = json::parse(clean.out);
    EXPECT_EQ(Paths(listed, "action", "delete"), Paths(done, "outcome", "deleted"));
    EXPECT_EQ(Paths(listed, "action", "delete").size(), 10u);
    EXPECT_EQ(done["filesDeleted"], listed["totals"]["files"]);
    EXPECT_EQ(done["foldersDeleted"], listed["totals"]["folders"]);
    EXPECT_EQ(TreeListing(data_),
              (std::vector<std::wstring>{L"51234567.DAT", L"BACKUP\\", L"BACKUP\\BACKUP\\",
                                         L"BACKUP\\BACKUP\\x.jpg", L"BACKUP\\ORVW.AVS", L"Backup\\",
                                         L"Backup\\C1234567.DBF", L"C1234567.DBF", L"Kontakt.DBF",
                                         L"ORVW.AVS", L"notes.txt"}));
}

// A clean removes only what its preview listed as going, and only what the
// rules still let go with the register read again: Orvanta may add an account,
// or a file may come, while the technician reads the preview.
TEST_F(ConsoleTest, ACleanRemovesOnlyWhatItsPreviewListedAndTheRegisterStillLetsGo) {
    WriteBytes(Data(L"photo.jpg"), "12345");
    WriteBytes(Data(L"C7654321.DBF"), "12345");
    // While the question is open, after the preview.
    const Result result =
        RunConsole({L"--clean"}, "ja\n", L"ORVCleanC.exe", Streams::TwoFiles, [&] {
            WriteBytes(Data(L"ORVW.AVS"), testsupport::RegisterImage({{"0123-4567", "9999999"},
                                                                      {"07654321", "00000000"}}));
            WriteBytes(Data(L"late.jpg"), "came after the preview");
        });
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(TreeListing(data_),
              (std::vector<std::wstring>{L"C7654321.DBF", L"ORVW.AVS", L"late.jpg"}));
    ExpectContains(result.out, {"Raderades           photo.jpg (",
                                "late.jpg (22 byte): tillkom efter förhandsvisningen"});
}

// The technician says yes to what the preview showed, so that is what goes:
// a file by identity, size and time of writing, a subfolder by identity and
// by everything it held. What another program changed while the question was
// open stays, and says so.
TEST_F(ConsoleTest, ACleanDeletesOnlyWhatThePreviewShowed) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        const wchar_t* stays;  // null: everything previewed goes
    } const cases[] = {
        {"nothing changed", [] {}, nullptr},
        {"a small file replaced by a large one",
         [&] {
             ASSERT_TRUE(DeleteFileW(Data(L"photo.jpg").c_str()));
             WriteBytes(Data(L"photo.jpg"), std::string(5000, 'x'));
         },
         L"photo.jpg"},
        {"a file replaced by another of the same size",
         [&] {
             ASSERT_TRUE(DeleteFileW(Data(L"photo.jpg").c_str()));
             WriteBytes(Data(L"photo.jpg"), "abcde");
         },
         L"photo.jpg"},
        {"a file put into a folder previewed as empty",
         [&] { WriteBytes(Data(L"tom\\faktura.pdf"), "new"); }, L"tom\\"},
        {"a file in a subfolder written to",
         [&] {
             Sleep(20);  // a later time of writing, whatever the clock's grain
             platform::UniqueFile file(CreateFileW(Data(L"old\\a\\b.dat").c_str(), GENERIC_WRITE, 0,
                                                   nullptr, OPEN_EXISTING, 0, nullptr));
             DWORD written = 0;
             ASSERT_TRUE(WriteFile(file.Get(), "ABCDE", 5, &written, nullptr));
         },
         L"old\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RemoveTree(Data(L"old"));
        testsupport::RemoveTree(Data(L"tom"));
        WriteBytes(Data(L"photo.jpg"), "12345");
        WriteBytes(Data(L"old\\a\\b.dat"), "12345");
        testsupport::MakeFolders(Data(L"tom"));
        const Result result =
            RunConsole({L"--clean"}, "ja\n", L"ORVCleanC.exe", Streams::TwoFiles, c.meanwhile);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::set<std::wstring> left;
        for (const std::wstring& entry : TreeListing(data_)) {
            const std::size_t slash = entry.find(L'\\');
            if (slash == std::wstring::npos || slash + 1 == entry.size()) {
                left.insert(entry);  // the top-level entries
            }
        }
        left.erase(L"ORVW.AVS");
        EXPECT_EQ(left,
                  c.stays == nullptr ? std::set<std::wstring>{} : std::set<std::wstring>{c.stays});
        if (c.stays != nullptr) {
            ExpectContains(result.out, {"ändrades efter förhandsvisningen"});
        }
    }
}

TEST_F(ConsoleTest, AFolderLinkIsListedAndTriedAsALinkOnly) {
    WriteBytes(root_ / L"outside\\canary.jpg", "alive");
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"outside", Data(L"link")));
    const json listed = json::parse(RunConsole({L"--json"}).out);
    const json done = json::parse(RunConsole({L"--json", L"--clean", L"--yes"}).out);
    ASSERT_EQ(listed["entries"].size(), 1u);
    EXPECT_EQ(listed["entries"][0]["type"], "link");
    EXPECT_EQ(listed["entries"][0]["rule"], "folder-link");
    // The run tried exactly what the preview listed. Wine cannot remove a link
    // to a non-empty folder, so here the attempt fails; the link's own removal
    // is not shown here, only that what it points to is never touched.
    std::set<std::string> attempted = Paths(done, "outcome", "deleted");
    for (const std::string& path : Paths(done, "outcome", "failed")) attempted.insert(path);
    EXPECT_EQ(attempted, Paths(listed, "action", "delete"));
    EXPECT_EQ(testsupport::ReadAllBytes(root_ / L"outside\\canary.jpg"), "alive");
}

TEST_F(ConsoleTest, CleanReportsEachDeletionAndEachFailure) {
    WriteBytes(Data(L"a.jpg"), "x");
    WriteBytes(Data(L"held.jpg"), "x");
    testsupport::HeldOpenFile held(Data(L"held.jpg"));
    ASSERT_TRUE(held.Holding());
    const Result result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out,
                   {"Raderades           a.jpg (1 byte): filändelsen används inte av Orvanta 8\n",
                    "Kunde inte raderas  held.jpg (1 byte): filändelsen används inte av Orvanta 8; "
                    "används av ett annat program (fel 32)\n",
                    "\nRaderade filer:     1\n"
                    "Raderade mappar:    0\n"
                    "Sammanlagt:         1 byte\n"
                    "Kunde inte raderas: 1 fil\n"});
}

TEST_F(ConsoleTest, EveryColumnLinesUpInAPreviewAndAfterAClean) {
    WriteBytes(Data(L"big.jpg"), std::string(1'234'567, 'x'));
    WriteBytes(Data(L"held.jpg"), "x");
    WriteBytes(Data(L"Kontakt.DBF"), "x");
    testsupport::MakeFolders(Data(L"empty"));
    WriteBytes(Data(L"BACKUP\\sub\\a.dat"), "x");
    testsupport::HeldOpenFile held(Data(L"held.jpg"));
    ASSERT_TRUE(held.Holding());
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
            const size_t column = c.pathColumn;
            ASSERT_GT(line->size(), column) << Utf8(*line);
            EXPECT_EQ(line->substr(column - 2, 2), L"  ") << Utf8(*line);
            EXPECT_NE((*line)[column], L' ') << Utf8(*line);
            outcomes.insert(line->substr(0, line->find_last_not_of(L' ', column - 1) + 1));
        }
        EXPECT_EQ(outcomes, c.outcomes);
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

    const json document = json::parse(RunConsole({L"--clean", L"--yes", L"--json"}).out);
    std::map<std::string, json> blockedBy;
    for (const json& entry : document["entries"]) blockedBy[entry["path"]] = entry["blockedBy"];
    EXPECT_EQ(blockedBy, (std::map<std::string, json>{{"old\\", "old\\a\\held.dat"},
                                                      {"BACKUP\\sub\\", "BACKUP\\sub\\held.dat"}}));
    EXPECT_EQ(document["notDeleted"], 2);
}

TEST_F(ConsoleTest, AFileWhoseSizeCannotBeReadIsShownAndCountsAsNotDeleted) {
    WriteBytes(Data(L"odd.jpg"), "x");
    WriteBytes(Data(L"photo.jpg"), "x");
    testsupport::ScopedFaultHook hook([](platform::Operation op, std::wstring_view name) -> DWORD {
        const std::wstring_view odd = L"\\odd.jpg";
        const bool isOdd =
            name.size() >= odd.size() && name.substr(name.size() - odd.size()) == odd;
        return op == platform::Operation::SizeByName && isOdd ? ERROR_ACCESS_DENIED : 0;
    });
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

    result = RunInProcess({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out, {"Lämnades kvar       odd.jpg: storleken kunde inte läsas, åtkomst "
                                "nekad (fel 5)\n",
                                "\nLämnades kvar:   1 fil\n"});
    EXPECT_TRUE(testsupport::Exists(Data(L"odd.jpg")));
    EXPECT_FALSE(testsupport::Exists(Data(L"photo.jpg")));
}

TEST_F(ConsoleTest, ABackupThatIsNoFolderIsToldAndIsNoFailure) {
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
             ASSERT_TRUE(testsupport::MakeFolderLink(outside, data + L"\\BACKUP"));
         },
         "folder-link",
         "BACKUP är en länk till en mapp någon annanstans; den gås inte igenom, så ingenting "
         "där rensas.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        const std::wstring data = root_ / c.folder;
        const std::wstring outside = root_ / (std::wstring(c.folder) + L"-outside");
        WriteBytes(data + L"\\ORVW.AVS", testsupport::RegisterImage({{"0123-4567", "9999999"}}));
        WriteBytes(outside + L"\\canary.jpg", "alive");
        c.make(data, outside);
        const json document = json::parse(RunConsole({L"--data-folder", data, L"--json"}).out);
        EXPECT_EQ(document["walks"][1]["status"], c.status);
        EXPECT_EQ(document["failures"], 0);
        // The same status in a preview and in a clean (last: a clean deletes
        // a file named BACKUP): nothing there failed.
        for (const Result& result : {RunConsole({L"--data-folder", data}),
                                     RunConsole({L"--data-folder", data, L"--clean", L"--yes"})}) {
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
            const bool inBackup = op == platform::Operation::ReadCurrentFolder
                                      ? std::wstring_view(current).ends_with(L"\\BACKUP")
                                      : name.ends_with(L"\\BACKUP");
            return op == c.op && inBackup ? static_cast<DWORD>(ERROR_ACCESS_DENIED) : 0;
        });
        const Result result = RunInProcess({});
        EXPECT_EQ(result.exitCode, 1);
        ExpectContains(result.out, {c.text, "\nKunde inte läsas: 1 mapp\n"});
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
    const char* reason =
        "q?.txt: namnet har tecken som Windows inte tillåter i ett namn, så ingen sökväg pekar "
        "ut just den\n";
    Result result = RunConsole({});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out, {(std::string("Lämnas kvar  ") + reason).c_str(),
                                "\nAtt radera:  1 fil\nSammanlagt:  1 byte\nLämnas kvar: 1 fil\n"});
    const json document = json::parse(RunConsole({L"--json"}).out);
    EXPECT_EQ(Paths(document, "rule", "unexpressible-name"), std::set<std::string>{"q?.txt"});
    EXPECT_EQ(Paths(document, "action", "leave"), std::set<std::string>{"q?.txt"});
    EXPECT_EQ(document["failures"], 1);

    result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    ExpectContains(result.out, {(std::string("Lämnades kvar       ") + reason).c_str(),
                                "\nLämnades kvar:   1 fil\n"});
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
    const Result result = RunConsole({L"--clean", L"--yes"});
    ExpectContains(result.out, {"a?b?[2K.jpg"});
    EXPECT_EQ(result.out.find('\x01'), std::string::npos);
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
    const std::wstring folder = root_ / L"Local\\ORVClean\\Loggar";
    const std::vector<std::wstring> logs = TreeListing(folder);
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
    WriteBytes(Data(L"orvw.avs"), testsupport::RegisterImage({{"0123-4567", "9999999"}}));
    const json document = json::parse(RunConsole({L"--json", L"--keep"}).out);
    EXPECT_EQ(Paths(document, "rule", "kept-name"), std::set<std::string>{"orvw.avs"});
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
    const json document = json::parse(RunInProcess({L"--json"}).out);
    for (const json& entry : document["entries"]) {
        EXPECT_EQ(entry["countsIncomplete"], entry["path"] == "broken\\") << entry["path"];
    }
}

TEST_F(ConsoleTest, CleanShowsTheFolderAndWhatWillGoThenAsks) {
    // Standard output is a file here, so the question goes to the error
    // stream, which names the folder too; the report stays on standard output.
    const std::string plan =
        "Datamapp: " + Utf8(data_) +
        "\\\n"
        "\n"
        "Att radera: 1 fil och 1 mapp (som innehåller 1 fil)\n"
        "Sammanlagt: 6 byte\n"
        "\n"
        "Innan du rensar din Datamapp bör du skapa en säkerhetskopia i Orvanta.\n"
        "Vill du fortsätta? (ja/nej): ";
    struct Case {
        std::string input;
        int exitCode;
        bool deleted;
    } cases[] = {{"nej\n", 3, false},
                 {"", 3, false},
                 {"j a\n", 3, false},
                 {"ja\r\n", 0, true},
                 {"JA\n", 0, true}};
    for (const Case& c : cases) {
        WriteBytes(Data(L"photo.jpg"), "x");
        WriteBytes(Data(L"old\\a.dat"), "12345");
        const Result result = RunConsole({L"--clean"}, c.input);
        const std::string label = testing::PrintToString(c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << label;
        EXPECT_EQ(!testsupport::Exists(Data(L"photo.jpg")), c.deleted) << label;
        EXPECT_EQ(result.err, c.deleted ? plan : plan + "Avbrutet: ingenting raderades.\n")
            << label;
        EXPECT_EQ(result.out.find("Raderades  ") != std::string::npos, c.deleted) << label;
        EXPECT_EQ(result.out.find("Vill du"), std::string::npos) << label;
    }
    // With --json the document on standard output stays whole.
    WriteBytes(Data(L"photo.jpg"), "x");
    WriteBytes(Data(L"old\\a.dat"), "12345");
    const Result result = RunConsole({L"--clean", L"--json"}, "ja\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err.substr(0, plan.size()), plan);
    ExpectContains(result.err.substr(plan.size()), {"Loggen över rensningen: "});
    EXPECT_EQ(json::parse(result.out)["foldersDeleted"], 1);
}

// Arguments that are not understood, options that do not go together and a
// data folder that is not there: status 2, the reason on the error stream,
// nothing on standard output, and nothing done (there is a log to list, a
// file to delete and a set-aside folder to restore).
// A clean asks only when there is something to delete. Answered no, it
// changes nothing, and with --json still writes its document, which says so
// and lists what would have gone.
TEST_F(ConsoleTest, ACleanAsksOnlyWhenThereIsSomethingToDeleteAndAlwaysReports) {
    struct Case {
        bool somethingToGo;
        bool json;
        const char* input;
        int exitCode;
        bool asked;
    } cases[] = {
        {false, false, "", 0, false},    {false, true, "", 0, false},
        {true, false, "nej\n", 3, true}, {true, true, "nej\n", 3, true},
        {true, true, "", 3, true},       {true, true, "ja\n", 0, true},
    };
    for (const Case& c : cases) {
        if (c.somethingToGo) WriteBytes(Data(L"photo.jpg"), "x");
        WriteBytes(Data(L"Kontakt.DBF"), "kept");
        std::vector<std::wstring> arguments{L"--clean"};
        if (c.json) arguments.push_back(L"--json");
        const Result result = RunConsole(arguments, c.input);
        const std::string label = std::to_string(c.somethingToGo) + std::to_string(c.json) + " " +
                                  testing::PrintToString(std::string(c.input));
        EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.err;
        EXPECT_EQ(result.err.find("Vill du fortsätta?") != std::string::npos, c.asked) << label;
        EXPECT_EQ(result.err.find("Det finns ingenting att radera, så ingen fråga ställs.\n") !=
                      std::string::npos,
                  !c.somethingToGo)
            << label << "\n"
            << result.err;
        EXPECT_TRUE(testsupport::Exists(Data(L"Kontakt.DBF"))) << label;
        EXPECT_EQ(testsupport::Exists(Data(L"photo.jpg")), c.exitCode == 3) << label;
        if (!c.json) {
            ExpectContains(result.out, {"Datamapp: "});
            continue;
        }
        const json document = json::parse(result.out);
        EXPECT_EQ(document["mode"], "clean") << label;
        EXPECT_EQ(document["cancelled"], c.exitCode == 3) << label;
        EXPECT_EQ(document["filesDeleted"], c.exitCode == 0 && c.somethingToGo ? 1 : 0) << label;
        EXPECT_EQ(document["totals"]["files"], c.somethingToGo ? 1 : 0) << label;
        EXPECT_EQ(Paths(document, "action", "delete"),
                  c.somethingToGo ? std::set<std::string>{"photo.jpg"} : std::set<std::string>{})
            << label;
        if (c.exitCode == 3) {
            EXPECT_EQ(document["entries"][0]["outcome"], nullptr) << label;
        }
    }
}

TEST_F(ConsoleTest, BadUsageAndFailedStartUpEndWithStatusTwo) {
    WriteBytes(Data(L"photo.jpg"), "x");
    WriteBytes(root_ / L"Local\\ORVClean\\Loggar\\Rensning_2026-01-02_03-04-05.log", "log");
    const std::wstring setAside = root_ / L"Undan\\Rensning_2026-01-02_03-04-05";
    WriteBytes(setAside + L"\\manifest.json", "{}");
    WriteBytes(root_ / L"a file", "x");
    const std::string help = "\nSkriv ORVCleanC --help för hjälp.\n";
    struct Case {
        std::vector<std::wstring> arguments;
        std::string message;  // the whole error stream
    } cases[] = {
        {{L"--bogus"}, "Okänt argument: --bogus\nMenade du --logs?" + help},  // two edits
        {{L"--frobnicate"}, "Okänt argument: --frobnicate" + help},
        {{L"--claen", L"--yes"}, "Okänt argument: --claen\nMenade du --clean?" + help},
        {{L"--kelp"}, "Okänt argument: --kelp" + help},  // --keep or --help: no guess
        {{L"--data-folder"}, "--data-folder kräver en sökväg till en mapp." + help},
        {{L"--yes"},
         "--yes svarar ja på frågan före en rensning eller återställning, så det gäller bara "
         "tillsammans med --clean eller --restore." +
             help},
        {{L"--logs", L"--clean"},
         "--logs visar bara loggarna över tidigare rensningar och rensar inte, så det går inte "
         "att kombinera med --clean." +
             help},
        {{L"--clean", L"--yes", L"--logs"},
         "--logs visar bara loggarna över tidigare rensningar och rensar inte, så det går inte "
         "att kombinera med --clean." +
             help},
        {{L"--logs", L"--json"},
         "--logs visar loggarna som text; --json gäller bara förhandsvisningen och rensningen." +
             help},
        {{L"--restore", setAside, L"--clean", L"--yes"},
         "--restore lägger tillbaka det som en rensning flyttade undan, så det går inte att "
         "kombinera med --clean, som rensar." +
             help},
        {{L"--move-to", root_ / L"Undan"},
         "--move-to flyttar undan det som en rensning tar bort, så det gäller bara tillsammans "
         "med --clean." +
             help},
        {{L"--move-to", root_ / L"Undan", L"--yes"},
         "--move-to flyttar undan det som en rensning tar bort, så det gäller bara tillsammans "
         "med --clean." +
             help},
        {{L"--data-folder", root_ / L"Local"},
         "Kontoregistret ORVW.AVS finns inte i Datamappen:\n" + Utf8(root_ / L"Local\\ORVW.AVS") +
             "\nProgrammet avslutas.\n"},
        {{L"--data-folder", root_ / L"Nowhere", L"--clean", L"--yes"},
         "Datamappen finns inte:\n" + Utf8(root_ / L"Nowhere\\") + "\nProgrammet avslutas.\n"},
        {{L"--data-folder", root_ / L"a file", L"--clean", L"--yes"},
         "Datamappen är ingen mapp utan en fil:\n" + Utf8(root_ / L"a file\\") +
             "\nProgrammet avslutas.\n"},
    };
    const auto before = Contents(root_.Path());
    for (const Case& c : cases) {
        // The reading of the options runs in this process; a refusal of an
        // option and one of a start-up step also as ORVCleanC itself, for
        // the exit status and the streams a real process gives.
        const bool asProgram = &c == &cases[0] || &c == &cases[std::size(cases) - 2];
        const Result result =
            asProgram ? RunConsole(c.arguments, "ja\n") : RunInProcess(c.arguments);
        const std::string label = testing::PrintToString(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << label;
        EXPECT_EQ(result.err, c.message) << label;
        EXPECT_TRUE(result.out.empty()) << label << "\n" << result.out;
        EXPECT_EQ(Contents(root_.Path()), before) << label;
    }
}

// --version says which program and version this is, whatever else is given;
// a long option is read in any case, as Windows' own programs read theirs.
TEST_F(ConsoleTest, VersionAndOptionsInAnyCase) {
    WriteBytes(Data(L"photo.jpg"), "x");
    for (const std::vector<std::wstring>& arguments :
         {std::vector<std::wstring>{L"--version"}, {L"--Version", L"--clean", L"--logs"}}) {
        const Result result = RunConsole(arguments, "ja\n");
        const std::string label = testing::PrintToString(arguments);
        EXPECT_EQ(result.exitCode, 0) << label;
        EXPECT_EQ(result.out, "ORVCleanC " ORV_VERSION_TEXT "\n") << label;
        EXPECT_EQ(result.err, "") << label;
    }
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
    ExpectContains(RunConsole({L"--help"}).out, {"\n  --version "});

    const Result clean = RunConsole({L"--CLEAN", L"--Yes", L"--Data-Folder", data_});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_FALSE(testsupport::Exists(Data(L"photo.jpg")));
}

TEST_F(ConsoleTest, StartUpFailuresNameTheFileThatWasRead) {
    WriteBytes(Data(L"photo.jpg"), "x");
    const std::string hint =
        "Datamappen kan också anges direkt, även på en dator där Orvanta inte är\n"
        "installerat: ORVCleanC --data-folder \"SÖKVÄG TILL DATAMAPPEN\"\n"
        "Programmet avslutas.\n";
    const std::string notInstalled = "Orvanta 8 är ej installerat eller ej installerat korrekt!\n";

    // The register's own trouble, as the window says it, then where the
    // data folder's path came from.
    const std::string registerPath = Utf8(Data(L"ORVW.AVS"));
    const std::string source = "Sökvägen till Datamappen kommer från filen " +
                               Utf8(installation_.LocationFile(L"Data.txt")) +
                               ".\nProgrammet avslutas.\n";
    WriteBytes(Data(L"ORVW.AVS"), std::string(10, 'x'));
    Result result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "Kontoregistret ORVW.AVS är för kort för att vara ett kontoregister "
              "(10 byte):\n" +
                  registerPath + "\n" + source);
    {
        testsupport::HeldOpenFile held(Data(L"ORVW.AVS"));
        ASSERT_TRUE(held.Holding());
        result = RunConsole({L"--clean", L"--yes"});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err,
                  "Kontoregistret ORVW.AVS kunde inte läsas, eftersom ett annat program har det "
                  "öppet (till exempel Orvanta medan det gör en säkerhetskopia):\n" +
                      registerPath +
                      "\nVänta tills Orvanta är klart, eller stäng Orvanta, och starta sedan "
                      "programmet igen.\n" +
                      source);
    }
    ASSERT_TRUE(DeleteFileW(Data(L"ORVW.AVS").c_str()));
    result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "Kontoregistret ORVW.AVS finns inte i Datamappen:\n" + registerPath + "\n" + source);

    // The location file that stopped the start-up, and why.
    const std::string version = "Filen " + Utf8(installation_.LocationFile(L"Version.txt"));
    WriteBytes(installation_.LocationFile(L"Version.txt"), "ORVANTA  7.2");
    result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              notInstalled + version + " anger en annan version än Orvanta 8.\n" + hint);
    {
        testsupport::HeldOpenFile held(installation_.LocationFile(L"Version.txt"));
        ASSERT_TRUE(held.Holding());
        result = RunConsole({L"--clean", L"--yes"});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, notInstalled + version +
                                  " kunde inte läsas: används av ett annat program (fel 32).\n" +
                                  hint);
    }
    ASSERT_TRUE(DeleteFileW(installation_.LocationFile(L"Version.txt").c_str()));
    result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, notInstalled + version + " finns inte.\n" + hint);
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
}

TEST_F(ConsoleTest, DataFolderOnTheCommandLine) {
    // Another folder than the located one, named with letters outside the
    // ANSI code page and without its closing backslash.
    const std::wstring other = root_ / L"Annan \u03a9\u65e5";
    WriteBytes(other + L"\\ORVW.AVS", testsupport::RegisterImage({}));
    WriteBytes(other + L"\\C1234567.DBF", "x");
    WriteBytes(Data(L"photo.jpg"), "x");
    const Result result = RunConsole({L"--data-folder", other, L"--clean", L"--yes", L"--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(json::parse(result.out)["dataFolder"], Utf8(other + L"\\"));
    EXPECT_FALSE(
        testsupport::Exists(other + L"\\C1234567.DBF"));  // an empty register keeps no account
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
}

TEST_F(ConsoleTest, QuotedDataFolderWithClosingBackslashOnARealCommandLine) {
    // Written as a .bat file or PowerShell's completion writes it: the
    // backslash before the closing quote makes Windows keep the quote and
    // run on to the end of the line in one argument.
    const std::wstring other = root_ / L"Bj\u00e4sta \u00c5keri AB\\Orvanta Data";
    WriteBytes(other + L"\\ORVW.AVS", testsupport::RegisterImage({}));
    const std::wstring quoted = L" --data-folder \"" + other + L"\\\"";
    struct Case {
        std::wstring line;
        int exitCode;
        bool deleted;
    } cases[] = {
        {quoted + L" --clean --yes --json", 0, true},  // switches swallowed behind the quote
        {L" --json" + quoted, 0, false},               // the folder at the end of the line
        {L" --clean --json --yes" + quoted, 0, true},
        {quoted + L" --clean", 3, false},  // --clean recovered: it asks, and no answer is a no
    };
    for (const Case& c : cases) {
        WriteBytes(other + L"\\photo.jpg", "x");
        const Result result = RunConsoleLine(c.line);
        const std::string label = Utf8(c.line);
        EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.err;
        EXPECT_EQ(!testsupport::Exists(other + L"\\photo.jpg"), c.deleted) << label;
        if (c.exitCode == 0) {
            EXPECT_EQ(json::parse(result.out)["dataFolder"], Utf8(other + L"\\")) << label;
        }
    }
}

// --clean --move-to and --restore, through the real program on real folders.
class MoveToTest : public ConsoleTest {
  protected:
    // The one dated folder a clean made in undan_, or empty.
    std::wstring DatedFolder() const {
        std::wstring found;
        for (const std::wstring& entry : TreeListing(undan_)) {
            if (entry.find(L'\\') == entry.size() - 1) {
                EXPECT_TRUE(found.empty()) << "a second dated folder";
                found = undan_ + L"\\" + entry.substr(0, entry.size() - 1);
            }
        }
        return found;
    }
    Result MoveClean() {
        return RunConsole({L"--json", L"--clean", L"--yes", L"--move-to", undan_});
    }

    // An empty account file is judged "tom fil"; just before its move Orvanta
    // saves it as it saves a file, the old one renamed away and the new one
    // written under its name. What is moved is the file that was judged, never
    // the one written meanwhile: that stays where Orvanta put it. Under Wine a
    // rename through a handle renames whatever the handle's old name names now
    // (checked: a file held open, renamed away by another program and another
    // file written under its name; the rename through the handle moved the new
    // file), so there the judged file cannot be moved and stays too, and the
    // line says it changed meanwhile. Across volumes the copy begins only while
    // the file under its name is the judged one, so the new file stays too.
    void ExpectAFileSavedBeforeItsMoveStays() {
        const std::wstring path = data_ + L"\\C1234567.DBF";
        WriteBytes(path, "");
        Result run;
        {
            bool saved = false;
            testsupport::ScopedWriteFaultHook hook(
                [&](platform::WriteOperation op, std::wstring_view name) {
                    if (op == platform::WriteOperation::Move && !saved &&
                        name.ends_with(L"\\C1234567.DBF")) {
                        saved = true;
                        EXPECT_TRUE(MoveFileW(path.c_str(), (path + L".gammal").c_str()));
                        WriteBytes(path, "written by Orvanta");
                    }
                    return DWORD{0};
                });
            run = RunInProcess({L"--clean", L"--yes", L"--move-to", undan_});
            EXPECT_TRUE(saved) << "the move was reached";
        }
        ASSERT_TRUE(testsupport::Exists(path)) << "the file written meanwhile was moved\n"
                                               << run.out;
        EXPECT_EQ(testsupport::ReadAllBytes(path), "written by Orvanta") << run.out << run.err;
        const std::wstring placed = DatedFolder() + L"\\Datamapp\\C1234567.DBF";
        if (testsupport::Exists(placed)) {
            EXPECT_EQ(testsupport::ReadAllBytes(placed), "") << "only the judged file is moved";
        } else {
            EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
            ExpectContains(run.out, {"Kunde inte flyttas  C1234567.DBF (0 byte): tom fil; ",
                                     "tillkom eller ändrades medan det flyttades"});
        }
    }

    std::wstring undan_ = root_ / L"Undan";
};

// The same with the set-aside folder on another volume, where a move is a
// copy and then a deletion.
class MoveToOtherVolumeTest : public MoveToTest {
  protected:
    void SetUp() override {
        if (!second_.Ready()) {
            GTEST_SKIP() << "no second volume here (a drive letter on another file system)";
        }
        undan_ = second_.Path() + L"\\Undan";
    }

    testsupport::SecondVolume second_;
};

// A preview's path ("old\", "BACKUP\stale.jpg") as its place in the
// set-aside folder ("Datamapp\old", "BACKUP\stale.jpg").
std::set<std::string> Places(const std::set<std::string>& previewPaths) {
    std::set<std::string> places;
    for (std::string path : previewPaths) {
        if (path.back() == '\\') path.pop_back();
        places.insert(path.rfind("BACKUP\\", 0) == 0 ? path : "Datamapp\\" + path);
    }
    return places;
}

TEST_F(MoveToTest, MovesWhatThePreviewListedAndRestoreGivesTheSameTreeBack) {
    MixedTree();  // with a read-only hidden file, subfolders, both walks
    WriteBytes(Data(L"deep\\er\\f.DAT"), "x");
    SetFileAttributesW(Data(L"deep\\er").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const auto before = Contents(data_);

    const Result preview = RunConsole({L"--json"});
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    const Result clean = MoveClean();
    ASSERT_EQ(clean.exitCode, 0) << clean.err;

    const std::set<std::string> listed = Paths(json::parse(preview.out), "action", "delete");
    EXPECT_EQ(listed.size(), 9u);
    EXPECT_EQ(Paths(json::parse(clean.out), "outcome", "moved"), listed);
    const std::wstring dated = DatedFolder();
    ASSERT_FALSE(dated.empty());
    std::set<std::string> manifested;
    const json manifest = json::parse(testsupport::ReadAllBytes(dated + L"\\manifest.json"));
    for (const json& entry : manifest["entries"]) {
        manifested.insert(entry["place"].get<std::string>());
    }
    EXPECT_EQ(manifested, Places(listed));
    EXPECT_EQ(TreeListing(data_).size(), 9u);  // what a clean that deletes leaves
    ExpectContains(clean.err, {"Flyttat till: ", "ORVCleanC --restore"});

    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    ExpectContains(restore.out, {"Återställdes", "photo.jpg\n", "Kvar i mappen: ingenting\n"});
    EXPECT_EQ(Contents(data_), before);
    EXPECT_FALSE(testsupport::Exists(dated));
}

// A move says what it moves and moved, before the question and after it;
// it deletes nothing, so it speaks of no deletion.
TEST_F(MoveToTest, TheCleanSaysWhereToAndAMovedEntryReadsMoved) {
    MixedTree();
    const Result answeredNo = RunConsole({L"--clean", L"--move-to", undan_}, "nej\n");
    EXPECT_EQ(answeredNo.exitCode, 3);
    // The question goes to the error stream when the output is no console.
    ExpectContains(answeredNo.err,
                   {"Att flytta undan: 6 filer och 2 mappar (som innehåller 3 filer)\n",
                    "Flyttas till: ", Utf8(undan_ + L"\\Rensning_").c_str(),
                    "Avbrutet: ingenting flyttades.\n"});
    ExpectContains(answeredNo.out, {"Flyttas      photo.jpg (5 byte): "});
    EXPECT_TRUE(DatedFolder().empty()) << "a cleaning that did not happen leaves no folder";

    const Result clean = RunConsole({L"--clean", L"--move-to", undan_}, "ja\n");
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    ExpectContains(clean.out,
                   {"Flyttas      photo.jpg (5 byte): ", "Flyttades           photo.jpg (5 byte): ",
                    "\nFlyttade undan: 6 filer och 2 mappar (som innehöll 3 filer)\n"
                    "Sammanlagt:     ",
                    "Flyttat till: "});
    for (const Result* run : {&answeredNo, &clean}) {
        for (const char* deletion : {"Radera", "radera"}) {
            EXPECT_EQ(run->out.find(deletion), std::string::npos) << run->out;
            EXPECT_EQ(run->err.find(deletion), std::string::npos) << run->err;
        }
    }
}

// One run, one time: the log of a move carries the name of the folder the
// entries went into, though the answer came seconds after the folder was
// shown.
TEST_F(MoveToTest, TheLogAndTheSetAsideFolderOfARunCarryOneTime) {
    MixedTree();
    const Result clean = RunConsole({L"--clean", L"--move-to", undan_}, "ja\n", L"ORVCleanC.exe",
                                    Streams::TwoFiles, [] { Sleep(2100); });
    ASSERT_EQ(clean.exitCode, 0) << clean.err;
    const std::wstring dated = DatedFolder();
    ASSERT_FALSE(dated.empty());
    ExpectContains(clean.err, {("Flyttas till: " + Utf8(dated)).c_str()});
    const std::wstring name = dated.substr(dated.rfind(L'\\') + 1);
    EXPECT_EQ(TreeListing(root_ / L"Local\\ORVClean\\Loggar"),
              std::vector<std::wstring>{name + L".log"});
}

// A move's log names the set-aside folder and counts what was moved, not
// deleted; the JSON names the log and the folder. The restore writes a log of
// its own beside it, says where, and --logs tells the two apart.
TEST_F(MoveToTest, TheLogsOfAMoveAndItsRestoreSayWhereTheEntriesWent) {
    MixedTree();
    const Result clean = MoveClean();
    ASSERT_EQ(clean.exitCode, 0) << clean.err;
    const std::wstring dated = DatedFolder();
    const json document = json::parse(clean.out);
    EXPECT_EQ(document["setAsideFolder"], Utf8(dated));
    ASSERT_TRUE(document["log"].is_string());
    const std::string movedLog = testsupport::ReadAllBytes(
        platform::WideFromUtf8(document["log"].get<std::string>()).value_or(L"?"));
    ExpectContains(movedLog,
                   {"Typ: flytt\r\n", ("Flyttat till: " + Utf8(dated) + "\r\n").c_str(),
                    "Resultat: 8 flyttade, 0 kvar\r\n", "Flyttades: photo.jpg (",
                    "\r\nFlyttade filer: 6\r\nFlyttade mappar: 2 (som innehöll 3 filer)\r\n"});
    EXPECT_EQ(movedLog.find("Raderade"), std::string::npos);
    EXPECT_EQ(movedLog.find("raderade"), std::string::npos);

    const Result preview = RunConsole({L"--json"});
    const json previewed = json::parse(preview.out);
    EXPECT_TRUE(previewed["log"].is_null()) << "a preview writes no log";
    EXPECT_TRUE(previewed["setAsideFolder"].is_null());

    WriteBytes(Data(L"MWN.POS"), "new");  // made again after the clean
    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 1) << restore.err;
    const std::wstring folder = root_ / L"Local\\ORVClean\\Loggar";
    std::wstring restoreLog;
    for (const std::wstring& name : TreeListing(folder)) {
        if (name.starts_with(L"Återställning_")) restoreLog = folder + L"\\" + name;
    }
    ASSERT_FALSE(restoreLog.empty()) << restore.out;
    ExpectContains(restore.out,
                   {("\nLoggen över återställningen: " + Utf8(restoreLog) + "\n").c_str()});
    const std::string restored = testsupport::ReadAllBytes(restoreLog);
    ExpectContains(restored, {"Typ: återställning\r\n", ("Datamapp: " + Utf8(data_)).c_str(),
                              ("Återställt från: " + Utf8(dated) + "\r\n").c_str(),
                              "Resultat: 7 återställda, 1 kvar\r\n", "Återställdes       ",
                              "Finns redan        ", "MWN.POS: ligger kvar i ",
                              "\r\nÅterställda: 5 filer och 2 mappar\r\nKvar i mappen: 1 fil\r\n"});

    const Result list = RunConsole({L"--logs"});
    ExpectContains(list.out, {"1. ", "  ORVCleanC  återställning\n",
                              ("   Återställt från: " + Utf8(dated) + "\n").c_str(),
                              "   Resultat: 7 återställda, 1 kvar\n", "2. ", "  ORVCleanC  flytt\n",
                              ("   Flyttat till: " + Utf8(dated) + "\n").c_str(),
                              "   Resultat: 8 flyttade, 0 kvar\n"});
    EXPECT_LT(list.out.find("återställning\n"), list.out.find("flytt\n")) << "newest first";
}

TEST_F(MoveToTest, RestoreNeverOverwritesAnEntryThatCameBack) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    WriteBytes(Data(L"MWN.POS"), "new");  // made again after the clean
    WriteBytes(Data(L"old\\new.txt"), "new");

    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 1) << restore.err;
    ExpectContains(restore.out,
                   {"Finns redan", "MWN.POS: ligger kvar i ", "Kvar i mappen: 1 fil och 1 mapp\n"});
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"MWN.POS")), "new");
    EXPECT_EQ(testsupport::ReadAllBytes(dated + L"\\Datamapp\\MWN.POS"), "12345");
    EXPECT_FALSE(testsupport::Exists(Data(L"old\\c.dat")));
    EXPECT_TRUE(testsupport::Exists(dated + L"\\Datamapp\\old\\c.dat"));
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"photo.jpg")), "12345");  // the rest is back
}

TEST_F(MoveToTest, AnEntryThatCannotBeMovedStaysAndCountsAsNotDeleted) {
    MixedTree();
    testsupport::HeldOpenFile held(Data(L"MWN.POS"));  // a real second process
    ASSERT_TRUE(held.Holding());
    const Result clean = RunConsole({L"--clean", L"--yes", L"--move-to", undan_});
    EXPECT_EQ(clean.exitCode, 1) << clean.err;
    ExpectContains(clean.out, {"Kunde inte flyttas  MWN.POS (5 byte): ",
                               "Flyttades           photo.jpg", "Kunde inte flyttas: 1 fil\n"});
    const json document =
        json::parse(RunConsole({L"--json", L"--clean", L"--yes", L"--move-to", undan_ + L"2"}).out);
    const std::string log = testsupport::ReadAllBytes(
        platform::WideFromUtf8(document["log"].get<std::string>()).value_or(L"?"));
    ExpectContains(log, {"\r\nKunde inte flyttas: MWN.POS (", "\r\nKunde inte flyttas: 1 fil\r\n"});
    EXPECT_EQ(log.find("raderas"), std::string::npos) << log;
    EXPECT_TRUE(testsupport::Exists(Data(L"MWN.POS")));
    const std::wstring dated = DatedFolder();
    EXPECT_FALSE(testsupport::Exists(dated + L"\\Datamapp\\MWN.POS"));
    EXPECT_EQ(testsupport::ReadAllBytes(dated + L"\\manifest.json").find("MWN.POS"),
              std::string::npos);
}

TEST_F(MoveToTest, AFolderThatCannotTakeTheEntriesStopsTheCleanBeforeAnything) {
    MixedTree();
    WriteBytes(root_ / L"afile", "x");
    const auto before = Contents(data_);
    // A drive letter of its own (as subst makes one) that leads into the
    // data folder: the set-aside folder would land in old\ by that road.
    const testsupport::DriveLetter intoData(Data(L"old"));
    ASSERT_TRUE(intoData.Ready()) << "no drive letter of our own here";
    struct Case {
        std::wstring folder;
        const char* message;
    } cases[] = {
        {Data(L"Undan"), "ligger i Datamappen"},
        {Data(L"BACKUP\\Undan"), "ligger i Datamappen"},
        {data_, "ligger i Datamappen"},
        {root_ / L"afile\\Undan", "kunde inte skapas"},
        {intoData.Root() + L"q", "ligger i Datamappen"},
    };
    for (const Case& c : cases) {
        const Result result = RunConsole({L"--clean", L"--yes", L"--move-to", c.folder});
        EXPECT_EQ(result.exitCode, 2) << Utf8(c.folder);
        ExpectContains(result.err, {c.message});
        EXPECT_EQ(Contents(data_), before) << Utf8(c.folder);
    }
}

// Orvanta's program folder where a setting puts it in the data folder: every
// report names it as kept, also where only what goes is listed, and a clean
// leaves it whole.
TEST_F(ConsoleTest, AProgramFolderInTheDataFolderIsNamedAsKeptAndStays) {
    MixedTree();
    WriteBytes(Data(L"Prog\\ORV.EXE"), "program");
    WriteBytes(root_ / L"Local\\TOLMERA\\ORVANTA\\Program.txt",
               platform::ToAnsiText(Data(L"Prog")) + "\\");
    const Result preview = RunConsole({});
    EXPECT_EQ(preview.exitCode, 0) << preview.err;
    ExpectContains(preview.out, {"Behålls      Prog\\: Orvantas programmapp\n",
                                 "Att radera: 6 filer och 2 mappar (som innehåller 3 filer)\n"});

    const json listed = json::parse(RunConsole({L"--json"}).out);
    json prog;
    for (const json& entry : listed["entries"]) {
        if (entry["path"] == "Prog\\") prog = entry;
    }
    EXPECT_EQ(prog["action"], "keep");
    EXPECT_EQ(prog["type"], "folder");
    EXPECT_EQ(prog["rule"], "program-folder");
    EXPECT_EQ(prog["reason"], "Orvantas programmapp");

    const Result clean = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    ExpectContains(clean.out, {"Behölls             Prog\\: Orvantas programmapp\n"});
    EXPECT_EQ(testsupport::ReadAllBytes(Data(L"Prog\\ORV.EXE")), "program");
    const std::wstring logs = root_ / L"Local\\ORVClean\\Loggar";
    const std::vector<std::wstring> written = TreeListing(logs);
    ASSERT_EQ(written.size(), 1u);
    ExpectContains(testsupport::ReadAllBytes(logs + L"\\" + written[0]),
                   {"Behölls: Prog\\ (Orvantas programmapp)\r\n"});
}

// A LOCALAPPDATA in the data folder: the log folder there stays with the
// logs in it, no new log is written there, and the clean says so.
TEST_F(ConsoleTest, ALogThatWouldLandInTheDataFolderIsNotWrittenAndThatIsSaid) {
    MixedTree();
    const std::wstring local = Data(L"Local");
    const std::wstring older = L"ORVClean\\Loggar\\Rensning_2024-01-01_00-00-00.log";
    WriteBytes(local + L"\\" + older, "an older log");
    testsupport::ScopedEnvironmentVariable localAppData(L"LOCALAPPDATA", local.c_str());
    const Result clean = RunConsole({L"--data-folder", data_, L"--clean", L"--yes"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    ExpectContains(clean.out,
                   {"Behölls             Local\\: innehåller mappen med loggarna över rensningar\n",
                    ("Loggen över rensningen skrevs inte: loggmappen " + Utf8(local) +
                     "\\ORVClean\\Loggar ligger i Datamappen")
                        .c_str()});
    EXPECT_EQ(TreeListing(local),
              (std::vector<std::wstring>{L"ORVClean\\", L"ORVClean\\Loggar\\", older}));
}

// While old\ is copied to the other volume, a file appears in it: the clean
// takes only what it copied. The new file stays in old\, which is named as
// not moved, with the file that stopped it; a restore puts the rest back
// beside it.
TEST_F(MoveToOtherVolumeTest, AFileThatAppearsWhileAFolderIsMovedStaysAndIsNamed) {
    MixedTree();
    auto expected = Contents(data_);
    Result clean;
    {
        bool done = false;
        testsupport::ScopedWriteFaultHook hook([&](platform::WriteOperation op,
                                                   std::wstring_view name) {
            if (op == platform::WriteOperation::Copy && !done && name.ends_with(L"\\old\\c.dat")) {
                done = true;  // old\ was listed, and a\b.dat copied
                WriteBytes(Data(L"old\\ny.txt"), "new");
            }
            return DWORD{0};
        });
        clean = RunInProcess({L"--clean", L"--yes", L"--move-to", undan_});
    }
    EXPECT_EQ(clean.exitCode, 1) << clean.out << clean.err;
    ExpectContains(clean.out, {"Kunde inte flyttas  old\\ (10 byte): undermapp med 2 filer; "
                               "stoppades av old\\ny.txt: tillkom eller ändrades medan det "
                               "flyttades, och ligger kvar\n",
                               "Flyttades           photo.jpg"});
    EXPECT_EQ(TreeListing(Data(L"old")), std::vector<std::wstring>{L"ny.txt"});

    const Result restore = RunConsole({L"--restore", DatedFolder(), L"--yes"});
    EXPECT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    ExpectContains(restore.out, {"Återställdes", "\\old\n", "Kvar i mappen: ingenting\n"});
    expected[L"old\\ny.txt"] = "new|" + std::to_string(FILE_ATTRIBUTE_ARCHIVE);
    const auto after = Contents(data_);
    EXPECT_EQ(after.size(), expected.size());
    for (const auto& [path, content] : expected) {
        const auto it = after.find(path);
        ASSERT_NE(it, after.end()) << testing::PrintToString(path);
        if (path != L"old\\ny.txt") {
            EXPECT_EQ(it->second, content) << testing::PrintToString(path);
        }
    }
}

TEST_F(MoveToTest, AFileSavedJustBeforeItsMoveStaysUnmoved) {
    ExpectAFileSavedBeforeItsMoveStays();
}

TEST_F(MoveToOtherVolumeTest, AFileSavedJustBeforeItsMoveStaysUnmoved) {
    ExpectAFileSavedBeforeItsMoveStays();
}

// A run stopped dead while it copies old\ (after one of its two files):
// nothing of old\ is at its place in the set-aside folder, only a copy under
// a name of its own. When old\ is gone from the data folder later, a restore
// does not put back the part of it that was copied, and says why.
TEST_F(MoveToOtherVolumeTest, ARunStoppedWhileCopyingLeavesNoPartialCopyForARestore) {
    MixedTree();
    const Result killed =
        RunConsole({L"copy", L"\\old\\c.dat", L"1", L"--clean", L"--yes", L"--move-to", undan_}, "",
                   L"killed_run.exe");
    ASSERT_EQ(killed.exitCode, 86) << killed.out << killed.err;
    const std::wstring dated = DatedFolder();
    EXPECT_FALSE(testsupport::Exists(dated + L"\\Datamapp\\old"));
    EXPECT_EQ(Contents(Data(L"old")).size(), 3u);               // whole: a\, a\b.dat, c.dat
    ASSERT_EQ(RunConsole({L"--clean", L"--yes"}).exitCode, 0);  // old\ goes for good

    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.out.find("\\old\n"), std::string::npos) << restore.out;
    ExpectContains(restore.out, {"Ofullständig kopia ", "Den läggs inte tillbaka.\n",
                                 "Återställdes       ", "Kvar i mappen: ingenting\n"});
    EXPECT_FALSE(testsupport::Exists(Data(L"old")));
    EXPECT_TRUE(testsupport::Exists(dated));  // with the incomplete copy in it
}

// A run stopped dead while it deletes what it copied of old\ (after a\b.dat
// and a\): the copy is complete at its place, the original half gone. A
// restore puts back into old\ what it is missing; the copy of c.dat, still
// the same as the file in old\, adds nothing and goes.
TEST_F(MoveToOtherVolumeTest, ARunStoppedWhileDeletingWhatItCopiedIsMadeWholeByARestore) {
    MixedTree();
    const auto before = Contents(data_);
    const Result killed =
        RunConsole({L"remove", L"\\old\\c.dat", L"1", L"--clean", L"--yes", L"--move-to", undan_},
                   "", L"killed_run.exe");
    ASSERT_EQ(killed.exitCode, 86) << killed.out << killed.err;
    EXPECT_EQ(TreeListing(Data(L"old")), std::vector<std::wstring>{L"c.dat"});

    const Result restore = RunConsole({L"--restore", DatedFolder(), L"--yes"});
    EXPECT_EQ(restore.exitCode, 0) << restore.out;
    ExpectContains(restore.out, {"Återställdes       ", "\\old\n", "Kvar i mappen: ingenting\n"});
    EXPECT_EQ(Contents(data_), before);
    EXPECT_TRUE(DatedFolder().empty());
}

// A restore stopped dead while it copies old\ back into the data folder
// (after one of its two files) leaves its copy there under a name of its
// own. The next restore puts old\ back whole and names that copy, as the
// manifest recorded it, and goes on naming it, folder and manifest kept,
// until it is gone.
TEST_F(MoveToOtherVolumeTest, ARestoreStoppedWhileCopyingIsNamedByTheNextOne) {
    MixedTree();
    const auto before = Contents(data_);
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    const Result killed = RunConsole(
        {L"copy", L"\\old\\c.dat", L"1", L"--restore", dated, L"--yes"}, "", L"killed_run.exe");
    ASSERT_EQ(killed.exitCode, 86) << killed.out << killed.err;
    const std::wstring copy = Data(L"Ofullständig kopia");
    ASSERT_TRUE(testsupport::Exists(copy));

    // What went back before the stop is missing from the folder now ("Saknas").
    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    const std::string named = "Ofullständig kopia " + Utf8(copy) + ": en återställning avbröts";
    ExpectContains(restore.out, {named.c_str(), "Kvar i mappen: ingenting\n"});
    EXPECT_TRUE(testsupport::Exists(copy));  // named, not deleted
    testsupport::RemoveTree(copy);
    EXPECT_EQ(Contents(data_), before);
    ASSERT_TRUE(testsupport::Exists(dated));

    const Result again = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(again.out.find("Ofullständig kopia"), std::string::npos) << again.out;
    EXPECT_TRUE(DatedFolder().empty());
}

// Edited by hand, a manifest may name any folder: a restore writes only into
// the data folder it names, while that folder still holds the register, and
// every entry only at its own place in it, however reached.
TEST_F(MoveToTest, RestoreWritesOnlyIntoTheDataFolderItCameFrom) {
    MixedTree();
    WriteBytes(root_ / L"Outside\\canary.dat", "alive");
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    const std::wstring manifestPath = dated + L"\\manifest.json";
    const json original = json::parse(testsupport::ReadAllBytes(manifestPath));
    auto edit = [&](const std::function<void(json&)>& change) {
        json manifest = original;
        change(manifest);
        WriteBytes(manifestPath, manifest.dump(2));
    };
    auto entry = [](json& manifest, const std::string& place) -> json& {
        for (json& e : manifest["entries"]) {
            if (e["place"] == place) return e;
        }
        throw std::runtime_error(place);
    };
    const auto data = Contents(data_);
    const auto outside = Contents(root_ / L"Outside");

    // Another folder, without a register, or none at all: nothing is done,
    // and the register is said to be missing as at start-up.
    struct Other {
        std::wstring folder;
        std::string says;
    } const others[] = {
        {root_ / L"Outside", "Kontoregistret ORVW.AVS finns inte i Datamappen " +
                                 Utf8(root_ / L"Outside") + ", som förteckningen anger, "},
        {root_ / L"Saknas",
         "Datamappen " + Utf8(root_ / L"Saknas") + ", som förteckningen anger, kan inte öppnas: "},
    };
    for (const Other& other : others) {
        edit([&](json& m) { m["dataFolder"] = Utf8(other.folder); });
        const Result result = RunConsole({L"--restore", dated, L"--yes"});
        EXPECT_EQ(result.exitCode, 2) << result.out;
        EXPECT_TRUE(result.err.starts_with(other.says)) << result.err;
        EXPECT_TRUE(result.err.ends_with(".\nIngenting återställdes.\n")) << result.err;
        EXPECT_EQ(Contents(data_), data);
        EXPECT_EQ(Contents(root_ / L"Outside"), outside);
    }

    // The right folder, but two entries lead out of it, and BACKUP is now a
    // link to a folder outside it.
    edit([&](json& m) {
        entry(m, "Datamapp\\photo.jpg")["from"] = Utf8(root_ / L"Outside\\photo.jpg");
        entry(m, "Datamapp\\MWN.POS")["from"] = Utf8(data_ + L"\\..\\Outside\\MWN.POS");
    });
    ASSERT_TRUE(MoveFileW(Data(L"BACKUP").c_str(), (root_ / L"Backup.away").c_str()));
    ASSERT_TRUE(testsupport::MakeFolderLink(root_ / L"Outside", Data(L"BACKUP")));
    const Result result = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    ExpectContains(result.out,
                   {("Vägrades           " + Utf8(root_ / L"Outside\\photo.jpg") +
                     ": ligger inte i Datamappen; ligger kvar i ")
                        .c_str(),
                    "Vägrades           ", "\\..\\Outside\\MWN.POS: ligger inte i Datamappen",
                    "BACKUP\\stale.jpg: ligger inte i Datamappen", "Återställdes       ",
                    "C7654321", "Kvar i mappen: 3 filer och 1 mapp\n"});
    EXPECT_EQ(Contents(root_ / L"Outside"), outside);
    EXPECT_TRUE(testsupport::Exists(dated + L"\\Datamapp\\photo.jpg"));
    EXPECT_TRUE(testsupport::Exists(dated + L"\\BACKUP\\stale.jpg"));
    EXPECT_TRUE(testsupport::Exists(Data(L"C7654321.DBF")));  // the rest went back
}

TEST_F(MoveToTest, RestoreShowsTheDataFolderAndAsksFirst) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    const auto moved = Contents(data_);
    for (const char* answer : {"nej\n", ""}) {
        const Result no = RunConsole({L"--restore", dated}, answer);
        EXPECT_EQ(no.exitCode, 3);
        // Not on a console: the question, with the folder, on the error stream.
        ExpectContains(no.err,
                       {("Datamapp: " + Utf8(data_) + "\n").c_str(),
                        "Vill du fortsätta? (ja/nej): ", "Avbrutet: ingenting återställdes.\n"});
        EXPECT_EQ(Contents(data_), moved);
    }
    const Result yes = RunConsole({L"--restore", dated}, "ja\n");
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    ExpectContains(yes.out, {("Datamapp: " + Utf8(data_) + "\n").c_str(), "Återställdes"});
    EXPECT_TRUE(testsupport::Exists(Data(L"photo.jpg")));
}

// What --restore says of each kind of folder it may be given. The folder
// --move-to was given lists the set-aside folders in it, newest first, each
// with its date, its data folder and the command that restores it.
TEST_F(MoveToTest, RestoreSaysWhatTheFolderItWasGivenIs) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    std::vector<std::wstring> runs;  // oldest first: a second in the same second has "_02"
    for (const std::wstring& entry : TreeListing(undan_)) {
        if (entry.find(L'\\') == entry.size() - 1)
            runs.push_back(entry.substr(0, entry.size() - 1));
    }
    ASSERT_EQ(runs.size(), 2u);
    std::sort(runs.begin(), runs.end(), [](const std::wstring& a, const std::wstring& b) {
        return a.substr(9, 19) + (a.size() > 28 ? a.substr(28) : L"") <
               b.substr(9, 19) + (b.size() > 28 ? b.substr(28) : L"");
    });
    const std::wstring newest = undan_ + L"\\" + runs[1];
    const std::wstring oldest = undan_ + L"\\" + runs[0];
    // Set-aside folders are judged by what they hold, not by their name;
    // a folder that only looks like one holds no manifest.
    testsupport::MakeFolders(undan_ + L"\\Annat");
    WriteBytes(undan_ + L"\\Rensning_2001-01-01_00-00-00\\x.txt", "x");
    WriteBytes(root_ / L"a file", "x");
    auto runText = [&](const std::wstring& run, const std::string& when) {
        std::string text = "\n";
        text += when;
        text += "  från " + Utf8(data_) + ", 6 filer och 2 mappar\n  ORVCleanC --restore \"" +
                Utf8(run);
        return text + "\"\n";
    };
    auto when = [](const std::wstring& run) {
        std::wstring time = run.substr(20, 8);
        std::replace(time.begin(), time.end(), L'-', L':');
        return Utf8(run.substr(9, 10) + L" " + time);
    };
    const std::string newestWhen = when(runs[1]);
    const std::string oldestWhen = when(runs[0]);
    const std::string listing =
        "I " + Utf8(undan_) +
        " finns 3 undanflyttade rensningar, nyaste först. Återställ en med kommandot under den:\n" +
        runText(newest, newestWhen) + runText(oldest, oldestWhen) +
        "\n2001-01-01 00:00:00  förteckningen kunde inte läsas: finns inte (fel 2)\n"
        "  ORVCleanC --restore \"" +
        Utf8(undan_ + L"\\Rensning_2001-01-01_00-00-00") + "\"\n";
    struct Case {
        std::wstring folder;
        int exitCode;
        std::string err;  // the whole error stream, or what it begins with for a restore
        bool restored;
    } cases[] = {
        {undan_, 2, listing, false},
        {undan_ + L"\\", 2, listing, false},
        {undan_ + L"\\Annat", 2,
         "I " + Utf8(undan_ + L"\\Annat") +
             " finns ingen undanflyttad rensning: varken manifest.json eller någon undermapp "
             "Rensning_<datum>.\n",
         false},
        {root_ / L"Nowhere", 2, "Mappen " + Utf8(root_ / L"Nowhere") + " finns inte.\n", false},
        {root_ / L"a file", 2,
         Utf8(root_ / L"a file") + " är en fil och ingen undanflyttad rensning.\n", false},
        {newest, 0, "", true},
    };
    for (const Case& c : cases) {
        const auto before = Contents(data_);
        const Result result = RunConsole({L"--restore", c.folder, L"--yes"});
        const std::string label = Utf8(c.folder);
        EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.err;
        EXPECT_EQ(result.err, c.err) << label;
        EXPECT_EQ(result.out.find("Återställdes") != std::string::npos, c.restored) << label;
        if (!c.restored) {
            EXPECT_EQ(Contents(data_), before) << label;
        }
    }
}

TEST_F(MoveToTest, AnEntryMissingFromTheFolderCountsAsMissingNotAsLeft) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    ASSERT_TRUE(DeleteFileW((dated + L"\\Datamapp\\MWN.POS").c_str()));
    const Result restore = RunConsole({L"--restore", dated, L"--yes"});
    EXPECT_EQ(restore.exitCode, 1);
    ExpectContains(restore.out, {"Saknas             ", "MWN.POS: finns inte i ",
                                 "Kvar i mappen: ingenting\nSaknas: 1 fil\n"});
}

// A mistyped --move-to folder is not made before the answer is yes, and a
// clean that moved nothing leaves none of what it made.
TEST_F(MoveToTest, AMoveToFolderIsMadeOnlyAfterYesAndGoesWhenNothingMoved) {
    const std::wstring typo = root_ / L"Unadn\\Rensningar";
    const Result nothing = RunConsole({L"--clean", L"--yes", L"--move-to", typo});
    EXPECT_EQ(nothing.exitCode, 0) << nothing.err;
    ExpectContains(nothing.out, {"Ingenting flyttades.\n"});
    EXPECT_FALSE(testsupport::Exists(root_ / L"Unadn"));

    MixedTree();
    const Result no = RunConsole({L"--clean", L"--move-to", typo}, "nej\n");
    EXPECT_EQ(no.exitCode, 3);
    ExpectContains(no.err, {("Flyttas till: " + Utf8(typo) + "\\Rensning_").c_str()});
    EXPECT_FALSE(testsupport::Exists(root_ / L"Unadn"));

    const Result yes = RunConsole({L"--clean", L"--move-to", typo}, "ja\n");
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_EQ(TreeListing(typo).front().rfind(L"Rensning_", 0), 0u);
}

TEST_F(ConsoleTest, HelpExplainsInSwedish) {
    const Result result = RunConsole({L"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* text :
         {"Användning: ORVCleanC", "--data-folder SÖKVÄG", "--keep", "--clean", "--yes", "--json",
          "--move-to MAPP", "--restore MAPP", "Slutstatus (ERRORLEVEL):\n  0  ", "\n  1  ",
          "\n  2  ", "\n  3  du svarade inte ja", "ORVCleanC > rapport.txt", "BOM",
          "Get-Content rapport.txt", "chcp 65001", "Get-Content -Encoding UTF8"}) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
}

}  // namespace

namespace {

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
        EXPECT_EQ(lines[at + 2],
                  i == 0 ? L"   Resultat: 0 raderade, 0 kvar" : L"   Resultat: 8 raderade, 0 kvar");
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

    struct Case {
        std::wstring argument;
        const char* message;
    } cases[] = {
        {L"..\\secret.txt", "ingen sökväg"},
        {L"../secret.txt", "ingen sökväg"},
        {root_ / L"Local\\secret.txt", "ingen sökväg"},
        {L"C:secret.txt", "ingen sökväg"},
        {L"..", "ingen sökväg"},
        {L"2", "finns ingen logg med nummer 2. "},
        {L"0", "finns ingen logg med nummer 0. "},
        {L"01", "finns ingen logg med nummer 01. "},
        {L"Rensning_2024-13-01_00-00-00.log",
         "finns ingen logg som heter Rensning_2024-13-01_00-00-00.log. "},
        {L"secret.txt", "finns ingen logg som heter secret.txt. "},
    };
    for (const Case& c : cases) {
        const Result result = RunConsole({L"--logs", c.argument});
        EXPECT_EQ(result.exitCode, 2) << Utf8(c.argument);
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

// One count, written the same way wherever a person reads it: in the
// console's totals, in the texts beside the JSON's numbers and in the log,
// grouped with a no-break space and with the noun in the right number. The
// window's summary keeps its plain digits.
TEST(CountsTable, TheSameInTheConsoleTheJsonAndTheLog) {
    struct Case {
        int count;
        std::wstring plain, grouped, files, folders;
        std::wstring twice;  // files and folders deleted together
    } cases[] = {
        {0, L"0", L"0", L"0 filer", L"0 mappar", L"0"},
        {1, L"1", L"1", L"1 fil", L"1 mapp", L"2"},
        {2, L"2", L"2", L"2 filer", L"2 mappar", L"4"},
        {1000, L"1000", L"1_000", L"1_000 filer", L"1_000 mappar", L"2_000"},
        {30020, L"30020", L"30_020", L"30_020 filer", L"30_020 mappar", L"60_040"},
    };
    auto nbsp = [](std::wstring text) {
        std::replace(text.begin(), text.end(), L'_', L'\u00a0');
        return text;
    };
    for (Case c : cases) {
        c.grouped = nbsp(c.grouped);
        c.files = nbsp(c.files);
        c.folders = nbsp(c.folders);
        c.twice = nbsp(c.twice);
        // count files deleted, count folders deleted holding one file each,
        // count files that could not be deleted: one stream for all three.
        console::Options options;
        options.clean = true;
        console::Tally tally;
        console::JsonReport jsonReport(options);
        records::RunLog log(L"ORVCleanC", L"C:\\Data\\", {2024, 5, 7, 9, 3, 2});
        console::Observers all{&tally, &jsonReport, &log};
        cleaning::RunCounts counts;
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
        counts.FilesDeleted = counts.FoldersDeleted = counts.EntriesLeft = c.count;

        const std::wstring console = console::TotalsText(tally.Totals(), cleaning::RunMode::Delete,
                                                         records::Removal::Delete);
        const std::vector<std::wstring> consoleLines = Lines(Utf8(console));
        // The value of the last line with the label: in the log, the totals
        // come after the entries' lines.
        auto value = [](const std::vector<std::wstring>& lines, const std::wstring& label) {
            for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
                const std::wstring& line = *it;
                if (line.starts_with(label + L":")) {
                    const size_t start = line.find_first_not_of(L' ', label.size() + 1);
                    return start == std::wstring::npos ? std::wstring() : line.substr(start);
                }
            }
            return std::wstring(L"(no line)");
        };
        const std::wstring held = c.count == 0 ? L"" : L" (som innehöll " + c.files + L")";
        const std::wstring failed = c.count == 0 ? L"(no line)" : c.files;
        EXPECT_EQ(value(consoleLines, L"Raderade filer"), c.grouped) << c.count;
        EXPECT_EQ(value(consoleLines, L"Raderade mappar"), c.grouped + held) << c.count;
        EXPECT_EQ(value(consoleLines, L"Kunde inte raderas"), failed) << c.count;

        const json document =
            json::parse(jsonReport.Document(L"C:\\Data\\", counts, tally.Totals()).dump());
        EXPECT_EQ(document["filesDeletedText"], Utf8(c.files)) << c.count;
        EXPECT_EQ(document["foldersDeletedText"], Utf8(c.folders)) << c.count;
        EXPECT_EQ(document["notDeletedText"], Utf8(c.count == 0 ? L"ingenting" : c.files));
        EXPECT_EQ(document["filesDeleted"], c.count);

        const std::vector<std::wstring> logLines = log.Lines(counts);
        EXPECT_EQ(value(logLines, L"Raderade filer"), c.grouped) << c.count;
        EXPECT_EQ(value(logLines, L"Raderade mappar"), c.grouped + held) << c.count;
        EXPECT_EQ(value(logLines, L"Kunde inte raderas"), failed) << c.count;
        EXPECT_EQ(value(logLines, L"Resultat"), c.twice + L" raderade, " + c.grouped + L" kvar")
            << c.count;

        const std::wstring summary = cleaning::SummaryText(counts);
        EXPECT_NE(summary.find(L"Antalet raderade filer: " + c.plain + L"\n"), std::wstring::npos)
            << c.count;
        EXPECT_TRUE(summary.find(L"Antalet raderade mappar: " + c.plain) != std::wstring::npos)
            << c.count;
    }
}

// One clean of a data folder at a time. While another holds the folder's
// lock (taken here by another spelling of its path: the lock follows the
// folder's identity), a clean says so and touches nothing, with or without
// the question; a lock whose holder ended without letting go is free.
TEST_F(ConsoleTest, ACleanWaitsForNoOtherCleanOfTheSameFolderAndTouchesNothing) {
    MixedTree();
    const auto before = Contents(data_);
    {
        platform::Result<platform::CleaningLock> held =
            platform::TakeCleaningLock(Upper(data_) + L"\\");
        ASSERT_TRUE(held);
        for (const std::vector<std::wstring>& arguments :
             {std::vector<std::wstring>{L"--clean", L"--yes"},
              std::vector<std::wstring>{L"--clean", L"--json", L"--yes"},
              std::vector<std::wstring>{L"--clean"}}) {
            const Result result = RunConsole(arguments, "ja\n");
            EXPECT_EQ(result.exitCode, 2) << arguments.size();
            ExpectContains(result.err, {"En rensning av den här Datamappen pågår redan.",
                                        "Ingenting raderades."});
            EXPECT_EQ(Contents(data_), before);
        }
    }
    // Its holder ended and never let go; its name lives on in this process.
    const platform::Result<std::wstring> name = platform::CleaningLockName(data_);
    ASSERT_TRUE(name);
    platform::UniqueKernelHandle abandoned;
    std::thread([&] { abandoned.Reset(CreateMutexW(nullptr, TRUE, name->c_str())); }).join();
    ASSERT_TRUE(abandoned);
    const Result result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(testsupport::Exists(Data(L"MWN.POS")));
    EXPECT_TRUE(testsupport::Exists(Data(L"Kontakt.DBF")));
}

// Not while a program runs from Orvanta's program folder, found by identity
// (Program.txt names it in another case): the clean names the program, asks
// to close it first and touches nothing; without --yes it does not even ask.
TEST_F(ConsoleTest, ACleanDoesNotStartWhileAProgramRunsFromOrvantasProgramFolder) {
    MixedTree();
    WriteBytes(installation_.LocationFile(L"Program.txt"), Utf8(Upper(root_.Path()) + L"\\"));
    WriteBytes(root_ / L"held.bin", "x");
    const auto before = Contents(data_);
    {
        const testsupport::HeldOpenFile orvanta(root_ / L"held.bin", root_.Path());
        ASSERT_TRUE(orvanta.Holding());
        for (const std::vector<std::wstring>& arguments :
             {std::vector<std::wstring>{L"--clean", L"--yes"},
              std::vector<std::wstring>{L"--clean"}}) {
            const Result result = RunConsole(arguments, "ja\n");
            EXPECT_EQ(result.exitCode, 2) << arguments.size();
            ExpectContains(result.err, {"Ett program i Orvantas programmapp körs: hold_open.exe.",
                                        "Stäng det först", "Ingenting raderades."});
            EXPECT_EQ(result.out.find("Vill du fortsätta?"), std::string::npos);
            EXPECT_EQ(Contents(data_), before);
        }
        // A preview changes nothing, so it is shown.
        EXPECT_EQ(RunConsole({}).exitCode, 0);
    }
    const Result result = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(testsupport::Exists(Data(L"MWN.POS")));
}

}  // namespace

namespace {

// A relative --data-folder and --move-to are made full once, against the
// directory the program was started in: the question and the report name
// the folder the entries go to. Taken again after the preview had made the
// data folder current, --move-to led into the data folder itself.
TEST_F(MoveToTest, RelativeFoldersAreMadeFullOnceAtStartUp) {
    MixedTree();
    const std::wstring here = root_ / L"Here";
    testsupport::MakeFolders(here);
    undan_ = here + L"\\Undan";
    const std::wstring oldCurrent = platform::CurrentFolder().Value();
    ASSERT_TRUE(platform::SetCurrentFolder(here));  // the program starts here
    const Result result =
        RunConsole({L"--clean", L"--yes", L"--data-folder", L"..\\Data", L"--move-to", L"Undan"});
    EXPECT_TRUE(platform::SetCurrentFolder(oldCurrent));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string moved = "Flyttat till: " + Utf8(undan_ + L"\\Rensning_");
    ExpectContains(result.out, {moved.c_str()});
    EXPECT_FALSE(DatedFolder().empty());
    EXPECT_FALSE(testsupport::Exists(Data(L"Undan")));
    EXPECT_TRUE(testsupport::Exists(Data(L"Kontakt.DBF")));
    EXPECT_FALSE(testsupport::Exists(Data(L"MWN.POS")));
}

// A relative --restore is made full once, against the directory the program
// was started in, as the question and the restore name it: the set-aside
// folder is found there, and what it holds goes back to the data folder.
TEST_F(MoveToTest, ARelativeRestoreFolderIsMadeFullOnceAtStartUp) {
    MixedTree();
    const auto before = Contents(data_);
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    ASSERT_FALSE(dated.empty());
    ASSERT_FALSE(testsupport::Exists(Data(L"MWN.POS")));
    const std::wstring name = dated.substr(dated.find_last_of(L'\\') + 1);
    const std::wstring oldCurrent = platform::CurrentFolder().Value();
    ASSERT_TRUE(platform::SetCurrentFolder(undan_));  // the program starts here
    const Result result = RunConsole({L"--restore", name, L"--yes"});
    EXPECT_TRUE(platform::SetCurrentFolder(oldCurrent));
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::string from = "Återställs från: " + Utf8(dated) + "\n";
    ExpectContains(result.out, {from.c_str(), "Återställdes", "Kvar i mappen: ingenting\n"});
    EXPECT_EQ(Contents(data_), before);
    EXPECT_FALSE(testsupport::Exists(dated));
}

// An earlier set-aside folder is never a data folder, nor a folder in one:
// a cleaning there would delete what a restore puts back.
TEST_F(MoveToTest, ASetAsideFolderIsNeverADataFolder) {
    MixedTree();
    ASSERT_EQ(MoveClean().exitCode, 0);
    const std::wstring dated = DatedFolder();
    ASSERT_FALSE(dated.empty());
    WriteBytes(dated + L"\\Datamapp\\ORVW.AVS",
               testsupport::RegisterImage({{"01234567", "09999999"}}));
    const auto before = Contents(dated);
    const Result result =
        RunConsole({L"--clean", L"--yes", L"--data-folder", dated + L"\\Datamapp"});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    const std::string sentence = "Datamappen " + Utf8(dated) +
                                 "\\Datamapp\\ rensas aldrig, eftersom den är en mapp som "
                                 "rensningen flyttar filer till, eller en mapp i en sådan (" +
                                 Utf8(dated) + ")";
    ExpectContains(result.err, {sentence.c_str()});
    EXPECT_EQ(Contents(dated), before);
}

// A data folder that is never cleaned: status 2 and the sentence, nothing
// touched, before any preview.
TEST_F(ConsoleTest, AFolderNeverCleanedIsRefusedAtStartUp) {
    const std::wstring logs = root_ / L"Local\\ORVClean\\Loggar";
    WriteBytes(logs + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    WriteBytes(logs + L"\\ORVCleanC_2024-05-01_10-00-00.log", "a log");
    const std::wstring location = root_ / L"Local\\TOLMERA\\ORVANTA";
    WriteBytes(location + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    struct Case {
        std::vector<std::wstring> arguments;
        std::wstring folder;  // the data folder, as the sentence names it
        const char* what;
    } cases[] = {
        {{L"--clean", L"--yes", L"--data-folder", logs},
         logs + L"\\",
         "mappen för rensningarnas loggar"},
        {{L"--clean", L"--yes", L"--data-folder", location},
         location + L"\\",
         "Orvantas mapp för inställningsfilerna"},

    };
    for (const Case& c : cases) {
        const auto before = Contents(root_.Path());
        const Result result = RunConsole(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        const std::string sentence =
            "Datamappen " + Utf8(c.folder) + " rensas aldrig, eftersom den är ";
        ExpectContains(result.err, {sentence.c_str(), c.what, "Ingenting har raderats."});
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Contents(root_.Path()), before);
    }
}

}  // namespace

namespace {

// Reads a file that another process is still writing.
std::string ReadShared(const std::wstring& path) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (file && ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

// While the question waits, the data folder's path comes to lead to
// Orvanta's location folder (the link at that path is put to lead there):
// right after the answer the folder is refused as at start-up, with status 2
// and the same sentence, and nothing in either folder is deleted.
TEST_F(ConsoleTest, AFolderThatBecameOneNeverCleanedIsRefusedAfterTheQuestion) {
    MixedTree();
    const std::wstring real = root_ / L"Real";
    ASSERT_TRUE(MoveFileW(data_.c_str(), real.c_str()));
    if (!testsupport::MakeFolderLink(real, data_)) {
        GTEST_SKIP() << "no folder links here";
    }
    const std::wstring location = root_ / L"Local\\TOLMERA\\ORVANTA";
    WriteBytes(location + L"\\ORVW.AVS", testsupport::RegisterImage({{"01234567", "09999999"}}));
    WriteBytes(location + L"\\MWN.POS", "Orvanta's own, by a name the preview listed");

    TempFolder io;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE answerRead = nullptr;
    HANDLE answerWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&answerRead, &answerWrite, &inherit, 0));
    const platform::UniqueKernelHandle in(answerRead);
    platform::UniqueKernelHandle answer(answerWrite);
    SetHandleInformation(answerWrite, HANDLE_FLAG_INHERIT, 0);
    auto create = [&](const wchar_t* name) {
        return platform::UniqueFile(CreateFileW((io / name).c_str(), GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    platform::UniqueFile out = create(L"out.txt");
    platform::UniqueFile err = create(L"err.txt");
    std::wstring commandLine = L"\"" + testsupport::ExecutableFolder() + L"ORVCleanC.exe\" --clean";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.Get();
    startup.hStdOutput = out.Get();
    startup.hStdError = err.Get();
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info));
    const platform::UniqueKernelHandle process(info.hProcess);
    CloseHandle(info.hThread);
    const bool asked = testsupport::WaitUntil(
        [&] { return ReadShared(io / L"err.txt").find("(ja/nej)") != std::string::npos; }, 30000);
    const bool linked = asked && testsupport::RepointFolderLink(location, data_);
    DWORD written = 0;
    WriteFile(answer.Get(), "ja\r\n", 4, &written, nullptr);
    answer.Reset();
    ASSERT_EQ(WaitForSingleObject(process.Get(), 60000), WAIT_OBJECT_0);
    ASSERT_TRUE(asked) << ReadShared(io / L"err.txt");
    if (!linked) {
        GTEST_SKIP() << "the link could not be put to lead elsewhere";
    }
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    EXPECT_EQ(code, 2u);
    const std::string sentence = "Datamappen " + Utf8(data_) +
                                 "\\ rensas aldrig, eftersom den är Orvantas mapp för "
                                 "inställningsfilerna Version.txt, Data.txt och Program.txt (" +
                                 Utf8(location) + ")";
    ExpectContains(ReadShared(io / L"err.txt"), {sentence.c_str()});
    EXPECT_TRUE(testsupport::Exists(location + L"\\MWN.POS"));
    EXPECT_TRUE(testsupport::Exists(real + L"\\MWN.POS"));
}

}  // namespace

namespace {

// Program.txt naming a folder that does not exist: the preview says so (on
// the error stream under --json, whose document stays whole), and the log of
// a clean too.
TEST_F(ConsoleTest, AProgramFolderThatDoesNotExistIsSaid) {
    MixedTree();
    const std::wstring missing = root_ / L"Orvanta 8\\";
    WriteBytes(root_ / L"Local\\TOLMERA\\ORVANTA\\Program.txt", platform::ToAnsiText(missing));
    const std::string note = "Orvantas programmapp " + Utf8(missing) + ", som filen Program.txt (" +
                             Utf8(root_ / L"Local\\TOLMERA\\ORVANTA\\Program.txt") +
                             ") anger, finns inte, så den skyddas inte.\n";
    const Result preview = RunConsole({});
    EXPECT_EQ(preview.exitCode, 0) << preview.err;
    ExpectContains(preview.out, {note.c_str()});
    const Result listed = RunConsole({L"--json"});
    ExpectContains(listed.err, {note.c_str()});
    EXPECT_TRUE(json::accept(listed.out)) << listed.out;
    const Result clean = RunConsole({L"--clean", L"--yes"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    const std::wstring logs = root_ / L"Local\\ORVClean\\Loggar";
    const std::vector<std::wstring> written = TreeListing(logs);
    ASSERT_EQ(written.size(), 1u);
    std::string logNote = note;
    logNote.insert(logNote.size() - 1, "\r");
    ExpectContains(testsupport::ReadAllBytes(logs + L"\\" + written[0]), {logNote.c_str()});

    testsupport::MakeFolders(missing);
    EXPECT_EQ(RunConsole({}).out.find("programmapp"), std::string::npos);
}

}  // namespace
