// What the console's two reports (text and JSON) have in common: the totals
// of a run, and the shape of a report.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"

namespace console {

// Files and folders, with what the folders hold.
struct Amount {
    std::int64_t files = 0;
    std::int64_t folders = 0;         // subfolders and folder links
    std::int64_t filesInFolders = 0;  // the files inside those subfolders
    std::int64_t bytes = 0;           // of the files and of the folders' files

    void Add(const cleaning::EntryReport& entry);
    bool Empty() const { return files == 0 && folders == 0; }
    std::int64_t Entries() const { return files + folders; }
};

// What a run removes, or would in a preview, and what it could not do.
struct RunTotals {
    Amount rejected;    // what the rules reject: what a clean removes, or would
    Amount deleted;     // what a clean removed
    Amount moved;       // what a clean that sets aside moved out of the data folder
    Amount notDeleted;  // rejected, and still there after a clean
    Amount leftAlone;   // left where it is without a judgement, such as an unreadable size
    // Walks that could not be entered or listed to their end; a BACKUP that
    // does not exist is no failure.
    int foldersNotRead = 0;

    // Everything that should have gone and did not, or could not be looked at.
    std::int64_t Failures() const {
        return notDeleted.Entries() + leftAlone.Entries() + foldersNotRead;
    }
};

// Counts the totals of a run as it reports.
class Tally : public cleaning::RunObserver {
  public:
    void OnWalkStatus(cleaning::Walk walk, const std::wstring& folder, cleaning::WalkStatus status,
                      platform::ErrorCode error) override;
    void OnEntry(const cleaning::EntryReport& entry) override;
    void OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) override;
    const RunTotals& Totals() const { return totals_; }

  private:
    RunTotals totals_;
};

// Tells each observer in turn everything the run reports; a null one is
// no observer.
class Observers : public cleaning::RunObserver {
  public:
    Observers(std::initializer_list<cleaning::RunObserver*> observers) {
        for (cleaning::RunObserver* observer : observers) {
            if (observer != nullptr) observers_.push_back(observer);
        }
    }
    void OnWalkStatus(cleaning::Walk walk, const std::wstring& folder, cleaning::WalkStatus status,
                      platform::ErrorCode error) override;
    void OnEntry(const cleaning::EntryReport& entry) override;
    void OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) override;

  private:
    std::vector<cleaning::RunObserver*> observers_;
};

// A report of one run, text or JSON: begun before the walks, told what they
// report, and ended with the run's counts and totals.
class Report : public cleaning::RunObserver {
  public:
    virtual void Begin(const std::wstring& dataFolder) = 0;
    virtual void End(const std::wstring& dataFolder, const cleaning::RunCounts& counts,
                     const RunTotals& totals) = 0;
    // Before End: where the run's log went and, for a move, where its
    // entries went; empty for what there is none of. Only a report that
    // says it at its end needs it.
    virtual void Trail(const std::wstring& /*logPath*/, const std::wstring& /*setAsideFolder*/) {}
    // Before End: the exit status the run ends with, for a report that
    // carries it.
    virtual void ExitStatus(int /*status*/) {}
};

}  // namespace console
