// The console's side of the cleaning log: where a clean's log went, and the
// list of logs for --logs.
#pragma once

#include "records/run_log_store.h"
#include "texts/console_texts.h"

namespace console {

// After a clean or a restore: where its log is, or that it could not be
// written; of names the run ("rensningen"). Never changes the exit status.
// On the error stream when output is JSON, so that the document stays whole.
void SayWhereTheLogIs(const records::RunLogWrite& written, bool json,
                      const wchar_t* of = texts::kOfTheCleaning);

// --logs: the folder, then each log newest first, numbered, with what its
// header says (time, program, kind, data folder, outcome) and its name and
// size. Returns the exit status.
int ListLogs();

// --logs NAME or --logs NUMBER: the log of that name in the log folder, or
// of that number in the list, written out whole. Anything that is neither,
// such as a path, is refused (status 2). Returns the exit status.
int ShowLog(const std::wstring& nameOrNumber);

}  // namespace console
