#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "cleaning/run_totals.h"

namespace console {

// Tells each observer (nulls left out) everything the run reports.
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
    void OnDataFolderHeld(const cleaning::HeldFolder& data) override;

  private:
    std::vector<cleaning::RunObserver*> observers_;
};

// A run's report, text or JSON: begun before the walks, ended with the totals.
class Report : public cleaning::RunObserver {
  public:
    virtual void Begin(const std::wstring& dataFolder) = 0;
    virtual void End(const std::wstring& dataFolder, const cleaning::RunTotals& totals) = 0;
    // Before End: where the log and a move's entries went (empty: none).
    virtual void Trail(const std::wstring& /*logPath*/, const std::wstring& /*setAsideFolder*/) {}
    // Before End: the run's exit status.
    virtual void ExitStatus(int /*status*/) {}
};

}  // namespace console
