// Why a program could not start, in the words each program shows: the
// window's error box says it plainly, the console says also what a
// technician needs (the file that was read, where the data folder's path
// came from).
#pragma once

#include <string>

#include "cleaning/start_up.h"

namespace records {

enum class StartFace { Window, Console };

// The whole message, with the line that says the program ends.
std::wstring StartFailureText(const cleaning::StartFailure& failure, StartFace face);

}  // namespace records
