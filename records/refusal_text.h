// Why a cleaning was refused, in the words both programs show: the window's
// error box, the console's error stream and the log.
#pragma once

#include <string>

#include "cleaning/refusal.h"

namespace records {

// What a folder that stays is, in the words that follow "eftersom den är".
std::wstring ProtectedFolderText(const cleaning::DataFolderRefusal& refusal);

// The sentence for a refused data folder, at start-up and after the yes.
std::wstring DataFolderRefusalText(const std::wstring& dataFolder,
                                   const cleaning::DataFolderRefusal& refusal);

// The whole refusal: why, that nothing was deleted, and what to do.
std::wstring RefusalText(const cleaning::Refusal& refusal);

}  // namespace records
