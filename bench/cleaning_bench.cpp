// Prints the time of a cleaning run over data folders of 10,000 and 100,000
// files beside the least work that does the same job on an identical tree
// (one listing per folder, the size lookup per walked file, the attribute
// clear and deletion per entry that goes, nothing else), their ratio, the time
// of "cmd /c rd /s /q" over a third identical tree, and the process's peak
// memory after each size. Then the cost of depth: a cleaning run over a chain
// of nested folders (each level a folder holding one file) 250 and 1,000
// levels deep, and the ratio of the two times (4 for a cost linear in depth,
// 16 for one that grows with its square).
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"

namespace {

class AlwaysYes : public cleaning::RunDialogs {
  public:
    bool AskToProceed(const std::wstring&) override { return true; }
    void ShowSummary(const std::wstring&) override {}
    void ShowRefusal(const std::wstring&) override {}
};

void Write(const std::wstring& path) { testsupport::WriteBytes(path, "x"); }

// A realistic mix: account files of listed and unlisted accounts, stale and
// foreign files, empty files, text files, subfolders, and a BACKUP holding a
// tenth of the files.
void BuildTree(const std::wstring& data, int files) {
    testsupport::MakeFolders(data + L"\\BACKUP");
    testsupport::WriteBytes(data + L"\\ORVW.AVS", testsupport::RegisterImage({}));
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

// Which entries of the two walked folders go: what a preview of the same
// tree reports, gathered before the floor is timed so that deciding costs it
// nothing.
class Goes : public cleaning::RunObserver {
  public:
    void OnEntry(const cleaning::EntryReport& entry) override {
        if (entry.remove) {
            names.insert({entry.walk, entry.name});
        }
    }
    void OnListingFailed(cleaning::Walk, DWORD) override {}
    std::set<std::pair<cleaning::Walk, std::wstring>> names;
};

// The floor inside a subfolder that goes: one listing per folder, every entry
// deleted (read-only files cleared first), the folder removed.
bool RemoveWhole(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool ok = true;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring path = folder + L"\\" + name;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            ok = RemoveWhole(path) && ok;
        } else {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
                SetFileAttributesW(path.c_str(), 0);
            }
            ok = DeleteFileW(path.c_str()) && ok;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return RemoveDirectoryW(folder.c_str()) && ok;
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
    testsupport::WriteBytes(folder + L"\\ORVW.AVS", testsupport::RegisterImage({}));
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

// Seconds of a cleaning run over a chain of that many levels.
double CleanChain(const cleaning::AccountIndex& accounts, int levels) {
    testsupport::TempFolder root;
    BuildChain(root / L"data", levels);
    AlwaysYes dialogs;
    const auto start = std::chrono::steady_clock::now();
    cleaning::CleanDataFolder(root / L"data\\", accounts, dialogs);
    return Seconds(start);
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
    std::vector<int> sizes = {10000, 100000};
    if (argc > 1) {
        sizes = {std::atoi(argv[1])};
    }
    std::vector<host::AccountEntry> entries;
    for (int i = 0; i < 10000; ++i) {
        host::AccountEntry entry{};
        std::snprintf(entry.first, sizeof entry.first, "0%07d", i);
        std::snprintf(entry.second, sizeof entry.second, "0%07d", i);
        entries.push_back(entry);
    }
    const cleaning::AccountIndex accounts(entries);
    const std::wstring oldCurrent = platform::CurrentFolder().Value();

    if (argc <= 1 || std::string(argv[1]) == "depth") {
        const double shallow = CleanChain(accounts, 250);
        const double deep = CleanChain(accounts, 1000);
        std::printf("depth: 250 levels %7.2f s, 1000 levels %7.2f s; ratio %.1f\n", shallow, deep,
                    deep / shallow);
        if (argc > 1) {
            return 0;
        }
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
