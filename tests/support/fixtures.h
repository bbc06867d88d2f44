// Real folders and files for the Windows tests: a fresh folder under the temp
// folder for each test, removed again when the test ends, and helpers to lay
// out files in it byte for byte.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/seam.h"

namespace testsupport {

// A new, empty folder under the temp folder; removed with all it holds on destruction.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's full path, without a closing backslash.
    const std::wstring& Path() const { return path_; }
    // Path() + "\" + relative.
    std::wstring operator/(std::wstring_view relative) const;

  private:
    std::wstring path_;
};

// Creates (or replaces) a file with exactly these bytes; creates missing parent folders.
void WriteBytes(const std::wstring& path, std::string_view bytes);
void MakeFolders(const std::wstring& path);
bool Exists(const std::wstring& path);
std::string ReadAllBytes(const std::wstring& path);
// UTF-16 to UTF-8 by the system's own conversion, so that a test does not
// check the program's conversion against itself.
std::string Utf8(const std::wstring& text);
// Tells visit of every entry below root (a plain full path), a folder's
// entries before those of its subfolders: its path relative to root, a
// folder with a closing backslash, and what the listing says of it. Links
// are told, never followed. Names are read exactly (the "\\?\" form).
using EntryVisit = std::function<void(const std::wstring& path, const WIN32_FIND_DATAW& data)>;
void ForEachEntryBelow(const std::wstring& root, const EntryVisit& visit);
// Every entry below root as a sorted list of relative paths, folders with a
// closing backslash; links are listed, never followed. Names are read exactly
// (the "\\?\" form), so a trailing dot or space shows.
std::vector<std::wstring> TreeListing(const std::wstring& root);
// Creates a file with an exact name (trailing dots and spaces kept).
void WriteBytesExact(const std::wstring& folder, const std::wstring& name, std::string_view bytes);

// Removes a folder and everything in it, clearing attributes as it goes. Test
// cleanup only: it is deliberately independent of the product's own removal.
void RemoveTree(const std::wstring& path);

// Under Wine: the Unix path of a Windows path (empty when not under Wine).
std::string UnixPath(const std::wstring& path);
// Under Wine: makes link a Unix symbolic link to the folder target, which
// Windows programs then see as a folder link (a folder with the reparse-point
// bit). False when that cannot be done here.
bool MakeFolderLink(const std::wstring& target, const std::wstring& link);
// Under Wine: puts the existing folder link at link to lead to target
// instead, from the Unix side (a Windows rename of the link fails while a
// process has the folder it leads to as its current directory). False when
// that cannot be done here.
bool RepointFolderLink(const std::wstring& target, const std::wstring& link);

// Under Wine: a drive letter of its own (from K: to Y:) that leads to a Unix
// folder, made as a link in the prefix's dosdevices folder; removed again on
// destruction. On Windows a drive letter made with "subst" leads into a
// folder the same way. Test processes that run side by side in one prefix
// take their letters one at a time.
//
// A Wine process reads its list of drives again only when the clock's second
// has changed since it last did, and until then knows each letter's folder
// by the inode it found there: it names a folder behind a new letter by the
// old road (GetFinalPathNameByHandleW), as if no letter led there, and a
// folder made anew behind a letter not by the letter, while another new
// folder that took the old inode goes by the letter.
class DriveLetter {
  public:
    enum class Wait { UntilSeen, No };
    // A letter that leads to the folder at path (which exists), once this
    // process sees the folder by that letter too (Wait::No leaves that wait
    // to AwaitSeen, so that several new letters share one).
    explicit DriveLetter(const std::wstring& folder, Wait wait = Wait::UntilSeen);
    // A letter that leads to unixFolder; it counts as leading there once
    // arrived(root) holds.
    DriveLetter(const std::string& unixFolder,
                const std::function<bool(const std::wstring& root)>& arrived);
    ~DriveLetter();
    DriveLetter(const DriveLetter&) = delete;
    DriveLetter& operator=(const DriveLetter&) = delete;

    // False when it could not be set up here (not under Wine, no WINEPREFIX,
    // no free letter).
    bool Ready() const { return !root_.empty(); }
    // The letter's root folder, e.g. "V:\".
    const std::wstring& Root() const { return root_; }
    // Waits until this process names the letter's folder by the letter: after
    // the letter is made, and after its folder was removed and made again.
    // False when that did not come about in time.
    bool AwaitSeen(unsigned long timeoutMs = 5000) const;

  private:
    std::string device_;
    std::wstring root_;
};

// Under Wine: waits until the clock's second has changed, so that this
// process reads its list of drives again. Another test's drive letter may
// have led to a folder that was deleted this second; a folder made since can
// take its inode and would go by that letter, as its drive root, until then.
// For a test that judges folders it has just made by where they lie.
void AwaitFreshDriveList();

// Under Wine: creates a folder from the Unix side, where a folder whose name
// differs from an existing one only in case can be made.
bool MakeFolderUnix(const std::wstring& folder);

// Under Wine: creates the file folder\name with these bytes from the Unix
// side, where a name may hold what no Windows path can express (":", "\",
// "*", "?", control characters...). False when that cannot be done here.
bool WriteFileUnix(const std::wstring& folder, const std::wstring& name, std::string_view bytes);

// Under Wine: levels nested folders "a" below folder, each but the deepest
// holding a one-byte file "f", made from the Unix side in one go (Wine's own
// calls cost more the deeper the path). False when that cannot be done here.
bool MakeNestedFoldersUnix(const std::wstring& folder, int levels);

// The folder holding the running test executable, with a closing backslash.
std::wstring ExecutableFolder();

// Another process that holds a file open without sharing, from construction
// until destruction (a real second process, not a flag). Given a
// programFolder, its program file is a copy placed there (a program that
// runs from that folder), otherwise the one beside the test executable.
class HeldOpenFile {
  public:
    explicit HeldOpenFile(const std::wstring& path, const std::wstring& programFolder = {});
    ~HeldOpenFile();
    HeldOpenFile(const HeldOpenFile&) = delete;
    HeldOpenFile& operator=(const HeldOpenFile&) = delete;
    // True once the other process has the file open.
    bool Holding() const { return holding_; }

  private:
    platform::UniqueKernelHandle process_;
    platform::UniqueKernelHandle release_;
    bool holding_ = false;
};

// Installs a platform fault hook for the scope on top of the one installed
// before, and puts that one back at the end. An operation the new hook lets
// go ahead (0) is asked of the one below, so that a test can fail one step
// while another hook still watches or fails another.
class ScopedFaultHook {
  public:
    explicit ScopedFaultHook(platform::FaultHook hook)
        : below_(std::make_shared<platform::FaultHook>(platform::SetFaultHook({}))) {
        platform::SetFaultHook(
            [hook = std::move(hook), below = below_](
                platform::Operation op, std::wstring_view name) -> platform::ErrorCode {
                if (const platform::ErrorCode error = hook(op, name)) {
                    return error;
                }
                return *below ? (*below)(op, name) : 0;
            });
    }
    ~ScopedFaultHook() { platform::SetFaultHook(std::move(*below_)); }
    ScopedFaultHook(const ScopedFaultHook&) = delete;
    ScopedFaultHook& operator=(const ScopedFaultHook&) = delete;

  private:
    // Shared with the installed hook, which asks it; kept whole, state and all.
    std::shared_ptr<platform::FaultHook> below_;
};

// Installs an attribute hook for the scope and restores the previous one.
class ScopedAttributeHook {
  public:
    explicit ScopedAttributeHook(platform::AttributeHook hook)
        : previous_(platform::SetAttributeHook(std::move(hook))) {}
    ~ScopedAttributeHook() { platform::SetAttributeHook(std::move(previous_)); }
    ScopedAttributeHook(const ScopedAttributeHook&) = delete;
    ScopedAttributeHook& operator=(const ScopedAttributeHook&) = delete;

  private:
    platform::AttributeHook previous_;
};

// Sets an environment variable for the scope (nullptr: unsets it) and restores it.
class ScopedEnvironmentVariable {
  public:
    ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

  private:
    std::wstring name_;
    std::wstring old_;
    bool hadOld_ = false;
};

// Runs work on a thread with 32 KiB of stack left, less than the smallest
// thread Windows makes (a 64 KiB reservation). Wine gives every thread at
// least 1 MiB, so the rest is used up before the work starts.
// False when no such thread could be made.
bool OnSmallStack(const std::function<void()>& work);

}  // namespace testsupport
