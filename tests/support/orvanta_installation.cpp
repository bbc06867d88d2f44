/*
 * Lays out an installation's folders under one temp root and points LOCALAPPDATA into it. Files
 * appear only through the Write methods, so a test can leave any of them missing.
 */
#include "tests/support/orvanta_installation.h"

#include "platform/text.h"

namespace testsupport {

// Relies on the members' declaration order: root_ comes first because the paths are built from it,
// and goes last, so LOCALAPPDATA is restored before the folder is removed.
OrvantaInstallation::OrvantaInstallation(const std::wstring& dataFolderName,
                                         const std::wstring& localAppDataName)
    : localAppData_(root_ / localAppDataName),
      localAppDataVariable_(L"LOCALAPPDATA", localAppData_.c_str()),
      dataFolder_(root_ / dataFolderName + L"\\") {
    MakeFolders(localAppData_ + L"\\TOLMERA\\ORVANTA");
    MakeFolders(root_ / dataFolderName);
}

std::wstring OrvantaInstallation::LocationFile(std::wstring_view name) const {
    return localAppData_ + L"\\TOLMERA\\ORVANTA\\" + std::wstring(name);
}

void OrvantaInstallation::WriteLocationFiles(const std::string& version) {
    WriteBytes(LocationFile(L"Version.txt"), version);
    WriteBytes(LocationFile(L"Data.txt"), platform::ToAnsiText(dataFolder_));
    WriteBytes(LocationFile(L"Program.txt"), platform::ToAnsiText(root_.Path() + L"\\"));
}

void OrvantaInstallation::WriteRegister(const RegisterNumbers& numbers, RegisterFill fill) {
    // With the default fill, a number shorter than its 9-byte field ends in zero bytes: "12345" is
    // followed by four.
    WriteBytes(dataFolder_ + L"ORVW.AVS", RegisterImage(numbers, fill));
}

void OrvantaInstallation::WriteDataFile(const std::wstring& relative, std::string_view bytes) {
    WriteBytes(dataFolder_ + relative, bytes);
}

}  // namespace testsupport
