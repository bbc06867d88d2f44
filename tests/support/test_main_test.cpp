// Our test main under the build that runs it: a case that skips or fails
// must say so and let its program end normally, so that CTest counts it as
// skipped or failed and shows why. Under the 32-bit build's emulation,
// GoogleTest's own report of either ended the process outright.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/handle.h"
#include "tests/support/fixtures.h"

namespace {

struct ProbeRun {
    DWORD exitCode = STILL_ACTIVE;
    std::string output;
};

ProbeRun RunProbe(const std::wstring& filter) {
    testsupport::TempFolder io;
    const std::wstring outPath = io / L"out.txt";
    ProbeRun run;
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        platform::UniqueFile out(CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                             &inherit, CREATE_ALWAYS, 0, nullptr));
        if (!out) {
            ADD_FAILURE() << "no output file, error " << GetLastError();
            return run;
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out.Get();
        startup.hStdError = out.Get();
        std::wstring commandLine = L"\"" + testsupport::ExecutableFolder() +
                                   L"test_main_probe.exe\" --gtest_filter=" + filter;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                            nullptr, nullptr, &startup, &info)) {
            ADD_FAILURE() << "the probe did not start, error " << GetLastError();
            return run;
        }
        platform::UniqueKernelHandle process(info.hProcess);
        CloseHandle(info.hThread);
        // Emulated, a new process takes its time.
        if (WaitForSingleObject(process.Get(), 180000) != WAIT_OBJECT_0) {
            TerminateProcess(process.Get(), 1);
            ADD_FAILURE() << "the probe did not end";
        }
        GetExitCodeProcess(process.Get(), &run.exitCode);
    }
    run.output = testsupport::ReadAllBytes(outPath);
    return run;
}

TEST(TestMain, ASkippedOrFailedCaseIsReportedAndTheProgramEnds) {
    const struct {
        const wchar_t* filter;
        DWORD exitCode;
        const char* shown[3];
    } cases[] = {
        {L"Probe.Skips", 0, {"Skipped", "asked to skip", "[  SKIPPED ] Probe.Skips"}},
        {L"Probe.Fails", 1, {"Failure", "asked to fail", "[  FAILED  ] Probe.Fails"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.filter)));
        const ProbeRun run = RunProbe(c.filter);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        for (const char* text : c.shown) {
            EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
        }
    }
}

}  // namespace
