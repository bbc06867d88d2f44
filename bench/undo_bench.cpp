// Prints the time of a cleaning that sets its entries aside ("ORVCleanC
// --clean --yes --move-to") and of the restore that puts them back
// ("ORVCleanC --restore --yes"), each a whole run of the real program, beside
// the least work that does the same moves on an identical layout, and their
// ratio against the target of 1.5. On the data folder's volume that least
// work is one listing of each walked folder and a rename per entry that goes;
// onto another volume (the folder given as the first argument, a drive on
// another file system) it is, per file, a copy, a flush to the disk, a
// rename that writes through and the deletion of the original, and per
// folder its making and its removal.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "platform/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"

namespace {

// How much goes: top-level files and folders of ten files each, in the data
// folder and in BACKUP, among files that stay.
constexpr int kTopFiles = 2000;
constexpr int kBackupFiles = 500;
constexpr int kTopFolders = 100;
constexpr int kBackupFolders = 20;
constexpr int kFilesPerFolder = 10;
constexpr int kKeptAccounts = 100;
constexpr double kTarget = 1.5;

const std::string kBytes(512, 'x');

std::string AccountNumber(int i) {
    char number[16];
    std::snprintf(number, sizeof number, "%08d", i);
    return number;
}

// The register with its accounts' files and text files, which stay; stale
// files and subfolders, which go, in the data folder and in BACKUP.
void BuildLayout(const std::wstring& data) {
    testsupport::MakeFolders(data + L"\\BACKUP");
    testsupport::RegisterNumbers accounts;
    for (int i = 0; i < kKeptAccounts; ++i) {
        accounts.push_back({AccountNumber(i), AccountNumber(i)});
    }
    testsupport::WriteBytes(data + L"\\ORVW.AVS", testsupport::RegisterImage(accounts));
    wchar_t name[64];
    for (int i = 0; i < kKeptAccounts; ++i) {
        swprintf(name, 64, L"\\C%07d.DBF", i);
        testsupport::WriteBytes(data + name, kBytes);
        swprintf(name, 64, L"\\NOTE%04d.TXT", i);
        testsupport::WriteBytes(data + name, kBytes);
    }
    auto files = [&](const std::wstring& folder, int count) {
        for (int i = 0; i < count; ++i) {
            swprintf(name, 64, L"\\old%05d.v6", i);
            testsupport::WriteBytes(folder + name, kBytes);
        }
    };
    auto folders = [&](const std::wstring& folder, int count) {
        for (int i = 0; i < count; ++i) {
            swprintf(name, 64, L"\\sub%04d", i);
            const std::wstring sub = folder + name;
            testsupport::MakeFolders(sub);
            for (int k = 0; k < kFilesPerFolder; ++k) {
                testsupport::WriteBytes(sub + L"\\f" + std::to_wstring(k) + L".dat", kBytes);
            }
        }
    };
    files(data, kTopFiles);
    files(data + L"\\BACKUP", kBackupFiles);
    folders(data, kTopFolders);
    folders(data + L"\\BACKUP", kBackupFolders);
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The names directly in a folder, "." and ".." left out.
std::vector<WIN32_FIND_DATAW> ListFolder(const std::wstring& folder) {
    std::vector<WIN32_FIND_DATAW> entries;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") {
            entries.push_back(data);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return entries;
}

// Every entry below root (files and folders), for a check that a round trip
// left the data folder as it was.
std::set<std::wstring> Tree(const std::wstring& root) {
    std::set<std::wstring> paths;
    testsupport::ForEachEntryBelow(
        root, [&](const std::wstring& path, const WIN32_FIND_DATAW&) { paths.insert(path); });
    return paths;
}

// ORVCleanC with these arguments, its output in outputFile; its exit status,
// or -1 when it could not be started or did not end within ten minutes.
int RunConsole(const std::wstring& arguments, const std::wstring& outputFile, double& seconds) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    std::wstring command =
        L"\"" + testsupport::ExecutableFolder() + L"ORVCleanC.exe\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION info{};
    const auto start = std::chrono::steady_clock::now();
    int status = -1;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &info)) {
        if (WaitForSingleObject(info.hProcess, 600000) == WAIT_OBJECT_0) {
            seconds = Seconds(start);
            DWORD code = 0;
            GetExitCodeProcess(info.hProcess, &code);
            status = static_cast<int>(code);
        } else {
            TerminateProcess(info.hProcess, 1);
        }
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    CloseHandle(output);
    CloseHandle(input);
    return status;
}

// The one dated folder a clean made in folder; empty when there is none.
std::wstring SetAsideIn(const std::wstring& folder) {
    for (const WIN32_FIND_DATAW& entry : ListFolder(folder)) {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return folder + L"\\" + entry.cFileName;
        }
    }
    return {};
}

// Which entries of the two walked folders go: what a preview of the same
// layout reports, gathered before the floor is timed so that deciding costs
// it nothing.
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

// ---- The least work ------------------------------------------------------

// One file onto another volume as safely as the floor allows: copied under
// a name of its own beside its place, put on the disk, renamed to its place
// written through, and its original deleted.
bool CopyOneFile(const std::wstring& from, const std::wstring& to) {
    const std::wstring incomplete = to.substr(0, to.rfind(L'\\')) + L"\\copy.tmp";
    if (!CopyFileExW(from.c_str(), incomplete.c_str(), nullptr, nullptr, nullptr,
                     COPY_FILE_FAIL_IF_EXISTS)) {
        return false;
    }
    HANDLE file = CreateFileW(incomplete.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool flushed = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return flushed && MoveFileExW(incomplete.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) &&
           DeleteFileW(from.c_str());
}

// A folder tree onto another volume, file by file as above: each folder made
// there, its files moved, and the emptied original removed.
bool CopyOneTree(const std::wstring& from, const std::wstring& to) {
    if (!CreateDirectoryW(to.c_str(), nullptr)) {
        return false;
    }
    bool ok = true;
    for (const WIN32_FIND_DATAW& entry : ListFolder(from)) {
        const std::wstring source = from + L"\\" + entry.cFileName;
        const std::wstring target = to + L"\\" + entry.cFileName;
        ok = ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                  ? CopyOneTree(source, target)
                  : CopyOneFile(source, target)) &&
             ok;
    }
    return RemoveDirectoryW(from.c_str()) && ok;
}

// Moves each entry of folder that goes (every one when goes is null) into
// to: renamed on one volume, moved as above onto another. The count moved.
int FloorMoves(const std::wstring& folder, const std::wstring& to, bool across, const Goes* goes,
               cleaning::Walk walk) {
    int moved = 0;
    for (const WIN32_FIND_DATAW& entry : ListFolder(folder)) {
        if (goes != nullptr && goes->names.count({walk, entry.cFileName}) == 0) {
            continue;
        }
        const std::wstring source = folder + L"\\" + entry.cFileName;
        const std::wstring target = to + L"\\" + entry.cFileName;
        const bool folderEntry = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool done = !across       ? MoveFileExW(source.c_str(), target.c_str(), 0)
                          : folderEntry ? CopyOneTree(source, target)
                                        : CopyOneFile(source, target);
        moved += done ? 1 : 0;
    }
    return moved;
}

struct Figures {
    double moveTo = 0;
    double restore = 0;
    double floorMove = 0;
    double floorRestore = 0;
};

void Print(const char* where, const Figures& f) {
    std::printf("%s: --move-to %6.2f s, least work %6.2f s; ratio %.2f (target <= %.1f)\n", where,
                f.moveTo, f.floorMove, f.moveTo / f.floorMove, kTarget);
    std::printf("%s: --restore %6.2f s, least work %6.2f s; ratio %.2f (target <= %.1f)\n", where,
                f.restore, f.floorRestore, f.restore / f.floorRestore, kTarget);
}

// Prints what a failed run of ORVCleanC said; false.
bool Failed(const char* what, int status, const std::wstring& outputFile) {
    std::printf("FAILED: %s ended with status %d; its output:\n%s\n", what, status,
                testsupport::ReadAllBytes(outputFile).c_str());
    return false;
}

// Times ours and the floor, each a move into setAsideRoot (a folder on the
// volume to be measured) and back, over two identical layouts under root.
bool Measure(const testsupport::TempFolder& root, const std::wstring& setAsideRoot, bool across,
             const cleaning::AccountIndex& accounts, Figures& figures) {
    const std::wstring data = root / L"data";
    const std::wstring floorData = root / L"floor";
    const std::wstring ours = setAsideRoot + L"\\ours";
    const std::wstring floor = setAsideRoot + L"\\floor";
    const std::wstring output = root / L"output.txt";
    BuildLayout(data);
    BuildLayout(floorData);
    const std::set<std::wstring> before = Tree(data);

    int status =
        RunConsole(L"--data-folder \"" + data + L"\" --clean --yes --move-to \"" + ours + L"\"",
                   output, figures.moveTo);
    if (status != 0) {
        return Failed("--clean --move-to", status, output);
    }
    const std::wstring setAside = SetAsideIn(ours);
    status = RunConsole(L"--restore \"" + setAside + L"\" --yes", output, figures.restore);
    if (status != 0) {
        return Failed("--restore", status, output);
    }
    if (Tree(data) != before) {
        std::printf("FAILED: the data folder is not as it was after the move and the restore\n");
        return false;
    }

    Goes goes;
    cleaning::WalkDataFolder(floorData, accounts, cleaning::RunMode::Preview, &goes);
    const std::wstring floorBackup = floorData + L"\\BACKUP";
    const std::wstring dataPlace = floor + L"\\Datamapp";
    const std::wstring backupPlace = floor + L"\\BACKUP";
    auto start = std::chrono::steady_clock::now();
    testsupport::MakeFolders(backupPlace);
    testsupport::MakeFolders(dataPlace);
    int moved = FloorMoves(floorData, dataPlace, across, &goes, cleaning::Walk::DataFolder) +
                FloorMoves(floorBackup, backupPlace, across, &goes, cleaning::Walk::Backup);
    figures.floorMove = Seconds(start);
    start = std::chrono::steady_clock::now();
    int back = FloorMoves(dataPlace, floorData, across, nullptr, cleaning::Walk::DataFolder) +
               FloorMoves(backupPlace, floorBackup, across, nullptr, cleaning::Walk::Backup);
    figures.floorRestore = Seconds(start);
    const int expected = kTopFiles + kBackupFiles + kTopFolders + kBackupFolders;
    if (moved != expected || back != expected) {
        std::printf("FAILED: the least work moved %d entries and %d back, not %d\n", moved, back,
                    expected);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::vector<host::AccountEntry> entries;
    for (int i = 0; i < kKeptAccounts; ++i) {
        host::AccountEntry entry{};
        std::snprintf(entry.first, sizeof entry.first, "%s", AccountNumber(i).c_str());
        std::snprintf(entry.second, sizeof entry.second, "%s", AccountNumber(i).c_str());
        entries.push_back(entry);
    }
    const cleaning::AccountIndex accounts(entries);
    const std::wstring oldCurrent = platform::CurrentFolder().Value();
    std::printf(
        "undo: %d files and %d folders of %d files each go, %d of the files and %d of the "
        "folders from BACKUP; %d files stay\n",
        kTopFiles + kBackupFiles, kTopFolders + kBackupFolders, kFilesPerFolder, kBackupFiles,
        kBackupFolders, 2 * kKeptAccounts + 1);
    bool ok = true;
    {
        testsupport::TempFolder root;
        testsupport::TempFolder setAside;
        Figures figures;
        if (Measure(root, setAside.Path(), false, accounts, figures)) {
            Print("same volume", figures);
        } else {
            ok = false;
        }
        static_cast<void>(platform::SetCurrentFolder(oldCurrent));
    }
    if (argc > 1) {
        const std::string given = argv[1];
        const std::wstring other(given.begin(), given.end());
        testsupport::TempFolder root;
        testsupport::MakeFolders(other);
        Figures figures;
        if (Measure(root, other, true, accounts, figures)) {
            Print("across volumes", figures);
        } else {
            ok = false;
        }
        static_cast<void>(platform::SetCurrentFolder(oldCurrent));
        testsupport::RemoveTree(other);
    } else {
        std::printf("across volumes: not measured (no folder on another volume given)\n");
    }
    return ok ? 0 : 1;
}
