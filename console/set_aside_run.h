// The console's undo: the words for a --move-to folder that cannot take a
// clean's entries, and the way back (--restore), asked, shown and reported
// here; what is done is undo's.
#pragma once

#include <string>

#include "console/options.h"
#include "undo/set_aside.h"

namespace console {

// Why the --move-to folder cannot take the clean's entries, in Swedish.
std::wstring SetAsideStartError(const undo::SetAsideFailure& why, const std::wstring& dataFolder,
                                const std::wstring& folder);

// --restore FOLDER: shows the data folder the entries go back to and how
// many, and asks (unless --yes), puts back what a clean moved there, reports
// each entry (with --summary only those that did not go back); returns the
// exit status.
int RunRestore(const std::wstring& setAsideFolder, const Options& options);

}  // namespace console
