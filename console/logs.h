// The console's side of the cleaning log: where a clean's log went, and the
// list of logs for --logs.
#pragma once

#include "records/run_log_store.h"

namespace console {

// After a clean: where its log is, or that it could not be written. Never
// changes the exit status. On the error stream when output is JSON, so that
// the document stays whole.
void SayWhereTheLogIs(const cleaning::RunLogWrite& written, bool json);

// --logs: the folder, then each log newest first with its time and size.
// Returns the exit status.
int ListLogs();

}  // namespace console
