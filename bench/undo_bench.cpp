// Prints the time of a cleaning that sets its entries aside ("ORVCleanC
// --clean --yes --move-to") and of the restore that puts them back
// ("ORVCleanC --restore --yes"), each a whole run of the real program, beside
// the least work that does the same moves on an identical layout, and their
// ratio against the target of 1.5. On the data folder's volume that least
// work is one listing of each walked folder and a rename per entry that goes;
// onto another volume it is, per file, a copy, a flush to the disk, a rename
// that writes through and the deletion of the original, and per folder its
// making and its removal. Beside them: the undo's own work alone in this
// process (each entry set aside by name, then the restore), without the
// cleaning's walk and the program's start, and the clean that deletes the
// same entries. Each figure is the median of rounds taken in turn.
//
// Usage: undo_bench [--rounds N] [--compare OTHER-ORVCleanC.exe] [FOLDER]
// FOLDER: a folder on another volume (a drive on another file system); the
// moves across volumes are measured only with one. --compare times another
// build of the program in the same rounds, beside this one.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "cleaning/cleaning_run.h"
#include "platform/files.h"
#include "records/run_log_store.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"
#include "undo/set_aside.h"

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

using bench::AccountNumber;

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

// The ORVCleanC at program with these arguments, its output in outputFile; its exit status,
// or -1 when it could not be started or did not end within ten minutes.
int RunConsole(const std::wstring& program, const std::wstring& arguments,
               const std::wstring& outputFile, double& seconds) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    std::wstring command = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION info{};
    const auto start = std::chrono::steady_clock::now();
    int status = -1;
    if (bench::StartWithStreams(command, input, output, output, info)) {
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

using bench::Goes;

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

// The times of one run of each, in seconds.
struct Round {
    double moveTo = 0;
    double restore = 0;
    double floorMove = 0;
    double floorRestore = 0;
    double clean = 0;  // the clean that deletes the same entries
    double beforeMoveTo = 0;
    double beforeRestore = 0;
    double moduleMove = 0;  // the undo's own work alone, in this process
    double moduleRestore = 0;
};

double MedianOf(const std::vector<Round>& rounds, double Round::*figure) {
    std::vector<double> values;
    for (const Round& round : rounds) {
        values.push_back(round.*figure);
    }
    return bench::Median(values);
}

// The medians of the rounds, each of ours beside its floor.
void Print(const char* where, const std::vector<Round>& rounds, bool before) {
    const double floorMove = MedianOf(rounds, &Round::floorMove);
    const double floorRestore = MedianOf(rounds, &Round::floorRestore);
    auto line = [&](const char* what, double ours, double floor) {
        std::printf("%s: %s %6.2f s, least work %6.2f s; ratio %.2f (target <= %.1f)\n", where,
                    what, ours, floor, ours / floor, kTarget);
    };
    line("--move-to", MedianOf(rounds, &Round::moveTo), floorMove);
    line("--restore", MedianOf(rounds, &Round::restore), floorRestore);
    line("the undo alone, setting aside", MedianOf(rounds, &Round::moduleMove), floorMove);
    line("the undo alone, restoring", MedianOf(rounds, &Round::moduleRestore), floorRestore);
    if (before) {
        line("--move-to of the program compared", MedianOf(rounds, &Round::beforeMoveTo),
             floorMove);
        line("--restore of the program compared", MedianOf(rounds, &Round::beforeRestore),
             floorRestore);
    }
    std::printf("%s: --clean without --move-to (deleting the same) %6.2f s\n", where,
                MedianOf(rounds, &Round::clean));
}

// Prints what a failed run of ORVCleanC said; false.
bool Failed(const char* what, int status, const std::wstring& outputFile) {
    std::printf("FAILED: %s ended with status %d; its output:\n%s\n", what, status,
                testsupport::ReadAllBytes(outputFile).c_str());
    return false;
}

// One program's move of the layout at data into a new folder in setAsideRoot
// and its restore, timed; the data folder must be as it was afterwards.
bool TimeOurs(const std::wstring& program, const std::wstring& data,
              const std::wstring& setAsideRoot, const std::wstring& output, double& moveTo,
              double& restore) {
    const std::set<std::wstring> before = Tree(data);
    int status = RunConsole(
        program,
        L"--data-folder \"" + data + L"\" --clean --yes --move-to \"" + setAsideRoot + L"\"",
        output, moveTo);
    if (status != 0) {
        return Failed("--clean --move-to", status, output);
    }
    const std::wstring setAside = SetAsideIn(setAsideRoot);
    status = RunConsole(program, L"--restore \"" + setAside + L"\" --yes", output, restore);
    if (status != 0) {
        return Failed("--restore", status, output);
    }
    if (Tree(data) != before || !SetAsideIn(setAsideRoot).empty()) {
        std::printf("FAILED: the data folder is not as it was after the move and the restore\n");
        return false;
    }
    return true;
}

// The floor's move of the layout at data into setAside and back, timed.
bool TimeFloor(const std::wstring& data, const std::wstring& setAside, bool across,
               const Goes& goes, double& move, double& restore) {
    const std::wstring backup = data + L"\\BACKUP";
    const std::wstring dataPlace = setAside + L"\\Datamapp";
    const std::wstring backupPlace = setAside + L"\\BACKUP";
    auto start = std::chrono::steady_clock::now();
    testsupport::MakeFolders(backupPlace);
    testsupport::MakeFolders(dataPlace);
    const int moved = FloorMoves(data, dataPlace, across, &goes, cleaning::Walk::DataFolder) +
                      FloorMoves(backup, backupPlace, across, &goes, cleaning::Walk::Backup);
    move = Seconds(start);
    start = std::chrono::steady_clock::now();
    const int back = FloorMoves(dataPlace, data, across, nullptr, cleaning::Walk::DataFolder) +
                     FloorMoves(backupPlace, backup, across, nullptr, cleaning::Walk::Backup);
    restore = Seconds(start);
    const int expected = kTopFiles + kBackupFiles + kTopFolders + kBackupFolders;
    if (moved != expected || back != expected) {
        std::printf("FAILED: the least work moved %d entries and %d back, not %d\n", moved, back,
                    expected);
        return false;
    }
    testsupport::RemoveTree(setAside);
    return true;
}

// The undo's own work alone, without the cleaning's walk and the program's
// start: each entry that goes set aside by name into a new folder in
// setAsideRoot, and the restore of that folder, timed.
bool TimeModule(const std::wstring& data, const std::wstring& setAsideRoot, const Goes& goes,
                double& move, double& restore) {
    const std::set<std::wstring> before = Tree(data);
    auto start = std::chrono::steady_clock::now();
    const auto made = undo::StartSetAside(data, setAsideRoot, records::LocalTimeNow(), {});
    if (!made) {
        std::printf("FAILED: no set-aside folder could be made (error %lu)\n", made.WhyNot().error);
        return false;
    }
    int moved = 0;
    for (const auto& [walk, name] : goes.names) {
        moved += (*made)->SetAside(walk, name, 0, L"").outcome == undo::MoveOutcome::Moved ? 1 : 0;
    }
    const bool finished = (*made)->Finish().Ok();
    move = Seconds(start);
    start = std::chrono::steady_clock::now();
    const auto report = undo::RestoreSetAside((*made)->Path(), {});
    restore = Seconds(start);
    if (moved != static_cast<int>(goes.names.size()) || !finished || !report ||
        !report->folderRemoved || Tree(data) != before) {
        std::printf("FAILED: the undo alone moved %d of %zu entries, or did not put all back\n",
                    moved, goes.names.size());
        return false;
    }
    return true;
}

// Rounds of ours (and of the program compared, when given) and of the floor,
// taken in turn so that a change in the machine's load meets all of them,
// each moving into a folder in setAsideRoot (on the volume to be measured)
// and back, over identical layouts under root.
bool Measure(const std::wstring& setAsideRoot, bool across, const cleaning::AccountIndex& accounts,
             const std::wstring& before, int rounds, std::vector<Round>& figures) {
    testsupport::TempFolder root;
    const std::wstring data = root / L"data";
    const std::wstring beforeData = root / L"before";
    const std::wstring floorData = root / L"floor";
    const std::wstring moduleData = root / L"module";
    const std::wstring output = root / L"output.txt";
    const std::wstring oldCurrent = platform::CurrentFolder().Value();
    BuildLayout(data);
    BuildLayout(floorData);
    BuildLayout(moduleData);
    if (!before.empty()) {
        BuildLayout(beforeData);
    }
    Goes goes;
    cleaning::WalkDataFolder(floorData, accounts, cleaning::RunMode::Preview, &goes);
    static_cast<void>(platform::SetCurrentFolder(oldCurrent));
    const std::wstring program = testsupport::ExecutableFolder() + L"ORVCleanC.exe";
    for (int i = 0; i < rounds; ++i) {
        Round round;
        if (!TimeOurs(program, data, setAsideRoot + L"\\ours", output, round.moveTo,
                      round.restore) ||
            (!before.empty() && !TimeOurs(before, beforeData, setAsideRoot + L"\\before", output,
                                          round.beforeMoveTo, round.beforeRestore)) ||
            !TimeFloor(floorData, setAsideRoot + L"\\floor", across, goes, round.floorMove,
                       round.floorRestore) ||
            !TimeModule(moduleData, setAsideRoot + L"\\module", goes, round.moduleMove,
                        round.moduleRestore)) {
            return false;
        }
        const std::wstring deleted = root / (L"deleted" + std::to_wstring(i));
        BuildLayout(deleted);
        const int status = RunConsole(program, L"--data-folder \"" + deleted + L"\" --clean --yes",
                                      output, round.clean);
        if (status != 0) {
            return Failed("--clean", status, output);
        }
        figures.push_back(round);
    }
    return true;
}

// Whether a folder renamed from the data folder's volume to folder is
// refused for the volume, as between two drives.
bool OnAnotherVolume(const std::wstring& folder) {
    testsupport::TempFolder here;
    const std::wstring probe = here / L"probe";
    testsupport::MakeFolders(probe);
    const std::wstring there = folder + L"\\probe";
    if (MoveFileExW(probe.c_str(), there.c_str(), 0)) {
        MoveFileExW(there.c_str(), probe.c_str(), 0);
        return false;
    }
    return GetLastError() == ERROR_NOT_SAME_DEVICE;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int rounds = 3;
    std::wstring before;
    std::wstring other;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--compare" && i + 1 < argc) {
            const std::string path = argv[++i];
            before.assign(path.begin(), path.end());
        } else {
            other.assign(arg.begin(), arg.end());
        }
    }
    const cleaning::AccountIndex accounts(bench::NumberedAccounts(kKeptAccounts));
    std::printf(
        "undo: %d files and %d folders of %d files each go, %d of the files and %d of the "
        "folders from BACKUP; %d files stay; the median of %d rounds\n",
        kTopFiles + kBackupFiles, kTopFolders + kBackupFolders, kFilesPerFolder, kBackupFiles,
        kBackupFolders, 2 * kKeptAccounts + 1, rounds);
    bool ok = true;
    {
        testsupport::TempFolder setAside;
        std::vector<Round> figures;
        if (Measure(setAside.Path(), false, accounts, before, rounds, figures)) {
            Print("same volume", figures, !before.empty());
        } else {
            ok = false;
        }
    }
    if (other.empty()) {
        std::printf("across volumes: not measured (no folder on another volume given)\n");
    } else {
        testsupport::MakeFolders(other);
        std::vector<Round> figures;
        if (!OnAnotherVolume(other)) {
            std::printf("across volumes: not measured (%ls is on the data folder's volume)\n",
                        other.c_str());
        } else if (Measure(other, true, accounts, before, rounds, figures)) {
            Print("across volumes", figures, !before.empty());
        } else {
            ok = false;
        }
        testsupport::RemoveTree(other);
    }
    return ok ? 0 : 1;
}
