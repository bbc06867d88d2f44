// The console's undo: a clean that moves what it would delete into a dated
// folder of the user's choice (--clean --move-to), and the way back
// (--restore). The walk and the set-aside folder do not know each other; the
// disposal here joins them.
#pragma once

#include <string>

#include "cleaning/cleaning_run.h"
#include "console/options.h"
#include "undo/set_aside.h"

namespace console {

// Hands each entry the walk removes to the set-aside folder instead of
// deleting it. A move that fails leaves the entry where it was: Failed.
class SetAsideDisposal : public cleaning::Disposal {
  public:
    explicit SetAsideDisposal(undo::SetAsideFolder& folder) : folder_(folder) {}
    platform::Result<cleaning::Outcome> Dispose(const cleaning::EntryReport& entry,
                                                const std::wstring& path) override;
    // A file the walk judged through its handle is moved through that handle.
    platform::Result<cleaning::Outcome> DisposeOpened(const cleaning::EntryReport& entry,
                                                      const std::wstring& path,
                                                      const platform::UniqueFile& folder,
                                                      platform::UniqueFile& file,
                                                      const platform::FileState& state) override;
    std::wstring StoppedAt() const override { return stoppedAt_; }
    std::string Label() const override { return undo::kMovedLabel; }

  private:
    undo::SetAsideFolder& folder_;
    std::wstring stoppedAt_;
};

// Why the --move-to folder cannot take the clean's entries, in Swedish.
std::wstring SetAsideStartError(const undo::SetAsideFailure& why, const std::wstring& dataFolder,
                                const std::wstring& folder);

// --restore FOLDER: shows the data folder the entries go back to and how
// many, and asks (unless --yes), puts back what a clean moved there, reports
// each entry (with --summary only those that did not go back); returns the
// exit status.
int RunRestore(const std::wstring& setAsideFolder, const Options& options);

}  // namespace console
