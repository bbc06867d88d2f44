// The question before a clean, answered on standard input.
#pragma once

namespace console {

// Asks whether to go on with the cleaning; true only for a yes ("ja", "j",
// "yes", "y", in any case). No answer at all (the end of the input) is a no.
// toErrorStream puts the question on the error stream, so that standard
// output can stay one JSON document.
bool AskToClean(bool toErrorStream);

}  // namespace console
