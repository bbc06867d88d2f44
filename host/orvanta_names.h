// The names Orvanta gives the files and folders of its data folder that this
// program must know. Orvanta opens them through Windows, so a name in
// another case is the same file to it.
#pragma once

namespace host {

// The account register: its presence makes a folder Orvanta's data folder.
inline constexpr wchar_t kRegisterName[] = L"ORVW.AVS";
// The subfolder of the data folder where Orvanta keeps its backups; the
// second walk of a cleaning.
inline constexpr wchar_t kBackupName[] = L"BACKUP";

}  // namespace host
