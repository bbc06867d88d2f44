#include "records/run_log_store.h"

#include <algorithm>
#include <tuple>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/folder_lineage.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/utf8_text.h"

namespace records {

using platform::IsAbsolutePath;
using platform::LiteralPath;
using platform::PlainPath;

namespace {

constexpr wchar_t kOwnFolder[] = L"ORVClean";
constexpr wchar_t kLogFolder[] = L"Loggar";

// The logs in the folder (literal form), newest first: the names sort in
// time order. A log is a file named as this program names its logs, with a
// date and time that a clock can show.
platform::Result<std::vector<RunLogFile>> LogsIn(const std::wstring& literalFolder) {
    std::vector<RunLogFile> logs;
    platform::Listing listing(literalFolder + L"\\*");
    for (bool more = listing.HasEntry(); more; more = listing.Next()) {
        const platform::ListedEntry& entry = listing.Entry();
        if (entry.folder || entry.link) {
            continue;
        }
        for (const wchar_t* prefix : {kRunLogPrefix, kRestoreLogPrefix}) {
            if (const auto dated = ParseDatedName(entry.name, prefix, kRunLogSuffix)) {
                logs.push_back({entry.name, PlainPath(literalFolder) + L"\\" + entry.name,
                                entry.size, dated->when, dated->sequence});
            }
        }
    }
    if (!listing.EndedNormally() && !platform::IsNotFound(listing.Error())) {
        return platform::Failure(listing.Error());
    }
    // By time, not by name: the names of the two kinds begin differently.
    std::sort(logs.begin(), logs.end(), [](const RunLogFile& a, const RunLogFile& b) {
        return std::tie(a.when, a.sequence, a.name) > std::tie(b.when, b.sequence, b.name);
    });
    return logs;
}

// Deletes the logs beyond the newest kept ones; never the one just written,
// even when a clock set back makes it sort as the oldest. A name dated after
// now neither takes a place nor is deleted: it is a look-alike, or a log of a
// clock that was set wrong, and either way its age is unknown; counted, it
// would stay the newest and hold a place for good. A listing that broke off
// tells nothing of which logs are the oldest: then none is deleted.
void DeleteOldLogs(const std::wstring& literalFolder, const std::wstring& newName) {
    platform::Result<std::vector<RunLogFile>> listed = LogsIn(literalFolder);
    if (!listed) {
        return;
    }
    std::vector<RunLogFile> logs = std::move(listed).Value();
    const LocalTime now = LocalTimeNow();
    std::erase_if(logs, [&](const RunLogFile& log) { return log.when > now; });
    for (size_t i = kKeptRunLogs; i < logs.size(); ++i) {
        if (logs[i].name != newName) {
            static_cast<void>(platform::RemoveFile(literalFolder + L"\\" + logs[i].name));
        }
    }
}

// Makes the folder unless it exists; records it in made when this call made it.
platform::Status EnsureFolder(const std::wstring& path, std::vector<std::wstring>& made) {
    const platform::Status status = platform::MakeFolder(path);
    if (status) {
        made.push_back(path);
    } else if (status.Error() == ERROR_ALREADY_EXISTS) {
        return {};
    }
    return status;
}

RunLogWrite Failed(platform::ErrorCode error, const std::vector<std::wstring>& madeFolders) {
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) {
        static_cast<void>(platform::RemoveFolder(*it));
    }
    return LogNotWritten{error};
}

}  // namespace

std::wstring RunLogFolder() {
    const std::wstring base = PlainPath(platform::ReadEnvironmentVariable(L"LOCALAPPDATA"));
    if (!IsAbsolutePath(base)) {
        return {};
    }
    return (base.back() == L'\\' ? base : base + L"\\") + kOwnFolder + L"\\" + kLogFolder;
}

namespace {

// The bytes of lines that follow others in a text file: no byte order mark.
std::string FollowingBytes(const std::vector<std::wstring>& lines) {
    return platform::TextFileBytes(lines).substr(3);
}

// A log begun with lines, open for more; made as WriteRunLog says.
struct BegunLog {
    platform::UniqueFile file;
    std::wstring literalPath;
    std::wstring path;
};

platform::Result<BegunLog, LogNotWritten> BeginLog(const std::vector<std::wstring>& lines,
                                                   const LocalTime& when, const wchar_t* prefix) {
    const std::wstring folder = RunLogFolder();
    std::vector<std::wstring> made;
    if (folder.empty()) {
        return Failed(ERROR_ENVVAR_NOT_FOUND, made).WhyNot();
    }
    const std::wstring literalFolder = LiteralPath(folder);
    const std::wstring own = literalFolder.substr(0, literalFolder.rfind(L'\\'));
    for (const std::wstring& level : {own, literalFolder}) {
        if (const platform::Status ensured = EnsureFolder(level, made); !ensured) {
            return Failed(ensured.Error(), made).WhyNot();
        }
    }
    const std::string bytes = platform::TextFileBytes(lines);
    for (int sequence = 1; sequence <= kLastSequence; ++sequence) {
        const std::wstring name = DatedName(prefix, when, sequence, kRunLogSuffix);
        const std::wstring path = literalFolder + L"\\" + name;
        platform::Result<platform::UniqueFile> file = platform::CreateNewFile(path);
        if (!file) {
            const platform::ErrorCode error = file.Error();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;  // a run earlier in the same second
            }
            return Failed(error, made).WhyNot();
        }
        if (const platform::Status written = platform::WriteAll(*file, bytes); !written) {
            file->Reset();
            static_cast<void>(platform::RemoveFile(path));  // no half-written log
            return Failed(written.Error(), made).WhyNot();
        }
        DeleteOldLogs(literalFolder, name);
        return BegunLog{std::move(file).Value(), path, folder + L"\\" + name};
    }
    return Failed(ERROR_FILE_EXISTS, made).WhyNot();
}

// Not written since the log folder is the data folder or lies in it (decided
// by identity); a place that cannot be told does not stop the log.
bool LogFolderInDataFolder(const LoggedDataFolder& dataFolder) {
    const std::wstring folder = RunLogFolder();
    if (folder.empty()) {
        return false;
    }
    platform::ContainingFolder inData =
        dataFolder.lineage ? platform::ContainingFolder(dataFolder.path, *dataFolder.lineage)
                           : platform::ContainingFolder(platform::FullPath(dataFolder.path));
    const platform::Placement placement = inData.Place(folder).placement;
    return placement == platform::Placement::Same || placement == platform::Placement::Inside;
}

}  // namespace

RunLogWrite WriteRunLog(const std::vector<std::wstring>& lines, const LocalTime& when,
                        const wchar_t* prefix) {
    platform::Result<BegunLog, LogNotWritten> begun = BeginLog(lines, when, prefix);
    if (!begun) {
        return begun.WhyNot();
    }
    return begun->path;
}

RunLogWrite WriteRunLog(const std::vector<std::wstring>& lines) {
    return WriteRunLog(lines, LocalTimeNow());
}

RunLogWrite WriteRunLog(const std::vector<std::wstring>& lines, const LocalTime& when,
                        const std::wstring& dataFolder, const wchar_t* prefix) {
    return WriteRunLog(lines, when, LoggedDataFolder{dataFolder, std::nullopt}, prefix);
}

RunLogWrite WriteRunLog(const std::vector<std::wstring>& lines, const LocalTime& when,
                        const LoggedDataFolder& dataFolder, const wchar_t* prefix) {
    if (LogFolderInDataFolder(dataFolder)) {
        return LogNotWritten{0, true};
    }
    return WriteRunLog(lines, when, prefix);
}

RunLogWrite RunLogWriter::Begin(const std::vector<std::wstring>& lines, const LocalTime& when,
                                const LoggedDataFolder& dataFolder, const wchar_t* prefix) {
    if (LogFolderInDataFolder(dataFolder)) {
        return LogNotWritten{0, true};
    }
    platform::Result<BegunLog, LogNotWritten> begun = BeginLog(lines, when, prefix);
    if (!begun) {
        return begun.WhyNot();
    }
    file_ = std::move(begun->file);
    literalPath_ = begun->literalPath;
    path_ = begun->path;
    return path_;
}

void RunLogWriter::Add(const std::vector<std::wstring>& lines) {
    if (!file_.IsValid() || failed_ || lines.empty()) {
        return;
    }
    failed_ = !platform::WriteAll(file_, FollowingBytes(lines)).Ok();
}

RunLogWrite RunLogWriter::Finish(const std::vector<std::wstring>& lines,
                                 const std::vector<std::wstring>& tail) {
    if (!file_.IsValid()) {
        return LogNotWritten{};
    }
    // Beside the log, under a name no log has; one left by a run stopped
    // here is taken again.
    const std::wstring whole = literalPath_ + L".new";
    static_cast<void>(platform::RemoveFile(whole));
    bool done = false;
    if (platform::Result<platform::UniqueFile> file = platform::CreateNewFile(whole)) {
        // On the disk before it takes the log's place: after a power cut the
        // log is either the one written so far or the whole one.
        done = platform::WriteAll(*file, platform::TextFileBytes(lines)).Ok() &&
               platform::FlushToDisk(*file).Ok();
        file->Reset();
    }
    if (!done) {
        static_cast<void>(platform::RemoveFile(whole));
        Add(tail);
        file_.Reset();
        return path_;
    }
    file_.Reset();
    if (!platform::MoveOver(whole, literalPath_)) {
        static_cast<void>(platform::RemoveFile(whole));
    }
    return path_;
}

platform::Result<std::vector<RunLogFile>> ListRunLogs() {
    const std::wstring folder = RunLogFolder();
    if (folder.empty()) {
        return platform::Failure(ERROR_ENVVAR_NOT_FOUND);
    }
    return LogsIn(LiteralPath(folder));
}

namespace {

platform::Result<std::string> ReadLogBytes(const RunLogFile& log, std::int64_t most) {
    const platform::Result<platform::UniqueFile> file =
        platform::OpenExclusiveForReading(LiteralPath(log.path));
    if (!file) {
        return file;
    }
    std::string bytes(static_cast<size_t>(std::min(std::max<std::int64_t>(log.bytes, 0), most)),
                      '\0');
    const platform::Result<unsigned long> got =
        platform::ReadBytes(*file, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (!got) {
        return got;
    }
    bytes.resize(*got);
    return bytes;
}

}  // namespace

platform::Result<std::string> ReadLogStart(const RunLogFile& log) {
    // Seven lines, each at most a folder path long.
    return ReadLogBytes(log, 256 * 1024);
}

platform::Result<std::string> ReadLog(const RunLogFile& log) {
    // A line per entry of a data folder: tens of thousands, some hundred bytes each.
    return ReadLogBytes(log, std::int64_t{64} << 20);
}

LocalTime LocalTimeNow() {
    const SYSTEMTIME now = platform::LocalTimeNow();
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace records
