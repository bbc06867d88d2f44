// The report for scripts: one UTF-8 JSON document at the end of the run. The
// walks and totals come first but are known only at the end, so the entries
// are held packed and the document is written out piece by piece.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/json_text.h"
#include "console/options.h"
#include "console/report.h"

namespace console {

// Entries packed into bytes as they come (each repeated text once), read
// back in order as JSON objects.
class JsonEntries {
  public:
    void Add(const cleaning::EntryReport& entry, const std::wstring& blockedBy);
    bool Empty() const { return count_ == 0; }
    void ForEach(const std::function<void(const Json&)>& visit) const;

  private:
    std::uint32_t Text(const std::string& text);
    void Number(std::uint64_t value);
    void Raw(const std::string& bytes);  // its size, then itself

    std::deque<unsigned char> bytes_;  // grows without moving what it holds
    std::vector<std::string> texts_;
    std::unordered_map<std::string, std::uint32_t> textIndex_;
    size_t count_ = 0;
};

// Raised when a field changes its meaning or goes; new fields may come
// without it.
inline constexpr int kFormatVersion = 1;

// The document of a --json run stopped before anything was done: a stable
// id, the error stream's sentence and the exit status.
std::string ErrorDocument(const char* id, std::wstring text, int status);

class JsonReport : public Report {
  public:
    explicit JsonReport(const Options& options) : keep_(options.keep), clean_(options.clean) {}

    void Begin(const std::wstring&) override {}
    void OnWalkStatus(cleaning::Walk walk, const std::wstring& folder, cleaning::WalkStatus status,
                      platform::ErrorCode error) override;
    void OnEntry(const cleaning::EntryReport& entry) override;
    void OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) override;
    void End(const std::wstring& dataFolder, const cleaning::RunTotals& totals) override;
    // Not answered yes: nothing done, and what would have gone listed.
    void Cancelled();
    void ExitStatus(int status) override { exitStatus_ = status; }
    void Trail(const std::wstring& logPath, const std::wstring& setAsideFolder) override {
        logPath_ = logPath;
        setAsideFolder_ = setAsideFolder;
    }
    // The document End writes, piece by piece.
    void Write(const std::wstring& dataFolder, const cleaning::RunTotals& totals,
               const std::function<void(std::string_view)>& write) const;

  private:
    struct WalkRecord {
        cleaning::Walk walk;
        std::wstring folder;
        cleaning::WalkStatus status;
        platform::ErrorCode error;
        platform::ErrorCode listingError;
    };

    // Every field but the entries, an empty list.
    Json Head(const std::wstring& dataFolder, const cleaning::RunTotals& totals) const;

    bool keep_;   // also list what stays
    bool clean_;  // a clean, not a preview
    bool cancelled_ = false;
    int exitStatus_ = 0;
    std::vector<WalkRecord> walks_;
    // Packed: a JSON tree per entry would hold the document several times over.
    JsonEntries entries_;
    std::wstring logPath_;
    std::wstring setAsideFolder_;
};

}  // namespace console
