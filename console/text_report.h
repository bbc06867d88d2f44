// The report for people: a line for each entry as the walks reach it, then
// the totals of a preview or the counts of a clean.
#pragma once

#include "console/options.h"
#include "console/report.h"

namespace console {

class TextReport : public Report {
  public:
    explicit TextReport(const Options& options) : keep_(options.keep), clean_(options.clean) {}

    void Begin(const std::wstring& dataFolder) override;
    void OnWalk(int walk, const std::wstring& folder, bool entered, DWORD error) override;
    void OnEntry(const cleaning::EntryReport& entry) override;
    void OnListingFailed(int walk, DWORD error) override;
    void End(const std::wstring& dataFolder, const cleaning::RunCounts& counts,
             const RunTotals& totals) override;

  private:
    bool keep_;   // also list what stays
    bool clean_;  // a clean, not a preview
};

}  // namespace console
