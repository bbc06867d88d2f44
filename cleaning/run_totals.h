// What a run removed, or would remove, and what it could not: counted once
// from the entries the walks report, so that every report of the run (the
// console's text and JSON, the log, the window's warning and its summary)
// formats the same numbers.
#pragma once

#include <cstdint>
#include <string>

#include "cleaning/cleaning_run.h"

namespace cleaning {

// Files and folders, with what the folders hold.
struct Amount {
    std::int64_t files = 0;
    std::int64_t folders = 0;         // subfolders and folder links
    std::int64_t filesInFolders = 0;  // the files inside those subfolders, at any depth
    std::int64_t fileBytes = 0;       // of the files
    std::int64_t folderBytes = 0;     // of the folders' files

    // Counts one entry; a size that could not be read adds no bytes.
    void Add(const EntryReport& entry);
    bool Empty() const { return files == 0 && folders == 0; }
    std::int64_t Entries() const { return files + folders; }
    std::int64_t Bytes() const { return fileBytes + folderBytes; }
};

// The tally of one run, preview or clean.
struct RunTotals {
    Amount rejected;    // what the rules reject: what a clean removes, or would
    Amount deleted;     // what a clean deleted
    Amount moved;       // what a clean that sets aside moved out of the data folder
    Amount notDeleted;  // rejected, and still there after a clean
    Amount gone;        // rejected, and gone before its turn: another program took it
    Amount leftAlone;   // left where it is without a judgement, such as an unreadable size
    Amount kept;        // kept: by the rules, as a needed folder, as not confirmed
    // Walks that could not be entered or listed to their end; a BACKUP that
    // does not exist is no failure.
    std::int64_t foldersNotRead = 0;

    void CountWalk(WalkStatus status);
    void CountEntry(const EntryReport& entry);
    void CountListingFailed() { ++foldersNotRead; }

    // What went, deleted or moved.
    Amount Removed() const;
    // Everything that should have gone and did not, or could not be looked at.
    std::int64_t Failures() const {
        return notDeleted.Entries() + leftAlone.Entries() + foldersNotRead;
    }
};

// Counts the totals of a run as it reports.
class Tally : public RunObserver {
  public:
    void OnWalkStatus(Walk walk, const std::wstring& folder, WalkStatus status,
                      platform::ErrorCode error) override;
    void OnEntry(const EntryReport& entry) override;
    void OnListingFailed(Walk walk, platform::ErrorCode error) override;
    const RunTotals& Totals() const { return totals_; }

  private:
    RunTotals totals_;
};

}  // namespace cleaning
