// The console's side of undo: asked, shown and reported here, done by undo.
#pragma once

#include <string>

#include "console/options.h"
#include "undo/set_aside.h"

namespace console {

// Why the --move-to folder cannot take the clean's entries, in Swedish.
std::wstring SetAsideStartError(const undo::SetAsideFailure& why, const std::wstring& dataFolder,
                                const std::wstring& folder);

// --restore FOLDER: shows where and how many go back, asks (unless --yes),
// puts back, and reports each entry (--summary: those that did not go back);
// returns the exit status.
int RunRestore(const std::wstring& setAsideFolder, const Options& options);

}  // namespace console
