// Finding Orvanta 8: the location files under the local application-data
// folder, and the account register in the data folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/account_register.h"
#include "platform/files.h"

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

// Which location file stopped LocateInstallation, for a message that names it.
struct LocateFailure {
    std::wstring file;           // its full path
    std::uint32_t error = 0;     // the system's error code when it could not be read
    bool notVersion8 = false;    // Version.txt was read and names another version
    bool namesNoFolder = false;  // Data.txt was read and names no folder
};

// Reads the three location files under %LOCALAPPDATA%\TOLMERA\ORVANTA\:
// Version.txt must carry " 8." at bytes 8 to 10 (of its first 27); Data.txt
// and Program.txt are read whole (up to kLocationFileLimit) and their first
// line gives the folder (see FolderLine). 0 on success, -1 on any failure:
// a file that cannot be read, a first line longer than the limit, text after
// a UTF-8 byte-order mark that is no UTF-8 (ERROR_NO_UNICODE_TRANSLATION),
// or a Data.txt that names no folder. Each folder is emptied just before its
// own file is tried, so after a failure it holds what the steps reached. On
// failure, failure receives the file that stopped it and why.
int LocateInstallation(InstallationFolders& folders, LocateFailure& failure);

// The same, with the folders as ANSI text, derived from the full paths.
int LocateInstallation(std::string& dataFolder, std::string& programFolder);
int LocateInstallation(std::string& dataFolder, std::string& programFolder, LocateFailure& failure);

// The full path of a location file, for messages: "...\TOLMERA\ORVANTA\Data.txt".
std::wstring LocationFile(const wchar_t* fileName);
// The full path of the folder that holds the location files.
std::wstring LocationFolder();

// Loads "ORVW.AVS" from the data folder (which ends with its backslash) into
// accounts, in record order. 0 on success, also for a register with a header
// and no records; -1 when the register cannot be opened, or is shorter than
// its header, or its size cannot be found, or it cannot be read whole. On -1
// accounts is left as it was: a damaged register must never pass for an
// empty one, since an empty register keeps no account's files.
int LoadAccountRegister(const std::string& dataFolder, std::vector<AccountEntry>& accounts);
// The same for a data folder given as UTF-16 text (with its closing backslash).
int LoadAccountRegister(const std::wstring& dataFolder, std::vector<AccountEntry>& accounts);
// Either of the above; on success loaded also receives the identity of the
// file that was read (nothing when the system cannot tell it), by which the
// cleaning run knows the register under any case of its name.
int LoadAccountRegister(const std::string& dataFolder, std::vector<AccountEntry>& accounts,
                        std::optional<platform::FileIdentity>& loaded);
int LoadAccountRegister(const std::wstring& dataFolder, std::vector<AccountEntry>& accounts,
                        std::optional<platform::FileIdentity>& loaded);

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
    std::uint32_t error = 0;  // the system's error code, when a call failed
    std::int64_t size = -1;   // with TooShort: the file's size in bytes
};
// The same; on failure, failure receives why.
int LoadAccountRegister(const std::wstring& dataFolder, std::vector<AccountEntry>& accounts,
                        std::optional<platform::FileIdentity>& loaded, RegisterFailure& failure);

// The start-up failures' messages, shared by the window and the console.
std::wstring NotInstalledMessage();
// Names the register file it could not load, and why, without the closing
// line, so that the console can add where the data folder's path came from.
std::wstring RegisterUnreadableReason(const std::wstring& dataFolder,
                                      const RegisterFailure& failure);
// The same, with the line that says the program ends.
std::wstring RegisterUnreadableMessage(const std::wstring& dataFolder,
                                       const RegisterFailure& failure);
// Why a cleaning was refused after the user's yes: the register could not be
// read again, so the accounts Orvanta may have added meanwhile are unknown
// and nothing was deleted; why, and what to do.
std::wstring RegisterNotRereadMessage(const std::wstring& dataFolder,
                                      const RegisterFailure& failure);

}  // namespace host
