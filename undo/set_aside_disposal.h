// The disposal of a clean with --move-to: joins the walk, which does not
// know the set-aside folder, to it.
#pragma once

#include <string>

#include "cleaning/cleaning_run.h"
#include "undo/set_aside.h"

namespace undo {

// A move that fails leaves the entry where it was: Failed.
class SetAsideDisposal : public cleaning::Disposal {
  public:
    explicit SetAsideDisposal(SetAsideFolder& folder) : folder_(folder) {}
    platform::Result<cleaning::Outcome> Dispose(const cleaning::EntryReport& entry,
                                                const std::wstring& path) override;
    // A file the walk judged through its handle is moved through that handle.
    platform::Result<cleaning::Outcome> DisposeOpened(const cleaning::EntryReport& entry,
                                                      const std::wstring& path,
                                                      const platform::UniqueFile& folder,
                                                      platform::UniqueFile& file,
                                                      const platform::FileState& state) override;
    std::wstring StoppedAt() const override { return stoppedAt_; }
    std::string Label() const override { return kMovedLabel; }

  private:
    SetAsideFolder& folder_;
    std::wstring stoppedAt_;
};

}  // namespace undo
