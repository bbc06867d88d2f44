#include "tests/support/fixtures.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <cwctype>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tests/support/wait.h"

namespace testsupport {

namespace {
// Declared early because RemoveTree calls it and stands before its definition.
void RemoveLink(const std::wstring& link);

// The path ends with a backslash, so a name can be appended directly. A length above MAX_PATH is
// the size the call would have needed, not a path it wrote.
std::wstring TempRoot() {
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) {
        throw std::runtime_error("no temp folder");
    }
    return std::wstring(buffer, length);
}

// Reads the thread's last error, so it must follow the failing call directly, with no other
// Windows call between.
void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed, error " +
                                 std::to_string(GetLastError()));
    }
}
}  // namespace

// Process id, a counter shared by the objects of this process and the tick count keep names apart,
// also between test programs that run at once. CreateDirectoryW fails on a name that exists, so
// two objects cannot end up with the same folder.
TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    std::wstring root = TempRoot();
    for (;;) {
        path_ = root + L"orvt" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(counter++) + L"_" + std::to_wstring(GetTickCount() % 100000);
        if (CreateDirectoryW(path_.c_str(), nullptr)) {
            return;
        }
        // A taken name leads to another round with the next counter value; other errors throw, or
        // the loop would run for ever.
        Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
    }
}

namespace {
bool RunUnix(const std::string& command);
}  // namespace

TempFolder::~TempFolder() {
    RemoveTree(path_);
    // Names that no Windows path can express (made from the Unix side) can
    // only go from there.
    if (Exists(path_)) {
        const std::string unixPath = UnixPath(path_);
        // The recursive delete runs only on a path that carries the constructor's own name prefix.
        // An empty path, as without Wine, fails this test too.
        if (unixPath.find("/orvt") != std::string::npos &&
            RunUnix("/bin/rm -rf \"" + unixPath + "\"")) {
            WaitUntil([this] { return !Exists(path_); });
        }
    }
}

std::wstring TempFolder::operator/(std::wstring_view relative) const {
    return path_ + L"\\" + std::wstring(relative);
}

// Makes each level from the top. The search starts at index 3, past the "C:\" of a drive path: for
// "C:\a\b" it makes "C:\a", then finds no further backslash, makes the whole path and returns.
// Levels that exist are passed over.
void MakeFolders(const std::wstring& path) {
    for (size_t pos = path.find(L'\\', 3);; pos = path.find(L'\\', pos + 1)) {
        std::wstring part = path.substr(0, pos);
        if (!part.empty() && !CreateDirectoryW(part.c_str(), nullptr)) {
            Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
        }
        if (pos == std::wstring::npos) {
            return;
        }
    }
}

// Missing parent folders are made first, so a test can write a nested file in one call. An
// existing file is replaced.
void WriteBytes(const std::wstring& path, std::string_view bytes) {
    size_t slash = path.rfind(L'\\');
    // The prefix would break the count of MakeFolders, which expects a drive letter and begins its
    // search at index 3.
    const bool exactForm = path.rfind(L"\\\\?\\", 0) == 0;  // its folder must exist
    // A last backslash at index 2, as in "C:\x.txt", means the drive's root, where there is no
    // folder to make.
    if (!exactForm && slash != std::wstring::npos && slash > 2) {
        MakeFolders(path.substr(0, slash));
    }
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(file.IsValid(), "CreateFileW");
    DWORD written = 0;
    // With no bytes the write is skipped, and the file stays as created, with length zero.
    Check(bytes.empty() || (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                      &written, nullptr) &&
                            written == bytes.size()),
          "WriteFile");
}

namespace {
// Reports all entries of one folder before it goes into its subfolders. They are collected first,
// so the search handle is closed before the recursion and a deep tree does not keep one open per
// level. A folder that cannot be searched counts as empty.
void VisitBelow(const std::wstring& literalRoot, const std::wstring& relative,
                const EntryVisit& visit) {
    WIN32_FIND_DATAW data;
    std::vector<std::wstring> folders;
    {
        // Held by its owner, so that a visit that throws does not leak it.
        platform::UniqueFind find(FindFirstFileW((literalRoot + relative + L"*").c_str(), &data));
        for (bool more = find.IsValid(); more; more = FindNextFileW(find.Get(), &data) != 0) {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            const std::wstring path = relative + name + (folder ? L"\\" : L"");
            visit(path, data);
            // A link is reported but not entered: it could lead out of the tree, or back to a
            // folder above and never end.
            if (folder && !link) {
                folders.push_back(path);
            }
        }
    }
    for (const std::wstring& folder : folders) {
        VisitBelow(literalRoot, folder, visit);
    }
}
}  // namespace

void ForEachEntryBelow(const std::wstring& root, const EntryVisit& visit) {
    VisitBelow(L"\\\\?\\" + root + L"\\", L"", visit);
}

// Sorted, because the order in which a folder is searched depends on the file system, and the
// tests compare listings with ==. Folders end in a backslash, which tells them from files.
std::vector<std::wstring> TreeListing(const std::wstring& root) {
    std::vector<std::wstring> entries;
    ForEachEntryBelow(
        root, [&](const std::wstring& path, const WIN32_FIND_DATAW&) { entries.push_back(path); });
    std::sort(entries.begin(), entries.end());
    return entries;
}

// For names that Windows would otherwise change, such as "x." losing its dot. The folder must
// exist already, as WriteBytes makes none for this form.
void WriteBytesExact(const std::wstring& folder, const std::wstring& name, std::string_view bytes) {
    WriteBytes(L"\\\\?\\" + folder + L"\\" + name, bytes);
}

// True for files and folders alike. Failing to get the attributes for any reason counts as absent.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Shares reading and writing, so a file that another handle has open for writing can be read if
// that handle allows readers.
std::string ReadAllBytes(const std::wstring& path) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(file.IsValid(), "CreateFileW");
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, which ends the loop.
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

// Deletes as much as it can and reports nothing; TempFolder looks afterwards whether the folder is
// still there. A path that does not exist is no error.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        std::vector<std::pair<std::wstring, DWORD>> entries;
        do {
            std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") {
                entries.emplace_back(path + L"\\" + name, data.dwFileAttributes);
            }
        } while (FindNextFileW(find, &data));
        // Closed before anything is deleted, since an open search can keep the folder itself from
        // being removed.
        FindClose(find);
        for (const auto& [child, attributes] : entries) {
            // Must come before the folder test: a folder link has both attributes, and going into
            // it would delete the files of its target.
            if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                RemoveLink(child);  // never followed
            } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveTree(child);
            } else {
                // DeleteFileW refuses a read-only file, so the attribute is cleared first. The
                // folder gets the same treatment below.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        }
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_DIRECTORY);
    RemoveDirectoryW(path.c_str());
}

// Looks the function up at run time, since kernel32 exports it only under Wine. Callers take the
// empty result as a sign that there is no Unix side.
std::string UnixPath(const std::wstring& path) {
    using WineUnixFileName = char*(__cdecl*)(const wchar_t*);
    auto convert = reinterpret_cast<WineUnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) {
        return {};
    }
    char* unix = convert(path.c_str());
    if (unix == nullptr) {
        return {};
    }
    std::string result = unix;
    // The string lies on the process heap and belongs to the caller, so it is copied first and
    // then freed.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

namespace {
// How long the result of a Unix program may take to show.
constexpr unsigned long kUnixWaitMs = 5000;

// Runs a Unix program (Wine starts them directly). The handle Wine gives back
// does not always wait for the Unix program itself, so callers poll for the
// result with WaitUntil.
bool RunUnix(const std::string& command) {
    std::wstring wideCommand(command.begin(), command.end());  // our temp paths are ASCII
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it gets a buffer that can be changed. A
    // true result says that the program was started; its exit code is not read.
    if (!CreateProcessW(nullptr, wideCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return false;
    }
    WaitForSingleObject(info.hProcess, 30000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

// A folder link, removed as a link. Wine cannot remove a link itself, so the
// Unix side does it there; the folder it points to is never touched.
void RemoveLink(const std::wstring& link) {
    // RemoveDirectoryW takes over when there is no Unix side, the program does not start, or the
    // link is still there after the wait. On Windows it removes a folder link without touching the
    // target.
    const std::string unixLink = UnixPath(link);
    if (unixLink.empty() || !RunUnix("/bin/rm -f \"" + unixLink + "\"") ||
        !WaitUntil([&] { return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; },
                   kUnixWaitMs)) {
        RemoveDirectoryW(link.c_str());
    }
}
}  // namespace

// True once the Windows side shows the link. The name must be free: given an existing link to a
// folder, ln -s would put the new link inside that folder.
bool MakeFolderLink(const std::wstring& target, const std::wstring& link) {
    // CreateSymbolicLinkW creates nothing under Wine; a Unix link to a folder
    // shows to Windows programs as a folder link.
    const std::string unixTarget = UnixPath(target);
    const std::string unixLink = UnixPath(link);
    if (unixTarget.empty() || unixLink.empty() ||
        !RunUnix("/bin/ln -s \"" + unixTarget + "\" \"" + unixLink + "\"")) {
        return false;
    }
    return WaitUntil(
        [&] {
            // INVALID_FILE_ATTRIBUTES has all bits set, the reparse bit too, so without the first
            // test a missing link would look like a finished one.
            const DWORD attributes = GetFileAttributesW(link.c_str());
            return attributes != INVALID_FILE_ATTRIBUTES &&
                   (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        },
        kUnixWaitMs);
}

namespace {
std::optional<std::pair<DWORD, ULONGLONG>> IdentityOf(const std::wstring& path);
}  // namespace

// The -f replaces the old link, and -n treats it as a plain name rather than making the new link
// inside the folder it leads to.
bool RepointFolderLink(const std::wstring& target, const std::wstring& link) {
    const std::string unixTarget = UnixPath(target);
    const std::string unixLink = UnixPath(link);
    if (unixTarget.empty() || unixLink.empty() ||
        !RunUnix("/bin/ln -sfn \"" + unixTarget + "\" \"" + unixLink + "\"")) {
        return false;
    }
    return WaitUntil(
        [&] {
            // The link had the reparse attribute before the change as well, so only where it leads
            // can show that the change arrived. An absent identity is refused first, since two
            // absent ones would compare equal.
            const auto identity = IdentityOf(target);
            return identity && IdentityOf(link) == identity;
        },
        kUnixWaitMs);
}

namespace {
// The file system's identity of what path names (volume serial, file index).
std::optional<std::pair<DWORD, ULONGLONG>> IdentityOf(const std::wstring& path) {
    // Links are followed, so a link and its target give the same identity. Backup semantics are
    // needed to open a folder at all, and full sharing keeps this from disturbing other handles.
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!read) {
        return std::nullopt;
    }
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 0x100000005.
    return std::make_pair(info.dwVolumeSerialNumber,
                          (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}
}  // namespace

DriveLetter::DriveLetter(const std::wstring& folder, Wait wait)
    : DriveLetter(UnixPath(folder), [folder](const std::wstring& root) {
          const auto identity = IdentityOf(folder);
          return identity && IdentityOf(root) == identity;
      }) {
    if (Ready() && wait == Wait::UntilSeen && !AwaitSeen()) {
        throw std::runtime_error("the new drive letter was not seen by this process in time");
    }
}

namespace {
// Whether this process names the folder at root (a drive's root, "V:\") by
// that drive's letter.
bool NamedByItsLetter(const std::wstring& root) {
    platform::UniqueFile folder(CreateFileW(
        root.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.IsValid()) {
        return false;
    }
    wchar_t name[1024] = {};
    const DWORD length =
        GetFinalPathNameByHandleW(folder.Get(), name, 1024, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // "\\?\V:\"
    return length == 7 && towupper(name[4]) == towupper(root[0]) && name[5] == L':' &&
           name[6] == L'\\';
}

// Held while a process chooses a free letter and makes its link, so that
// test processes side by side in one prefix never reach for the same one.
class LetterLock {
  public:
    LetterLock() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\orvt_drive_letters")) {
        if (mutex_) {
            const DWORD waited = WaitForSingleObject(mutex_.Get(), 60000);
            held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        }
    }
    ~LetterLock() {
        if (held_) ReleaseMutex(mutex_.Get());
    }
    LetterLock(const LetterLock&) = delete;
    LetterLock& operator=(const LetterLock&) = delete;

  private:
    platform::UniqueKernelHandle mutex_;
    bool held_ = false;
};
}  // namespace

bool DriveLetter::AwaitSeen(unsigned long timeoutMs) const {
    return Ready() && WaitUntil([&] { return NamedByItsLetter(root_); }, timeoutMs);
}

DriveLetter::DriveLetter(const std::string& unixFolder,
                         const std::function<bool(const std::wstring& root)>& arrived) {
    wchar_t prefix[4096] = {};
    const DWORD length = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 4096);
    if (unixFolder.empty() || length == 0 || length >= 4096) {
        return;
    }
    const LetterLock lock;
    const std::string devices = UnixPath(L"C:\\").empty()
                                    ? std::string()
                                    : std::string(prefix, prefix + length) + "/dosdevices/";
    for (wchar_t letter = L'K'; letter <= L'Y' && root_.empty() && !devices.empty(); ++letter) {
        const std::wstring root = std::wstring(1, letter) + L":\\";
        if (GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES) {
            continue;  // taken
        }
        const std::string device = devices + static_cast<char>(letter - L'A' + 'a') + ":";
        // -T: when another process took the letter a moment ago, fail rather
        // than make a link inside the folder its letter leads to.
        RunUnix("/bin/ln -sT \"" + unixFolder + "\" \"" + device + "\"");
        if (WaitUntil([&] { return arrived(root); }, 3000)) {
            device_ = device;
            root_ = root;
        }
    }
}

DriveLetter::~DriveLetter() {
    if (!root_.empty()) {
        RunUnix("/bin/rm -f \"" + device_ + "\"");
        WaitUntil([&] { return GetFileAttributesW(root_.c_str()) == INVALID_FILE_ATTRIBUTES; },
                  kUnixWaitMs);
        // Other processes in the prefix may still know the letter by its
        // folder's inode until the clock's second changes. Once the test
        // removes that folder, a folder another test makes next could take
        // the inode and be named by the gone letter, its drive root. So the
        // folder outlives the letter until every such list is stale.
        AwaitFreshDriveList();
    }
}

void AwaitFreshDriveList() {
    const std::time_t now = std::time(nullptr);
    WaitUntil([&] { return std::time(nullptr) > now; }, kUnixWaitMs);
}

// Makes a folder whose name may differ from an existing one in case alone. The name is copied
// character by character, so it has to be ASCII.
bool MakeFolderUnix(const std::wstring& folder) {
    // The parent's Unix path, then the name as given: Wine would resolve the
    // whole path without regard to case, to the look-alike that exists.
    const size_t slash = folder.rfind(L'\\');
    const std::string unixParent = UnixPath(folder.substr(0, slash));
    const std::wstring leaf = folder.substr(slash + 1);
    const std::string unixFolder = unixParent + "/" + std::string(leaf.begin(), leaf.end());
    // Looked for by its exact name: the look-alike answers any lookup by path.
    auto listed = [&] {
        // A direct child is listed without a path before it and a folder with a backslash after
        // it, so leaf plus a backslash matches just a folder right under the parent.
        const std::vector<std::wstring> names = TreeListing(folder.substr(0, slash));
        return std::find(names.begin(), names.end(), leaf + L"\\") != names.end();
    };
    return !unixParent.empty() && RunUnix("/bin/mkdir \"" + unixFolder + "\"") &&
           WaitUntil(listed, kUnixWaitMs);
}

namespace {
// Bytes as printf's octal escapes: they pass through the Windows command line
// and the shell unchanged, whatever they are.
std::string OctalEscapes(std::string_view bytes) {
    // Three digits each time, so that a digit that follows is not read as part of the escape: "A1"
    // becomes \101\061. The unsigned type keeps bytes from 0x80 up positive; 0xC3 becomes \303.
    std::string escaped;
    for (unsigned char byte : bytes) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", byte);
        escaped += octal;
    }
    return escaped;
}

// Runs a POSIX shell script in the Unix folder of folder. The script holds no
// double quote; no field splitting and no file-name patterns apply.
bool RunUnixScript(const std::wstring& folder, const std::string& script) {
    // The script stands between double quotes on the command line, which is why it may hold none
    // itself. The && after cd keeps it from writing anywhere else when the folder cannot be
    // entered. True means that the shell started, so callers still wait for the result.
    const std::string unixFolder = UnixPath(folder);
    return !unixFolder.empty() &&
           RunUnix("/bin/sh -c \"IFS=; set -f; cd '" + unixFolder + "' && " + script + "\"");
}

// Compares the names as the folder lists them. A lookup by path could answer for a name in another
// case, or change the name before looking.
bool ListsName(const std::wstring& folder, const std::wstring& name) {
    WIN32_FIND_DATAW data;
    platform::UniqueFind find(FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &data));
    for (bool more = find.IsValid(); more; more = FindNextFileW(find.Get(), &data) != 0) {
        if (name == data.cFileName) {
            return true;
        }
    }
    return false;
}
}  // namespace

// The first call measures and the second converts. The length is passed in, so no closing null is
// counted: "å" gives two bytes, and an empty text an empty string.
std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

// For names that Windows calls would refuse or alter. The name is rebuilt in the shell from its
// UTF-8 bytes: "a." is sent as \141\056. $n can stand without quotes because RunUnixScript turns
// splitting and patterns off.
bool WriteFileUnix(const std::wstring& folder, const std::wstring& name, std::string_view bytes) {
    return RunUnixScript(folder, "n=$(printf '" + OctalEscapes(Utf8(name)) + "') && printf '" +
                                     OctalEscapes(bytes) + "' > $n") &&
           WaitUntil([&] { return ListsName(folder, name); });
}

// Each level gets a file f and a folder a, and the script then steps into a. With levels 2 the
// result is f, a\, a\f and an empty a\a\. Stepping down keeps the names in the script short
// however deep the tree gets.
bool MakeNestedFoldersUnix(const std::wstring& folder, int levels) {
    std::wstring deepest = L"\\\\?\\" + folder;
    for (int level = 0; level < levels; ++level) {
        // The deepest folder is made last, so its appearance shows that the levels above are
        // there. The prefix lets it be found beyond MAX_PATH.
        deepest += L"\\a";
    }
    return RunUnixScript(folder, "i=0; while [ $i -lt " + std::to_string(levels) +
                                     " ]; do printf f > f && mkdir a && cd a || exit 1; "
                                     "i=$((i+1)); done") &&
           WaitUntil([&] { return Exists(deepest); });
}

// The buffer has room for the longest path Windows allows. The result keeps its last backslash, so
// "C:\t\x.exe" gives "C:\t\" and a file name can follow directly.
std::wstring ExecutableFolder() {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.rfind(L'\\') + 1);
}

// Starts hold_open.exe on the file, since a lock by another process is what the tests need. The
// two sides meet through named events built on base, which is unique to this object and is passed
// on the command line.
HeldOpenFile::HeldOpenFile(const std::wstring& path, const std::wstring& programFolder) {
    static std::atomic<unsigned> counter{0};
    const std::wstring base =
        L"orvt_hold_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(counter++);
    // Both events are made before the process starts, so they exist when it looks for them. They
    // are reset by hand, so a signal stays set even if it comes before the wait.
    platform::UniqueKernelHandle ready(
        CreateEventW(nullptr, TRUE, FALSE, (base + L"_ready").c_str()));
    release_.Reset(CreateEventW(nullptr, TRUE, FALSE, (base + L"_release").c_str()));
    Check(ready && release_, "CreateEventW");

    std::wstring program = ExecutableFolder() + L"hold_open.exe";
    // With a programFolder the helper runs from a copy there, which also puts a running program
    // into that folder.
    if (!programFolder.empty()) {
        const std::wstring copy = programFolder + L"\\hold_open.exe";
        Check(CopyFileW(program.c_str(), copy.c_str(), FALSE) != 0, "CopyFileW");
        program = copy;
    }
    std::wstring commandLine = L"\"" + program + L"\" \"" + path + L"\" " + base;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    Check(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &info) != 0,
          "CreateProcessW");
    CloseHandle(info.hThread);
    process_.Reset(info.hProcess);

    HANDLE waits[] = {ready.Get(), process_.Get()};
    // The ready event has index 0, so only it gives WAIT_OBJECT_0. If the helper ends first, the
    // wait returns at once with the other index and holding_ is false, as it is after a timeout.
    holding_ = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
}

HeldOpenFile::~HeldOpenFile() {
    SetEvent(release_.Get());
    // Waits for the process to end, because its handles are closed by then and the file can be
    // deleted. A helper that does not leave within 30 seconds is ended by force.
    if (WaitForSingleObject(process_.Get(), 30000) != WAIT_OBJECT_0) {
        TerminateProcess(process_.Get(), 1);
    }
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value)
    : name_(name) {
    // The first call counts the closing null and the second does not: "abc" gives 4, then 3. A
    // variable set to an empty value gives 1 and so still counts as set. A null value removes the
    // variable for the object's lifetime.
    DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
    if (length > 0) {
        old_.assign(length, L'\0');
        old_.resize(GetEnvironmentVariableW(name, old_.data(), length));
        hadOld_ = true;
    }
    SetEnvironmentVariableW(name, value);
}

// A variable that did not exist is removed again rather than left empty. Objects for the same name
// have to end in reverse order, as scopes do.
ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    SetEnvironmentVariableW(name_.c_str(), hadOld_ ? old_.c_str() : nullptr);
}

// Runs work on a thread with 32 KiB of stack left, less than the smallest
// thread Windows makes (a 64 KiB reservation). Wine gives every thread at
// least 1 MiB, so the rest is used up before the work starts.
bool OnSmallStack(const std::function<void()>& work) {
    struct Start {
        static DWORD WINAPI Run(void* parameter) {
            MEMORY_BASIC_INFORMATION stack{};
            // Asked about an address on the stack itself, VirtualQuery gives the lowest address of
            // the whole reservation as AllocationBase. The stack grows down towards it, so here
            // minus bottom is what remains.
            VirtualQuery(&stack, &stack, sizeof stack);
            const auto bottom = reinterpret_cast<std::uintptr_t>(stack.AllocationBase);
            const auto here = reinterpret_cast<std::uintptr_t>(&stack);
            constexpr std::uintptr_t kLeft = 32 * 1024;
            if (here - bottom > kLeft) {
                // With 1024 KiB left this takes 992 KiB. The space is held until Run returns, so
                // the work called below starts with about 32 KiB. The volatile write keeps the
                // block from being dropped as unused.
                volatile char* used = static_cast<char*>(__builtin_alloca(here - bottom - kLeft));
                used[0] = 0;
            }
            (*static_cast<const std::function<void()>*>(parameter))();
            return 0;
        }
    };
    // Without the reservation flag the size would set the memory committed at the start, not the
    // size of the stack. If no thread can be made, the result is false and the work has not run.
    platform::UniqueKernelHandle thread(CreateThread(nullptr, 64 * 1024, &Start::Run,
                                                     const_cast<std::function<void()>*>(&work),
                                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread.IsValid()) {
        return false;
    }
    // The thread uses work through a pointer to the caller's object, so this must not return
    // before the thread has ended.
    WaitForSingleObject(thread.Get(), INFINITE);
    return true;
}

}  // namespace testsupport
