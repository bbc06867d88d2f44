// The report for scripts: one JSON document (UTF-8) on standard output at
// the end of the run, with every walk and every listed entry.
#pragma once

#include <string>
#include <vector>

#include "console/json_text.h"
#include "console/options.h"
#include "console/report.h"

namespace console {

// The document's shape, raised whenever a field changes its meaning or goes,
// so that a script can tell which shape it reads. New fields may come
// without a new version.
inline constexpr int kFormatVersion = 1;

class JsonReport : public Report {
  public:
    explicit JsonReport(const Options& options) : keep_(options.keep), clean_(options.clean) {}

    void Begin(const std::wstring&) override {}
    void OnWalkStatus(cleaning::Walk walk, const std::wstring& folder, cleaning::WalkStatus status,
                      platform::ErrorCode error) override;
    void OnEntry(const cleaning::EntryReport& entry) override;
    void OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) override;
    void End(const std::wstring& dataFolder, const cleaning::RunTotals& totals) override;
    // The clean was not answered yes: the document says that nothing was
    // done, and lists what would have gone.
    void Cancelled();
    void ExitStatus(int status) override { exitStatus_ = status; }
    void Trail(const std::wstring& logPath, const std::wstring& setAsideFolder) override {
        logPath_ = logPath;
        setAsideFolder_ = setAsideFolder;
    }
    // The document End writes.
    Json Document(const std::wstring& dataFolder, const cleaning::RunTotals& totals) const;

  private:
    struct WalkRecord {
        cleaning::Walk walk;
        std::wstring folder;
        cleaning::WalkStatus status;
        platform::ErrorCode error;
        platform::ErrorCode listingError;
    };

    bool keep_;   // also list what stays
    bool clean_;  // a clean, not a preview
    bool cancelled_ = false;
    int exitStatus_ = 0;
    std::vector<WalkRecord> walks_;
    struct EntryRecord {
        cleaning::EntryReport entry;
        std::wstring blockedBy;  // a failed subfolder removal: the entry inside that stopped it
    };

    std::vector<EntryRecord> entries_;
    std::wstring logPath_;
    std::wstring setAsideFolder_;
};

}  // namespace console
