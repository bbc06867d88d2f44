// The report for people: a line for each entry as the walks reach it, then
// the totals of a preview or of a clean, every column lined up.
#pragma once

#include "console/options.h"
#include "console/report.h"
#include "records/report_text.h"

namespace console {

// "4 filer och 2 mappar (som innehåller 3 filer)"; holding names the verb for
// what the folders hold, or is null to leave it out; "ingenting" for none.
std::wstring FilesAndFolders(const cleaning::Amount& amount, const wchar_t* holding);

// The totals as lines of "label: value", values lined up, in the words of
// the removal; with kept, also what stays (--keep).
std::wstring TotalsText(const cleaning::RunTotals& totals, cleaning::RunMode mode,
                        records::Removal removal, bool kept = false);

// How a clean with these options removes what the rules reject.
inline records::Removal RemovalOf(const Options& options) {
    return options.moveTo ? records::Removal::Move : records::Removal::Delete;
}

class TextReport : public Report {
  public:
    explicit TextReport(const Options& options)
        : TextReport(options,
                     options.clean ? cleaning::RunMode::Delete : cleaning::RunMode::Preview) {}
    // The preview a clean shows before its question is told Preview.
    TextReport(const Options& options, cleaning::RunMode mode)
        : keep_(options.keep),
          summary_(options.summary),
          mode_(mode),
          removal_(RemovalOf(options)) {}

    void Begin(const std::wstring& dataFolder) override;
    void OnWalkStatus(cleaning::Walk walk, const std::wstring& folder, cleaning::WalkStatus status,
                      platform::ErrorCode error) override;
    void OnEntry(const cleaning::EntryReport& entry) override;
    void OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) override;
    void End(const std::wstring& dataFolder, const cleaning::RunTotals& totals) override;

  private:
    // A line of the report's body, after one empty line below the heading.
    void Line(const std::wstring& text);

    bool keep_;     // also list what stays
    bool summary_;  // only what could not be done, then the totals
    cleaning::RunMode mode_;
    records::Removal removal_;
    bool bodyStarted_ = false;
};

}  // namespace console
