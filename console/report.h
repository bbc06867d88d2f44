// What the console's two reports (text and JSON) have in common: the shape
// of a report, and the observers that feed it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "cleaning/run_totals.h"

namespace console {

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
    void OnDataFolderHeld(const cleaning::HeldFolder& data) override;

  private:
    std::vector<cleaning::RunObserver*> observers_;
};

// A report of one run, text or JSON: begun before the walks, told what they
// report, and ended with the run's totals.
class Report : public cleaning::RunObserver {
  public:
    virtual void Begin(const std::wstring& dataFolder) = 0;
    virtual void End(const std::wstring& dataFolder, const cleaning::RunTotals& totals) = 0;
    // Before End: where the run's log went and, for a move, where its
    // entries went; empty for what there is none of. Only a report that
    // says it at its end needs it.
    virtual void Trail(const std::wstring& /*logPath*/, const std::wstring& /*setAsideFolder*/) {}
    // Before End: the exit status the run ends with, for a report that
    // carries it.
    virtual void ExitStatus(int /*status*/) {}
};

}  // namespace console
