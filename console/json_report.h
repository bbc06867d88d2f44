// The report for scripts: one JSON document (UTF-8) on standard output at
// the end of the run, with every walk and every listed entry. The walks and
// the totals come before the entries and are known only at the end, so the
// entries are held, packed, and the document is written out piece by piece.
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

// Entries of the document packed into bytes as they come, and read back in
// their order as JSON objects: the texts in UTF-8, those that repeat (rules,
// reasons, a path's parts around the name) once each.
class JsonEntries {
  public:
    void Add(const cleaning::EntryReport& entry, const std::wstring& blockedBy);
    bool Empty() const { return count_ == 0; }
    // Tells each entry in turn, as the document's object of it.
    void ForEach(const std::function<void(const Json&)>& visit) const;

  private:
    std::uint32_t Text(const std::string& text);
    void Number(std::uint64_t value);

    std::deque<unsigned char> bytes_;  // grows without moving what it holds
    std::vector<std::string> texts_;
    std::unordered_map<std::string, std::uint32_t> textIndex_;
    size_t count_ = 0;
};

// The document's shape, raised whenever a field changes its meaning or goes,
// so that a script can tell which shape it reads. New fields may come
// without a new version.
inline constexpr int kFormatVersion = 1;

// The document a run under --json prints when it stops before anything was
// done: what stopped it as a stable id, the sentence the error stream gets,
// and the exit status.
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
    // The clean was not answered yes: the document says that nothing was
    // done, and lists what would have gone.
    void Cancelled();
    void ExitStatus(int status) override { exitStatus_ = status; }
    void Trail(const std::wstring& logPath, const std::wstring& setAsideFolder) override {
        logPath_ = logPath;
        setAsideFolder_ = setAsideFolder;
    }
    // The document End writes, written piece by piece to write.
    void Write(const std::wstring& dataFolder, const cleaning::RunTotals& totals,
               const std::function<void(std::string_view)>& write) const;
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

    // Every field of the document but the entries, which it holds as an
    // empty list.
    Json Head(const std::wstring& dataFolder, const cleaning::RunTotals& totals) const;

    bool keep_;   // also list what stays
    bool clean_;  // a clean, not a preview
    bool cancelled_ = false;
    int exitStatus_ = 0;
    std::vector<WalkRecord> walks_;
    // The listed entries, each as the fields it will be written with, packed
    // (a tree of JSON values per entry would hold the document several times
    // over until its end).
    JsonEntries entries_;
    std::wstring logPath_;
    std::wstring setAsideFolder_;
};

}  // namespace console
