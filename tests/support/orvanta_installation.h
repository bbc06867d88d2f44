// A temporary Orvanta installation, laid out as Orvanta 8 leaves it: the
// location files under a local application-data folder of its own, and a
// data folder beside it. The window tests, the console tests and the
// locator's tests all stand on it, so each reads the files where the others do.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"

namespace testsupport {

// Bytes 8 to 10 are " 8.".
inline const std::string kVersion8 = "ORVANTA  8.0 build 20240501";

// While it exists, LOCALAPPDATA of this process (which a started program
// inherits) points at its local application-data folder.
class OrvantaInstallation {
  public:
    // The names of the data folder and of the local application-data folder,
    // below Root(); either may hold any character of a Windows name.
    explicit OrvantaInstallation(const std::wstring& dataFolderName = L"Data",
                                 const std::wstring& localAppDataName = L"Local");

    const std::wstring& Root() const { return root_.Path(); }
    const TempFolder& RootFolder() const { return root_; }
    // With its closing backslash, as the data-folder file holds it.
    const std::wstring& DataFolder() const { return dataFolder_; }
    // Where Orvanta keeps a location file: "Version.txt", "Data.txt", "Program.txt".
    std::wstring LocationFile(std::wstring_view name) const;

    // The three location files; Data.txt holds DataFolder() in ANSI text,
    // Program.txt the root.
    void WriteLocationFiles(const std::string& version = kVersion8);
    // The account register, one record per pair of numbers.
    void WriteRegister(const RegisterNumbers& numbers, RegisterFill fill = {.pad = '\0'});
    // A file below the data folder (relative path), with parent folders.
    void WriteDataFile(const std::wstring& relative, std::string_view bytes);

  private:
    TempFolder root_;
    std::wstring localAppData_;
    ScopedEnvironmentVariable localAppDataVariable_;
    std::wstring dataFolder_;
};

}  // namespace testsupport
