#pragma once

#include "records/run_log_store.h"
#include "texts/console_texts.h"

namespace console {

// Where a run's log is, or that it could not be written; never changes the
// exit status. On the error stream under --json, to keep the document whole.
void SayWhereTheLogIs(const records::RunLogWrite& written, bool json,
                      const wchar_t* of = texts::kOfTheCleaning);

// --logs: the folder, then each log newest first, numbered, with its header,
// name and size. Returns the exit status.
int ListLogs();

// --logs NAME or NUMBER: that log written out whole; anything else, such as
// a path, is refused (status 2). Returns the exit status.
int ShowLog(const std::wstring& nameOrNumber);

}  // namespace console
