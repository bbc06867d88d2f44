// The preview the window runs before its warning: what a cleaning would
// remove, counted for the warning's added line and listed for its list, and
// held as the set the clean after the Yes may remove (by identity, size and
// time of writing), so that nothing the warning did not count goes.
#pragma once

#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "cleaning/run_totals.h"
#include "ui/list_dialog.h"

namespace app {

class CleaningPreview : public cleaning::RunObserver {
  public:
    void OnWalkStatus(cleaning::Walk walk, const std::wstring& folder, cleaning::WalkStatus status,
                      platform::ErrorCode error) override;
    void OnEntry(const cleaning::EntryReport& entry) override;
    void OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) override;

    // What would go, in the preview's order.
    const std::vector<cleaning::EntryReport>& Going() const { return going_; }
    // The same, as the clean after the Yes takes it.
    const cleaning::ConfirmedEntries& Confirmed() const { return confirmed_; }
    // A walk could not be entered, or a listing broke off: what it did not
    // see is not counted, and stays.
    bool Failed() const { return totals_.foldersNotRead > 0; }

    // "4 filer (1,2 MB) och 1 mapp raderas. Orvantas filer och kontonas
    // filer ligger kvar."
    std::wstring Line() const;
    // The list window's content: name, size and reason of each, and the
    // same as text for the clipboard.
    ui::ListContent List() const;

  private:
    std::vector<cleaning::EntryReport> going_;
    cleaning::ConfirmedEntries confirmed_;
    cleaning::RunTotals totals_;
};

}  // namespace app
