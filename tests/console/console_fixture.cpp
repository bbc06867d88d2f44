#include "tests/console/console_fixture.h"

#include <cwctype>

#include "console/run.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/text.h"
#include "platform/utf8_text.h"
#include "tests/support/wait.h"

namespace consoletest {

using nlohmann::json;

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

void KeepJsonDocument(const std::string& text, const char* kind) {
    wchar_t folder[1024];
    const DWORD length = GetEnvironmentVariableW(L"ORV_JSON_DOCUMENTS", folder, 1024);
    if (length == 0 || length >= 1024 || !text.starts_with("{")) {
        return;
    }
    static int kept = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(kind) + "-" +
                       (test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                        : std::string("outside-a-test")) +
                       "-" + std::to_string(++kept) + ".json";
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';  // a parameterised test's name
    }
    std::wstring path(folder);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    WriteBytes(path + L"\\" + platform::WideFromUtf8(name).value_or(L"x"), text);
}

namespace {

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
    KeepJsonDocument(result.out);
    result.errBytes = testsupport::ReadAllBytes(io / L"err.txt");
    result.err =
        FromWindowsLineEnds(WithoutMark(result.errBytes, "the error stream"), "the error stream");
}

}  // namespace

// Runs ORVCleanC.exe (or another program of the tests' folder) with the
// command line's text after the program's name written as it is, the given
// standard input, and standard output and error caught in files.
// With beforeAnswer, standard input is a pipe: the input is written to it only
// once the question has appeared on the error stream and beforeAnswer has run,
// as a person answers after a while in which other programs go on working.
Result RunConsoleLine(const std::wstring& argumentText, const std::string& input,
                      const wchar_t* program, Streams streams,
                      const std::function<void()>& beforeAnswer) {
    TempFolder io;
    WriteBytes(io / L"in.txt", input);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // A pipe whose one end the program inherits: the end it reads, or the
    // end it writes.
    auto pipe = [&](bool programReads, platform::UniqueKernelHandle& read,
                    platform::UniqueKernelHandle& write) {
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
        SetHandleInformation(programReads ? writeEnd : readEnd, HANDLE_FLAG_INHERIT, 0);
        read = platform::UniqueKernelHandle(readEnd);
        write = platform::UniqueKernelHandle(writeEnd);
    };
    platform::UniqueKernelHandle answerRead;
    platform::UniqueKernelHandle answerWrite;
    if (beforeAnswer) {
        pipe(true, answerRead, answerWrite);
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
        pipe(false, pipeRead, pipeWrite);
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
    // Under load Wine now and then refuses to start a process that starts the
    // next moment: a start is tried three times before the case fails, so
    // that what fails is the program, not the start. What the case checks of
    // the program is unchanged.
    bool started = false;
    DWORD startError = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                 CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info) != FALSE;
        if (!started) {
            startError = GetLastError();
            Sleep(200);
        }
    }
    if (!started) {
        ADD_FAILURE() << "could not start " << testing::PrintToString(std::wstring(program))
                      << " (error " << startError << ")";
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
Result RunConsole(const std::vector<std::wstring>& arguments, const std::string& input,
                  const wchar_t* program, Streams streams,
                  const std::function<void()>& beforeAnswer) {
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

std::set<std::string> Places(const std::set<std::string>& previewPaths) {
    std::set<std::string> places;
    for (std::string path : previewPaths) {
        if (path.back() == '\\') path.pop_back();
        places.insert(path.rfind("BACKUP\\", 0) == 0 ? path : "Datamapp\\" + path);
    }
    return places;
}

}  // namespace consoletest
