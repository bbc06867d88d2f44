#include <gtest/gtest.h>

#include <string>

#include "host/installation.h"
#include "host/location_text.h"
#include "platform/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/orvanta_installation.h"

namespace {

using testsupport::WriteBytes;

using testsupport::kVersion8;

// A local application-data folder of its own, with the location files as given.
class LocatorTest : public testing::Test {
  protected:
    std::wstring File(const wchar_t* name) const { return installation_.LocationFile(name); }
    void Write(const wchar_t* name, const std::string& bytes) { WriteBytes(File(name), bytes); }
    void WriteAll(const std::string& version, const std::string& data, const std::string& program) {
        Write(L"Version.txt", version);
        Write(L"Data.txt", data);
        Write(L"Program.txt", program);
    }
    // 0 when the installation was found, -1 when not; folders_ then holds
    // what the steps reached, failure_ what stopped them.
    int Locate() {
        const auto found = host::FindInstallation();
        failure_ = found ? host::LocateFailure{} : found.WhyNot();
        folders_ = found ? *found : failure_.reached;
        return found ? 0 : -1;
    }

    testsupport::OrvantaInstallation installation_;
    host::InstallationFolders folders_;
    // Loops that check its flags reset it for each row, since a value left by an earlier row could
    // otherwise satisfy the check.
    host::LocateFailure failure_;
};

TEST_F(LocatorTest, VersionTest) {
    struct Case {
        std::string version;
        int result;
    } cases[] = {
        {kVersion8, 0},
        {kVersion8 + std::string(100, 'z'), 0},  // longer than the 27 bytes read
        {"ABCDEFGH 8.", 0},                      // exactly 11 bytes
        {"ABCDEFGH 8", -1},                      // 10 bytes
        {std::string("AB\0DEFGH 8.", 11), 0},    // a NUL elsewhere does not matter
        {"ABCDEFGH 7.0", -1},
        {"ABCDEFGH 9.0", -1},
        {"ABCDEFG18.0", -1},  // byte 8 a digit, not a space
        {"ABCDEFGH 8,0", -1},
        {"ABCDEFGH  8.", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        WriteAll(c.version, "C:\\ORVA\\DATA\\", "C:\\ORVA\\");
        EXPECT_EQ(Locate(), c.result) << testing::PrintToString(c.version);
        if (c.result == -1) {
            EXPECT_EQ(folders_.dataFolder, L"") << "a failed version test reaches no folder";
            EXPECT_EQ(folders_.programFolder, L"");
            EXPECT_EQ(failure_.file, File(L"Version.txt"));
            EXPECT_TRUE(failure_.notVersion8);
            EXPECT_EQ(failure_.error, 0u);
        }
    }
}

// Read whole: the first line, without a UTF-8 byte-order mark, white space
// around it or one pair of quotes; made a full path with its closing
// backslash. Each of these bytes, read to 127 bytes and taken verbatim, named
// no folder or another one, so Orvanta's program folder went unprotected.
TEST_F(LocatorTest, FolderFilesAreReadWholeAndMadeFull) {
    const std::string longPath = "C:\\" + std::string(200, 'p') + "\\";
    struct Case {
        std::string bytes;
        std::wstring folder;
    } cases[] = {
        {"C:\\ORVA\\DATA\\", L"C:\\ORVA\\DATA\\"},
        {"C:\\ORVA\\DATA", L"C:\\ORVA\\DATA\\"},  // its closing backslash added
        {"C:\\ORVA\\DATA\\\r\n", L"C:\\ORVA\\DATA\\"},
        {"C:\\ORVA\\DATA\\\r\nD:\\OTHER\\\r\n", L"C:\\ORVA\\DATA\\"},
        {longPath, std::wstring(longPath.begin(), longPath.end())},
        {" \t\"C:\\Orvanta Data\\\" \r\n", L"C:\\Orvanta Data\\"},
        {" \tD:\\R\xe4kning\\ ", L"D:\\R\u00e4kning\\"},  // ANSI, code page 1252
        {"\xEF\xBB\xBF\"D:\\R\xc3\xa4kning \xce\xa9\\\"\r\n",
         L"D:\\R\u00e4kning \u03a9\\"},                    // UTF-8
        {std::string("C:\\AB\0CDEF\\", 11), L"C:\\AB\\"},  // sixth byte NUL
        {"C:\\ORVA\\..\\DATA\\.\\", L"C:\\DATA\\"},
    };
    for (const Case& c : cases) {
        WriteAll(kVersion8, c.bytes, c.bytes);
        ASSERT_EQ(Locate(), 0) << testing::PrintToString(c.bytes);
        EXPECT_EQ(folders_.dataFolder, c.folder) << testing::PrintToString(c.bytes);
        EXPECT_EQ(folders_.programFolder, c.folder) << testing::PrintToString(c.bytes);
    }
}

// A relative path is made full once, against the current directory when the
// location files are read: the folder the program was started in.
TEST_F(LocatorTest, ARelativeFolderIsMadeFullAgainstTheCurrentDirectory) {
    const std::wstring start = installation_.Root() + L"\\Shop\\Data\\BACKUP";
    testsupport::MakeFolders(start);
    WriteAll(kVersion8, "..\\", "..\\..\\Prog");
    const std::wstring oldCurrent = platform::CurrentFolder().Value();
    ASSERT_TRUE(platform::SetCurrentFolder(start));
    const int result = Locate();
    EXPECT_TRUE(platform::SetCurrentFolder(oldCurrent));
    ASSERT_EQ(result, 0);
    EXPECT_EQ(folders_.dataFolder, installation_.Root() + L"\\Shop\\Data\\");
    EXPECT_EQ(folders_.dataText, L"..\\");
    EXPECT_EQ(folders_.programFolder, installation_.Root() + L"\\Shop\\Prog\\");
}

TEST_F(LocatorTest, FolderFilesThatNameNoUsableFolder) {
    const std::string tooLong(host::kLocationFileLimit + 1, 'p');
    struct Case {
        std::string data;
        std::string program;
        int result;
        const wchar_t* failed;  // the file that stopped it
        std::uint32_t error;
        bool namesNoFolder;
    } cases[] = {
        // An empty path would be whatever directory is current.
        {"", "C:\\P\\", -1, L"Data.txt", 0, true},
        {" \r\nC:\\D\\", "C:\\P\\", -1, L"Data.txt", 0, true},
        {"\"\"", "C:\\P\\", -1, L"Data.txt", 0, true},
        {"\xEF\xBB\xBF"
         "C:\\R\xe4kning\\",
         "C:\\P\\", -1, L"Data.txt", ERROR_NO_UNICODE_TRANSLATION, false},
        {tooLong, "C:\\P\\", -1, L"Data.txt", ERROR_FILENAME_EXCED_RANGE, false},
        {"C:\\D\\", tooLong, -1, L"Program.txt", ERROR_FILENAME_EXCED_RANGE, false},
        // No program folder named: nothing to keep, and the run says so.
        {"C:\\D\\", "", 0, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        WriteAll(kVersion8, c.data, c.program);
        EXPECT_EQ(Locate(), c.result) << testing::PrintToString(c.data);
        if (c.failed != nullptr) {
            EXPECT_EQ(failure_.file, File(c.failed)) << testing::PrintToString(c.data);
            EXPECT_EQ(failure_.error, c.error) << testing::PrintToString(c.data);
            EXPECT_EQ(failure_.namesNoFolder, c.namesNoFolder) << testing::PrintToString(c.data);
        } else {
            EXPECT_EQ(folders_.programFolder, L"");
        }
    }
}

TEST_F(LocatorTest, MissingFilesAndTheFieldsTheyLeave) {
    struct Case {
        const wchar_t* missing;
        std::wstring data;  // what the steps before reached
    } cases[] = {
        {L"Version.txt", L""},
        {L"Data.txt", L""},
        {L"Program.txt", L"C:\\D\\"},
    };
    for (const Case& c : cases) {
        WriteAll(kVersion8, "C:\\D\\", "C:\\P\\");
        ASSERT_TRUE(DeleteFileW(File(c.missing).c_str()));
        EXPECT_EQ(Locate(), -1) << testing::PrintToString(std::wstring(c.missing));
        EXPECT_EQ(folders_.dataFolder, c.data);
        EXPECT_EQ(folders_.programFolder, L"");
        EXPECT_EQ(failure_.file, File(c.missing));
        EXPECT_EQ(failure_.error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
        EXPECT_FALSE(failure_.notVersion8);
    }
}

TEST_F(LocatorTest, AFileHeldOpenByAnotherProcessFails) {
    WriteAll(kVersion8, "C:\\D\\", "C:\\P\\");
    for (const wchar_t* name : {L"Version.txt", L"Data.txt", L"Program.txt"}) {
        // The hold lasts for one pass of the loop, so the file named in the failure is the one
        // held in that pass.
        testsupport::HeldOpenFile held(File(name));
        ASSERT_TRUE(held.Holding());
        EXPECT_EQ(Locate(), -1) << testing::PrintToString(std::wstring(name));
        EXPECT_EQ(failure_.file, File(name));
        EXPECT_EQ(failure_.error, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
    }
    // The same files load once nothing holds them, which ties the failures above to the held
    // handles.
    EXPECT_EQ(Locate(), 0);
}

TEST_F(LocatorTest, AReadThatFailsOutrightFails) {
    WriteAll(kVersion8, "C:\\D\\", "C:\\P\\");
    for (int failingRead = 1; failingRead <= 3; ++failingRead) {
        // The count starts anew in each pass, and it is declared before the hook because the hook
        // refers to it for as long as it is installed.
        int reads = 0;
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) -> DWORD {
            // Returning 0 lets an operation go ahead. With failingRead at 2, the first read
            // succeeds and the second reports the fault.
            return op == platform::Operation::Read && ++reads == failingRead ? ERROR_READ_FAULT : 0;
        });
        EXPECT_EQ(Locate(), -1) << "read " << failingRead;
        EXPECT_EQ(failure_.error, static_cast<std::uint32_t>(ERROR_READ_FAULT));
    }
}

TEST_F(LocatorTest, EveryFileIsClosedAfterItsRead) {
    // One version is accepted and one rejected, so the early return after a failed version test is
    // covered as well.
    for (const std::string& version : {kVersion8, std::string("ABCDEFGH 7.0")}) {
        WriteAll(version, "C:\\D\\", "C:\\P\\");
        Locate();
        for (const wchar_t* name : {L"Version.txt", L"Data.txt", L"Program.txt"}) {
            // An exclusive open fails while another handle to the file remains, which would expose
            // one left behind by Locate.
            EXPECT_TRUE(platform::OpenExclusiveForReading(File(name)).Ok())
                << testing::PrintToString(std::wstring(name)) << " still open";
        }
    }
}

TEST(Locator, ProfilePathOutsideTheAnsiCodePage) {
    // Greek, Polish and Japanese letters have no place in code page 1252; the
    // path must still lead to the files.
    testsupport::OrvantaInstallation installation(L"Data", L"Profil \u03a9\u0142\u65e5");
    WriteBytes(installation.LocationFile(L"Version.txt"), kVersion8);
    WriteBytes(installation.LocationFile(L"Data.txt"), "C:\\D\\");
    WriteBytes(installation.LocationFile(L"Program.txt"), "C:\\P\\");
    const auto found = host::FindInstallation();
    ASSERT_TRUE(found.Ok());
    EXPECT_EQ(found->dataFolder, L"C:\\D\\");
}

TEST(Locator, UnsetLocalAppDataMeansTheRootOfTheCurrentDrive) {
    testsupport::ScopedEnvironmentVariable unset(L"LOCALAPPDATA", nullptr);
    const std::wstring folder = L"C:\\TOLMERA";
    ASSERT_FALSE(testsupport::Exists(folder)) << "left over from an earlier run";
    struct Cleanup {
        std::wstring folder;
        ~Cleanup() { testsupport::RemoveTree(folder); }
    } cleanup{folder};
    WriteBytes(folder + L"\\ORVANTA\\Version.txt", kVersion8);
    WriteBytes(folder + L"\\ORVANTA\\Data.txt", "C:\\ROOTDATA\\");
    WriteBytes(folder + L"\\ORVANTA\\Program.txt", "C:\\ROOTPROG\\");

    std::wstring oldCurrent = platform::CurrentFolder().Value();
    ASSERT_TRUE(platform::SetCurrentFolder(L"C:\\windows"));
    const auto found = host::FindInstallation();
    EXPECT_TRUE(platform::SetCurrentFolder(oldCurrent));
    ASSERT_TRUE(found.Ok());
    EXPECT_EQ(found->dataFolder, L"C:\\ROOTDATA\\");
    EXPECT_EQ(found->programFolder, L"C:\\ROOTPROG\\");
}

}  // namespace
