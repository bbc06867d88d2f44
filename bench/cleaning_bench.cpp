// One measurement of the cleaning benchmarks per start, each printed as
// "name value" lines for bench/cleaning_rounds.py, which lays out the trees
// from the Unix side, takes the rounds in turn and prints the figures:
//
//   cleaning_bench register FILE     writes the register every tree holds
//   cleaning_bench listing DATA      the preview's floor: a listing of every
//                                    folder below DATA and one attribute
//                                    lookup per file
//   cleaning_bench described DATA    the described work of a clean: a listing
//                                    of each walked folder, the size lookup per
//                                    file, the attribute clear and deletion of
//                                    each entry that goes (a doomed subfolder
//                                    listed and emptied)
//   cleaning_bench bare DATA         the bare work: the listings and a
//                                    deletion per entry that goes
//   cleaning_bench chain DATA        the least work that removes DATA\chain
//   cleaning_bench window DATA       the window's run from its Yes on (its
//                                    preview before the question, as the
//                                    window runs it), in this process
//   cleaning_bench run COMMAND       one run of a command line, its streams
//                                    NUL, timed from its start to its end
//   cleaning_bench rd FOLDER         "cmd /c rd /s /q FOLDER", timed, stopped
//                                    after two minutes
//
// What goes is what a preview of the same tree reports, gathered before a
// floor is timed so that deciding costs the floor nothing.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "cleaning/cleaning_command.h"
#include "platform/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"

namespace {

// The accounts every run here knows: the window's run is handed them, and
// the register of every tree lists them, for the console's runs to load.
constexpr int kAccounts = 10000;

using bench::AccountNumber;

std::string Register() {
    testsupport::RegisterNumbers numbers;
    for (int i = 0; i < kAccounts; ++i) {
        numbers.emplace_back(AccountNumber(i), AccountNumber(i));
    }
    return testsupport::RegisterImage(numbers);
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

// Seconds and exit status of one run of the command line with every stream
// NUL; -1 seconds when it did not start or end within the limit (it is then
// stopped).
std::pair<double, DWORD> TimeCommand(std::wstring command, DWORD limitMs) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    PROCESS_INFORMATION info{};
    const auto start = std::chrono::steady_clock::now();
    const bool started = bench::StartWithStreams(std::move(command), nul, nul, nul, info);
    CloseHandle(nul);
    if (!started) {
        return {-1, 0};
    }
    double seconds = -1;
    DWORD status = 0;
    if (WaitForSingleObject(info.hProcess, limitMs) == WAIT_OBJECT_0) {
        seconds = Seconds(start);
        GetExitCodeProcess(info.hProcess, &status);
    } else {
        TerminateProcess(info.hProcess, 1);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return {seconds, status};
}

using bench::Goes;

// The floor inside a subfolder that goes: one listing per folder, every entry
// deleted (read-only files cleared first), the folder removed. By literal
// paths, which have no length limit, and without recursion, so that a chain
// deeper than a stack could hold is removed too.
bool RemoveWhole(const std::wstring& folder) {
    struct Open {
        std::wstring path;
        HANDLE find;
    };
    std::vector<Open> open;
    bool ok = true;
    auto enter = [&](const std::wstring& path) {
        WIN32_FIND_DATAW data;
        const std::wstring literal = path.rfind(L"\\\\?\\", 0) == 0 ? path : L"\\\\?\\" + path;
        HANDLE find = FindFirstFileW((literal + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) {
            ok = false;
            return;
        }
        open.push_back({literal, find});
    };
    enter(folder);
    while (!open.empty()) {
        WIN32_FIND_DATAW data;
        if (!FindNextFileW(open.back().find, &data)) {
            FindClose(open.back().find);
            ok = RemoveDirectoryW(open.back().path.c_str()) && ok;
            open.pop_back();
            continue;
        }
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring path = open.back().path + L"\\" + name;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            enter(path);
            continue;
        }
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            SetFileAttributesW(path.c_str(), 0);
        }
        ok = DeleteFileW(path.c_str()) && ok;
    }
    return ok;
}

// The floor of one walk: one listing, and what goes deleted. Described adds
// the size lookup per file and the attribute clear before each deletion.
void FloorWalk(const std::wstring& folder, cleaning::Walk walk, const Goes& goes, bool described,
               int& files, int& folders) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = data.cFileName;
        const bool go = goes.names.count({walk, name}) != 0;
        const std::wstring path = folder + L"\\" + name;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            folders += go && RemoveWhole(path) ? 1 : 0;
            continue;
        }
        if (described) {
            WIN32_FILE_ATTRIBUTE_DATA attributes;
            GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes);
        }
        if (go) {
            if (described) {
                SetFileAttributesW(path.c_str(), 0);
            }
            files += DeleteFileW(path.c_str()) ? 1 : 0;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The preview's floor: every folder below folder listed, and one attribute
// lookup per file, as a preview that judges each file by what it asks of it.
void ListingFloor(const std::wstring& folder, int& files) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring path = folder + L"\\" + name;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            ListingFloor(path, files);
            continue;
        }
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        files += GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes) ? 1 : 0;
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The window's dialogs: the preview before the question, as the window runs
// it, a Yes, and the moment of that answer, from which the window's run is
// timed; the clean after it removes only what the preview listed.
class PreviewThenYes : public cleaning::RunDialogs, public cleaning::RunObserver {
  public:
    PreviewThenYes(std::wstring data, const cleaning::AccountIndex& accounts)
        : data_(std::move(data)), accounts_(accounts) {}
    void BeforeQuestion() override {
        cleaning::WalkDataFolder(data_, accounts_, cleaning::RunMode::Preview, this);
    }
    bool AskToProceed(const std::wstring&) override {
        answered = std::chrono::steady_clock::now();
        return true;
    }
    const cleaning::ConfirmedEntries* Confirmed() const override { return &going_; }
    void ShowSummary(const cleaning::RunCounts&) override {}
    void ShowRefusal(const cleaning::Refusal&) override {}
    void OnEntry(const cleaning::EntryReport& entry) override {
        if (entry.remove) {
            going_.emplace(cleaning::EntryPath(entry), entry.seen);
        }
    }
    void OnListingFailed(cleaning::Walk, platform::ErrorCode) override {}

    std::chrono::steady_clock::time_point answered;

  private:
    const std::wstring data_;
    const cleaning::AccountIndex& accounts_;
    cleaning::ConfirmedEntries going_;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: cleaning_bench register FILE | listing DATA | described DATA | bare "
                 "DATA | chain DATA | window DATA | run COMMAND | rd FOLDER\n");
    return 2;
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The command line as the caller gave it: the one to run is handed on
    // exactly, quotes and all.
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 3) {
        return Usage();
    }
    const std::wstring what = argv[1];
    const std::wstring path = argv[2];
    const cleaning::AccountIndex accounts(bench::NumberedAccounts(kAccounts));
    const std::wstring current = platform::CurrentFolder().ValueOr(L"C:\\");
    if (what == L"register") {
        testsupport::WriteBytes(path, Register());
        return 0;
    }
    if (what == L"run" || what == L"rd") {
        // rd is stopped after two minutes (it printed -1 seconds then).
        const auto [seconds, status] =
            what == L"run" ? TimeCommand(path, 1800000)
                           : TimeCommand(L"cmd /c rd /s /q \"" + path + L"\"", 120000);
        std::printf("seconds %.3f\nstatus %lu\n", seconds, status);
        return seconds < 0 ? 1 : 0;
    }
    if (what == L"listing") {
        int files = 0;
        const auto start = std::chrono::steady_clock::now();
        ListingFloor(path, files);
        std::printf("seconds %.3f\nfiles %d\n", Seconds(start), files);
        return 0;
    }
    if (what == L"chain") {
        const auto start = std::chrono::steady_clock::now();
        const bool removed = RemoveWhole(path + L"\\chain");
        std::printf("seconds %.3f\n", Seconds(start));
        return removed ? 0 : 1;
    }
    if (what == L"window") {
        PreviewThenYes dialogs(path + L"\\", accounts);
        const cleaning::RunCounts counts =
            cleaning::CleanDataFolder(path + L"\\", accounts, dialogs);
        std::printf("seconds %.3f\nfiles %d\nfolders %d\npeak_kib %zu\n", Seconds(dialogs.answered),
                    counts.FilesDeleted, counts.FoldersDeleted, PeakMemory() / 1024);
        return 0;
    }
    if (what == L"described" || what == L"bare") {
        Goes goes;
        cleaning::WalkDataFolder(path, accounts, cleaning::RunMode::Preview, &goes);
        static_cast<void>(platform::SetCurrentFolder(current));
        const bool described = what == L"described";
        int files = 0, folders = 0;
        const auto start = std::chrono::steady_clock::now();
        FloorWalk(path, cleaning::Walk::DataFolder, goes, described, files, folders);
        FloorWalk(path + L"\\BACKUP", cleaning::Walk::Backup, goes, described, files, folders);
        std::printf("seconds %.3f\nfiles %d\nfolders %d\n", Seconds(start), files, folders);
        return 0;
    }
    return Usage();
}
