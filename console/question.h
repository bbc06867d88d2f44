// The question before a clean, answered on standard input.
#pragma once

#include <string>

namespace console {

// Writes the plan (what the clean will do) and the window's warning through
// write, and asks whether to go on; true only for a yes ("ja", "j", "yes",
// "y", in any case). No answer at all (the end of the input) is a no.
bool AskToClean(const std::wstring& plan, void (*write)(const std::wstring&));

}  // namespace console
