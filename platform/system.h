// Environment, the simple beep and the shell launch.
#pragma once

#include <string>

#include "platform/result.h"

namespace platform {

// The whole value of an environment variable; empty text when it is unset.
std::wstring ReadEnvironmentVariable(const wchar_t* name);

// The simple system beep (MessageBeep with 0xFFFFFFFF).
void SimpleBeep();

// Asks the shell to start a program with administrator rights ("runas"),
// parameters passed unchanged, shown normally, without an owner window and
// without waiting. Succeeds when the shell accepted the request.
Status LaunchElevated(const std::wstring& program, const std::wstring& parameters);

}  // namespace platform
