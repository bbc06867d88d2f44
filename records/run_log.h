// The content of a cleaning's log, gathered from the run as it goes and
// written once at its end through the log store. What a person asks after a
// cleaning is "where did my file go?": so the log names every entry that was
// deleted or that should have gone and stayed, with why and what became of
// it, and every walk that could not be done in full. Entries that were kept
// are only counted: they are still in the data folder for anyone to see, and
// in a shop's data folder they are thousands of lines that would hide the
// few that matter.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "cleaning/run_totals.h"
#include "records/dated_names.h"
#include "records/log_header.h"
#include "records/report_text.h"
#include "records/run_log_store.h"
#include "version.h"

namespace records {

// The version both programs carry in their version resource and their logs.
inline constexpr wchar_t kProgramVersion[] = ORV_VERSION_WIDE;

// Said in the preview, the window's summary and the log when Program.txt
// names no folder, or one that does not exist: Orvanta's program folder is
// then not known, so nothing keeps it. Empty when it names a folder that exists.
std::wstring ProgramFolderNote(const std::wstring& programFolder);

// Why a log was not written when its folder lies in the data folder: "loggmappen
// ... ligger i Datamappen, ...".
std::wstring LogInDataFolderText();
// Why a log was not written, in words: the above, or that the log folder
// could not be used and the system's reason.
std::wstring LogNotWrittenText(const LogNotWritten& why);

class RunLog : public cleaning::RunObserver {
  public:
    // program: "ORVCleanP" or "ORVCleanC"; dataFolder as the run is given it.
    RunLog(std::wstring program, std::wstring dataFolder, LocalTime when = LocalTimeNow());

    // The run moves what it removes into this set-aside folder: the log is
    // of a move, names the folder and counts what was moved.
    void MovesTo(std::wstring setAsideFolder);
    // A line said before the entries, such as ProgramFolderNote's.
    void Note(std::wstring line);

    void OnWalkStatus(cleaning::Walk walk, const std::wstring& folder, cleaning::WalkStatus status,
                      platform::ErrorCode error) override;
    void OnEntry(const cleaning::EntryReport& entry) override;
    void OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) override;
    // After both walks: adds the totals and writes the log. Only a run
    // whose walks began has anything to write; otherwise nothing is written.
    void OnRunEnd(const cleaning::RunCounts& counts) override;
    // Writes the log of a cleaning refused after the yes: why, and that
    // nothing was deleted.
    void OnRunRefused(const cleaning::Refusal& why) override;
    // The same with why in words.
    void OnRunRefused(const std::wstring& why);
    // The log is kept out of the data folder as the run holds it.
    void OnDataFolderHeld(const cleaning::HeldFolder& data) override;

    // The whole log, ending with the run's totals.
    std::vector<std::wstring> Lines() const;
    // What became of the write: the log's path, or why there is none (error
    // 0 before the end, or when the walks never began). The log is begun
    // before the first walk (before anything is deleted or moved) and added
    // to as the run goes, so that a run stopped dead leaves what it did; at
    // the run's end it is written whole, with its outcome in the header.
    const RunLogWrite& Written() const { return written_; }

  private:
    std::vector<std::wstring> Totals() const;
    // The header and what comes before the entries.
    std::vector<std::wstring> Head(const std::wstring& outcome) const;
    // What comes after the entries: what was kept, and the totals.
    std::vector<std::wstring> Closing() const;
    // Begins the log on disk, before the first walk.
    void Begin();
    // Adds the entries not yet on disk, when enough have come or enough
    // time has gone by since the last time (or now, when now says so).
    void AddAsTheRunGoes(bool now = false);
    // How many went and how many stayed, for the header.
    std::wstring Outcome() const;
    // The header's fields that every log of this run has; the outcome is
    // the caller's.
    LogHeader Header() const;
    // Deleted, or moved into the set-aside folder: the words of the entries.
    Removal RemovalOfRun() const;

    // Where the log stays out of.
    LoggedDataFolder Logged() const;

    std::wstring program_;
    std::wstring dataFolder_;
    // The data folder's lineage as the run held it, once told.
    std::optional<platform::FolderLineage> heldLineage_;
    LocalTime when_;
    std::wstring setAsideFolder_;
    bool walked_ = false;
    std::vector<std::wstring> notes_;
    std::vector<std::wstring> body_;
    cleaning::RunTotals totals_;
    std::wstring begun_;  // the line that says the run has begun, once it has
    RunLogWriter live_;
    std::size_t onDisk_ = 0;  // of body_, the lines the log on disk holds
    std::uint64_t lastAdded_ = 0;
    std::wstring refusal_;  // why the cleaning was refused, when it was
    RunLogWrite written_ = LogNotWritten{};
};

}  // namespace records
