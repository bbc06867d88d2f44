// Finding Orvanta 8: the location files under the local application-data
// folder, and the account register in the data folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/account_register.h"
#include "platform/files.h"
#include "platform/result.h"

namespace host {

// The two folders the location files name, each made a full path once, when
// they are read, against the directory the program was started in: a
// relative path taken again later would name another folder once the
// cleaning has made the data folder current.
struct InstallationFolders {
    std::wstring dataFolder;  // full, with its closing backslash
    // Full, with its closing backslash; empty when Program.txt names none.
    std::wstring programFolder;
    // The folder as Data.txt gives it (see FolderLine), before it was made full.
    std::wstring dataText;
};

// Which location file stopped the search, for a message that names it.
struct LocateFailure {
    std::wstring file;              // its full path
    platform::ErrorCode error = 0;  // the system's error code when it could not be read
    bool notVersion8 = false;       // Version.txt was read and names another version
    bool namesNoFolder = false;     // Data.txt was read and names no folder
    // What the steps before the one that failed found: the data folder when
    // only Program.txt stopped the search, nothing otherwise.
    InstallationFolders reached;
};

// Reads the three location files under %LOCALAPPDATA%\TOLMERA\ORVANTA\:
// Version.txt must carry " 8." at bytes 8 to 10 (of its first 27); Data.txt
// and Program.txt are read whole (up to kLocationFileLimit) and their first
// line gives the folder (see FolderLine), converted to UTF-16 here, once.
// Fails on a file that cannot be read, a first line longer than the limit,
// text after a UTF-8 byte-order mark that is no UTF-8
// (ERROR_NO_UNICODE_TRANSLATION), or a Data.txt that names no folder.
platform::Result<InstallationFolders, LocateFailure> FindInstallation();

// The full path of a location file, for messages: "...\TOLMERA\ORVANTA\Data.txt".
std::wstring LocationFile(const wchar_t* fileName);
// The full path of the folder that holds the location files.
std::wstring LocationFolder();

// Why the register could not be loaded, for a message that says so.
enum class RegisterProblem {
    None,
    Missing,     // no such file (or no such data folder)
    HeldOpen,    // another program has it open, Orvanta making a backup for one
    TooShort,    // shorter than a register's header
    Unreadable,  // anything else; error says why when the system told
};
struct RegisterFailure {
    RegisterProblem problem = RegisterProblem::None;
    platform::ErrorCode error = 0;  // the system's error code, when a call failed
    std::int64_t size = -1;         // with TooShort: the file's size in bytes
};

// What a load of the register gives.
struct LoadedRegister {
    std::vector<AccountEntry> accounts;  // in record order
    // The identity of the file that was read (nothing when the system cannot
    // tell it), by which the cleaning run knows the register under any case
    // of its name.
    std::optional<platform::FileIdentity> file;
};

// Loads "ORVW.AVS" from the data folder (UTF-16, with its closing
// backslash). A register with a header and no records loads, with no
// accounts; one that cannot be opened, is shorter than its header, whose size
// cannot be found or that cannot be read whole fails: a damaged register must
// never pass for an empty one, since an empty register keeps no account's
// files.
platform::Result<LoadedRegister, RegisterFailure> ReadAccountRegister(
    const std::wstring& dataFolder);
// The same from the data folder held open as folder, whose path (with its
// closing backslash) is dataFolder: the register is opened relative to the
// hold, so it is the register in the very folder held, whatever its path
// names meanwhile.
platform::Result<LoadedRegister, RegisterFailure> ReadAccountRegister(
    const platform::UniqueFile& folder, const std::wstring& dataFolder);

// Why there is no data folder to read a register from: it does not exist,
// or its path (with or without the closing backslash) names a file. None
// when it names a folder, or when that cannot be told: the register's load
// then says what went wrong.
enum class NoDataFolder { None, Missing, IsFile };
NoDataFolder WhyNoDataFolder(const std::wstring& dataFolder);

}  // namespace host
