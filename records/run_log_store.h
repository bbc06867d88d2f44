// Where the program keeps a log of each cleaning: one new file per cleaning
// in a folder of its own under the user's local application data folder
// (never in the data folder, which the next cleaning would empty). The log
// is a record only: one that cannot be written is reported to the caller
// and changes nothing, and never stops or alters the cleaning.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_lineage.h"
#include "platform/handle.h"
#include "platform/result.h"
#include "records/dated_names.h"

namespace records {

// How many logs are kept: older ones are deleted when a new one is written.
inline constexpr size_t kKeptRunLogs = 50;

// Log files are named "Rensning_YYYY-MM-DD_hh-mm-ss.log" (local time), with
// "_02" to "_99" before ".log" for further cleanings in the same second; the
// log of a restore the same way, beginning "Återställning". Both kinds are
// one list, sharing its kKeptRunLogs places.
inline constexpr wchar_t kRunLogPrefix[] = L"Rensning";
inline constexpr wchar_t kRestoreLogPrefix[] = L"Återställning";
inline constexpr wchar_t kRunLogSuffix[] = L".log";

// %LOCALAPPDATA%\ORVClean\Loggar; empty when LOCALAPPDATA is unset or is
// not a full path (a relative one would land in the current folder, which
// during a cleaning is the data folder).
std::wstring RunLogFolder();

// Why a log was not written.
struct LogNotWritten {
    // The system's error code; 0 when no write was tried (a run that has not
    // ended, or whose walks never began).
    platform::ErrorCode error = 0;
    // Not written since the log folder is the data folder or lies in it.
    bool inDataFolder = false;
};

// What a write of a log gives: the new log's full path, or why there is none.
using RunLogWrite = platform::Result<std::wstring, LogNotWritten>;

// Writes the lines as a new log (UTF-8 with a byte order mark, CR LF), named
// by when and prefix (kRunLogPrefix or kRestoreLogPrefix), making the folder as needed; then
// deletes the logs beyond the newest kKeptRunLogs (only files named as this program names its logs,
// with a real date and time no later than now). When the log cannot be written, no file or folder
// is left behind and no older log is deleted.
RunLogWrite WriteRunLog(const std::vector<std::wstring>& lines, const LocalTime& when,
                        const wchar_t* prefix = kRunLogPrefix);
// The same, stamped with the local time now.
RunLogWrite WriteRunLog(const std::vector<std::wstring>& lines);
// The same for a cleaning of dataFolder, unless a setting puts the log folder
// in that folder, however reached (decided by identity): the next cleaning
// would remove a log there. Then nothing is written, and the result says so.
RunLogWrite WriteRunLog(const std::vector<std::wstring>& lines, const LocalTime& when,
                        const std::wstring& dataFolder, const wchar_t* prefix = kRunLogPrefix);

// The data folder a log is kept out of: its path (full, with its lineage),
// and its lineage when the run holds it (then the folder's path is not
// resolved again to place the log).
struct LoggedDataFolder {
    std::wstring path;
    std::optional<platform::FolderLineage> lineage;
};
RunLogWrite WriteRunLog(const std::vector<std::wstring>& lines, const LocalTime& when,
                        const LoggedDataFolder& dataFolder, const wchar_t* prefix = kRunLogPrefix);

// A log written as its run goes, so that a run stopped dead (a power cut,
// the task manager) still leaves what it did: begun as a new log, added to,
// and at the end replaced by its whole text.
class RunLogWriter {
  public:
    // Makes the log as WriteRunLog does, with lines as its first lines, and
    // keeps it open to be added to.
    RunLogWrite Begin(const std::vector<std::wstring>& lines, const LocalTime& when,
                      const LoggedDataFolder& dataFolder, const wchar_t* prefix = kRunLogPrefix);
    bool IsOpen() const { return file_.IsValid(); }
    // Adds lines at the end. After a failure nothing more is added.
    void Add(const std::vector<std::wstring>& lines);
    // Puts lines in the log's place as its whole text: written beside it and
    // renamed over it, so that a stop meanwhile leaves the log as it was.
    // When that cannot be done, tail is added to the log as it stands. The
    // log is closed either way.
    RunLogWrite Finish(const std::vector<std::wstring>& lines,
                       const std::vector<std::wstring>& tail);

  private:
    platform::UniqueFile file_;
    std::wstring literalPath_;
    std::wstring path_;
    bool failed_ = false;
};

struct RunLogFile {
    std::wstring name;
    std::wstring path;
    std::int64_t bytes = 0;
    LocalTime when;  // as its name says
    int sequence = 1;
};

// The logs: files named as this program names its logs, of either kind, with
// a real date and time (see ParseDatedName), newest first. Empty when there
// are none, the folder not made yet included; a failure when the folder
// could not be listed.
platform::Result<std::vector<RunLogFile>> ListRunLogs();

// The first bytes of a log, enough for its header (see ReadLogHeader).
platform::Result<std::string> ReadLogStart(const RunLogFile& log);
// The whole log, up to a size no log of ours reaches.
platform::Result<std::string> ReadLog(const RunLogFile& log);

LocalTime LocalTimeNow();

}  // namespace records
