// Prints the cost of depth first: a cleaning over a chain of nested folders
// (each level a folder holding one file) 250 and 1,000 levels deep, by the
// window's run and by "ORVCleanC --clean --yes", beside the least work that
// removes the same chain, and the ratio of the two times of each (4 for a
// cost linear in depth, 16 for one that grows with its square), and each
// run's deep time against the least work's.
// Then the clean at 20,000 entries against the least work that does the same
// job on an identical tree (one listing per folder, the size lookup per
// walked file, the attribute clear and deletion per entry that goes, nothing
// else): the window's run from its Yes on (its preview before the question,
// as the window runs it), "ORVCleanC --clean --yes", and the interactive
// "ORVCleanC --clean" from its answer on, each as a ratio to
// that floor with its target, the medians of three rounds. Then the window's run over 10,000 and
// 100,000 files beside the floor, the time of "cmd /c rd /s /q" over a third identical tree, and
// the process's peak memory after each size.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "cleaning/cleaning_command.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"

namespace {

class AlwaysYes : public cleaning::RunDialogs {
  public:
    bool AskToProceed(const std::wstring&) override { return true; }
    void ShowSummary(const cleaning::RunCounts&) override {}
    void ShowRefusal(const cleaning::Refusal&) override {}
};

void Write(const std::wstring& path) { testsupport::WriteBytes(path, "x"); }

// The accounts every run here knows: the window's run is handed them, and
// the register of every tree lists them, for the console's runs to load.
constexpr int kAccounts = 10000;

using bench::AccountNumber;

const std::string& Register() {
    static const std::string image = [] {
        testsupport::RegisterNumbers numbers;
        for (int i = 0; i < kAccounts; ++i) {
            numbers.emplace_back(AccountNumber(i), AccountNumber(i));
        }
        return testsupport::RegisterImage(numbers);
    }();
    return image;
}

// A realistic mix: account files of listed and unlisted accounts, stale and
// foreign files, empty files, text files, subfolders, and a BACKUP holding a
// tenth of the files.
void BuildTree(const std::wstring& data, int files) {
    testsupport::MakeFolders(data + L"\\BACKUP");
    testsupport::WriteBytes(data + L"\\ORVW.AVS", Register());
    int made = 0;
    for (int i = 0; made < files; ++i) {
        const std::wstring folder = (i % 10 == 9) ? data + L"\\BACKUP" : data;
        wchar_t name[64];
        switch (i % 8) {
            case 0:
                swprintf(name, 64, L"C%07d.DBF", i % 10000);
                break;  // listed account
            case 1:
                swprintf(name, 64, L"5%07d.DAT", i % 10000);
                break;  // listed account
            case 2:
                swprintf(name, 64, L"C%07d.DBF", 5000000 + i);
                break;  // unlisted
            case 3:
                swprintf(name, 64, L"scan%06d.jpg", i);
                break;  // foreign
            case 4:
                swprintf(name, 64, L"NOTE%06d.TXT", i);
                break;  // text, kept
            case 5:
                swprintf(name, 64, L"%08d.LOG", 20000000 + i);
                break;  // unlisted
            case 6:
                swprintf(name, 64, L"ABCD%04d.IMO", i % 10000);
                break;  // not digits, kept
            default:
                swprintf(name, 64, L"old%06d.v6", i);
                break;  // stale
        }
        std::wstring path = folder + L"\\" + name;
        if (i % 97 == 0) {
            testsupport::WriteBytes(path, "");  // empty
        } else if (i % 50 == 7) {
            // Every fiftieth entry is a subfolder with a few files of its own.
            wchar_t sub[32];
            swprintf(sub, 32, L"\\sub%06d", i);
            for (int k = 0; k < 4 && made < files; ++k, ++made) {
                Write(folder + sub + L"\\f" + std::to_wstring(k) + L".dat");
            }
            continue;
        } else {
            Write(path);
        }
        ++made;
    }
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds, or -1 when rd did not end within the limit (it is then stopped).
double TimeRd(const std::wstring& folder, DWORD limitMs) {
    std::wstring command = L"cmd /c rd /s /q \"" + folder + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    auto start = std::chrono::steady_clock::now();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return -1;
    }
    double seconds = -1;
    if (WaitForSingleObject(info.hProcess, limitMs) == WAIT_OBJECT_0) {
        seconds = Seconds(start);
    } else {
        TerminateProcess(info.hProcess, 1);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return seconds;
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

// The floor of one walk: one listing, the size lookup per file, the clear and
// deletion of what goes.
void FloorWalk(const std::wstring& folder, cleaning::Walk walk, const Goes& goes, int& files,
               int& folders) {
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
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes);
        if (go) {
            SetFileAttributesW(path.c_str(), 0);
            files += DeleteFileW(path.c_str()) ? 1 : 0;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// A chain of nested folders below folder's subfolder "chain", each level
// holding one file; made by literal paths, which have no length limit.
void BuildChain(const std::wstring& folder, int levels) {
    testsupport::MakeFolders(folder);
    testsupport::WriteBytes(folder + L"\\ORVW.AVS", Register());
    std::wstring path = L"\\\\?\\" + folder + L"\\chain";
    CreateDirectoryW(path.c_str(), nullptr);
    for (int i = 0; i < levels; ++i) {
        HANDLE file = CreateFileW((path + L"\\f.dat").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, "x", 1, &written, nullptr);
        CloseHandle(file);
        path += L"\\d";
        CreateDirectoryW(path.c_str(), nullptr);
    }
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

// How a chain or a tree is cleaned.
enum class Runner { Window, ConsoleYes, ConsoleAsked, Floor };

// ORVCleanC.exe beside this benchmark.
std::wstring ConsoleProgram() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"ORVCleanC.exe";
}

// Seconds of "ORVCleanC --clean" over the data folder: with --yes the whole
// run; asked, from the answer on (given through a pipe once the question is
// on its error stream). -1 when it did not run.
double RunConsole(const std::wstring& data, bool asked) {
    std::wstring command = L"\"" + ConsoleProgram() + L"\" --data-folder \"" + data +
                           L"\" --clean" + (asked ? L"" : L" --yes");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE inRead = nullptr, inWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    CreatePipe(&inRead, &inWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
    PROCESS_INFORMATION info{};
    auto start = std::chrono::steady_clock::now();
    const bool started = bench::StartWithStreams(command, inRead, nul, errWrite, info);
    CloseHandle(inRead);
    CloseHandle(errWrite);
    CloseHandle(nul);
    if (!started) {
        CloseHandle(inWrite);
        CloseHandle(errRead);
        return -1;
    }
    // Read the error stream to its end (the question comes there), and
    // answer once the question has come.
    std::string seen;
    bool answered = !asked;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(errRead, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        seen.append(buffer, got);
        if (!answered && seen.find("(ja/nej)") != std::string::npos) {
            start = std::chrono::steady_clock::now();
            DWORD written = 0;
            WriteFile(inWrite, "ja\r\n", 4, &written, nullptr);
            answered = true;
        }
    }
    CloseHandle(inWrite);
    CloseHandle(errRead);
    WaitForSingleObject(info.hProcess, INFINITE);
    const double seconds = answered ? Seconds(start) : -1;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return seconds;
}

// Seconds of one cleaning of the data folder (a plain full path) by runner.
double Clean(Runner runner, const std::wstring& data, const cleaning::AccountIndex& accounts) {
    const std::wstring current = platform::CurrentFolder().ValueOr(L"C:\\");
    double seconds = -1;
    switch (runner) {
        case Runner::Window: {
            PreviewThenYes dialogs(data + L"\\", accounts);
            cleaning::CleanDataFolder(data + L"\\", accounts, dialogs);
            seconds = Seconds(dialogs.answered);
            break;
        }
        case Runner::ConsoleYes:
        case Runner::ConsoleAsked:
            seconds = RunConsole(data, runner == Runner::ConsoleAsked);
            break;
        case Runner::Floor: {
            // What goes is what a preview of the same tree reports, gathered
            // before the floor is timed so that deciding costs it nothing.
            Goes goes;
            cleaning::WalkDataFolder(data, accounts, cleaning::RunMode::Preview, &goes);
            static_cast<void>(platform::SetCurrentFolder(current));
            int files = 0, folders = 0;
            const auto start = std::chrono::steady_clock::now();
            FloorWalk(data, cleaning::Walk::DataFolder, goes, files, folders);
            FloorWalk(data + L"\\BACKUP", cleaning::Walk::Backup, goes, files, folders);
            seconds = Seconds(start);
            break;
        }
    }
    static_cast<void>(platform::SetCurrentFolder(current));
    return seconds;
}

// Seconds of a cleaning over a chain of that many levels.
double CleanChain(Runner runner, const cleaning::AccountIndex& accounts, int levels) {
    testsupport::TempFolder root;
    BuildChain(root / L"data", levels);
    if (runner == Runner::Floor) {
        const auto start = std::chrono::steady_clock::now();
        RemoveWhole(root / L"data\\chain");
        return Seconds(start);
    }
    return Clean(runner, root / L"data", accounts);
}

// Seconds of a cleaning of a tree of that many files.
double CleanTree(Runner runner, const cleaning::AccountIndex& accounts, int files) {
    testsupport::TempFolder root;
    BuildTree(root / L"data", files);
    return Clean(runner, root / L"data", accounts);
}

size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string only = argc > 1 ? argv[1] : "";
    const cleaning::AccountIndex accounts(bench::NumberedAccounts(kAccounts));
    const std::wstring oldCurrent = platform::CurrentFolder().Value();

    const std::pair<Runner, const char*> runners[] = {
        {Runner::Window, "window's run"},
        {Runner::ConsoleYes, "ORVCleanC --clean --yes"},
        {Runner::Floor, "least work"},
    };
    if (only.empty() || only == "depth") {
        // Beside each ratio, the deep chain's time against the least work's:
        // under Wine each open costs more the deeper the file lies, however
        // it is reached, so the least work's own ratio is the one to meet.
        double leastDeep = 0;
        std::vector<std::pair<const char*, double>> deeps;
        for (const auto& [runner, name] : runners) {
            const double shallow = CleanChain(runner, accounts, 250);
            const double deep = CleanChain(runner, accounts, 1000);
            std::printf(
                "depth, %-24s: 250 levels %7.2f s, 1000 levels %7.2f s; ratio %5.1f (target 5)\n",
                name, shallow, deep, deep / shallow);
            if (runner == Runner::Floor) {
                leastDeep = deep;
            } else {
                deeps.emplace_back(name, deep);
            }
        }
        for (const auto& [name, deep] : deeps) {
            std::printf("depth, %-24s: 1000 levels %.2f times the least work's time\n", name,
                        deep / leastDeep);
        }
    }
    if (only.empty() || only == "clean") {
        // Rounds taken in turn, each runner on a tree of its own, and the
        // median of each: one round's floor alone varies by a fifth here.
        constexpr int kFiles = 20000;
        constexpr int kRounds = 3;
        const std::pair<Runner, const char*> cleans[] = {
            {Runner::Window, "window's run after its Yes"},
            {Runner::ConsoleYes, "ORVCleanC --clean --yes"},
            {Runner::ConsoleAsked, "ORVCleanC --clean, after the answer"},
        };
        std::vector<double> floors;
        std::vector<std::vector<double>> times(std::size(cleans));
        for (int round = 0; round < kRounds; ++round) {
            floors.push_back(CleanTree(Runner::Floor, accounts, kFiles));
            for (size_t i = 0; i < std::size(cleans); ++i) {
                times[i].push_back(CleanTree(cleans[i].first, accounts, kFiles));
            }
        }
        const double floor = bench::Median(floors);
        std::printf("clean, %d entries, least work: %7.2f s (the median of %d rounds)\n", kFiles,
                    floor, kRounds);
        for (size_t i = 0; i < std::size(cleans); ++i) {
            const double seconds = bench::Median(times[i]);
            std::printf(
                "clean, %d entries, %-36s: %7.2f s; ratio to least work %.2f (target 1.2)\n",
                kFiles, cleans[i].second, seconds, seconds / floor);
        }
    }
    if (!only.empty() && only != "size") {
        return 0;
    }
    std::vector<int> sizes = {10000, 100000};
    if (argc > 2) {
        sizes = {std::atoi(argv[2])};
    }
    for (int files : sizes) {
        testsupport::TempFolder root;
        BuildTree(root / L"clean", files);
        BuildTree(root / L"floor", files);
        BuildTree(root / L"rd", files);

        AlwaysYes dialogs;
        auto start = std::chrono::steady_clock::now();
        cleaning::RunCounts counts =
            cleaning::CleanDataFolder(root / L"clean\\", accounts, dialogs);
        double clean = Seconds(start);
        static_cast<void>(platform::SetCurrentFolder(oldCurrent));
        std::printf(
            "%6d files: cleaning run %7.2f s (%d files, %d folders deleted); peak memory %zu KiB\n",
            files, clean, counts.FilesDeleted, counts.FoldersDeleted, PeakMemory() / 1024);

        Goes goes;
        cleaning::WalkDataFolder(root / L"floor", accounts, cleaning::RunMode::Preview, &goes);
        static_cast<void>(platform::SetCurrentFolder(oldCurrent));
        int floorFiles = 0, floorFolders = 0;
        start = std::chrono::steady_clock::now();
        FloorWalk(root / L"floor", cleaning::Walk::DataFolder, goes, floorFiles, floorFolders);
        FloorWalk(root / L"floor\\BACKUP", cleaning::Walk::Backup, goes, floorFiles, floorFolders);
        double floor = Seconds(start);
        std::printf("%6d files: least work %7.2f s (%d files, %d folders deleted); ratio %.2f\n",
                    files, floor, floorFiles, floorFolders, clean / floor);
        const DWORD limitMs = 600000;
        double rd = TimeRd(root / L"rd", limitMs);
        if (rd < 0) {
            std::printf("%6d files: rd /s /q did not end within %lu s; ratio below %.3f\n", files,
                        limitMs / 1000, clean / (limitMs / 1000.0));
        } else {
            std::printf("%6d files: rd /s /q %7.2f s; ratio %.2f\n", files, rd, clean / rd);
        }
    }
    return 0;
}
