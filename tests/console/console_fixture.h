#pragma once

// What the tests of ORVCleanC share: running the real program (or its whole
// run in the test's own process), reading what it wrote, and the Orvanta
// installations it runs on.

#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "tests/support/fixtures.h"
#include "tests/support/orvanta_installation.h"
#include "tests/support/set_aside_fixtures.h"

namespace consoletest {

using testsupport::TempFolder;
using testsupport::TreeListing;
using testsupport::WriteBytes;

struct Result {
    int exitCode = -1;
    std::string out;  // UTF-8, its CR LF line ends read as LF
    std::string err;
    std::string outBytes;  // as written
    std::string errBytes;
};

// Output to a file ends every line with CR LF; the text with LF alone.
std::string FromWindowsLineEnds(const std::string& bytes, const char* stream);

// What a file of text begins with, once.
inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Where a run's standard output and error go.
enum class Streams {
    TwoFiles,  // "> out.txt 2> err.txt"
    OneFile,   // "> out.txt 2>&1": one handle for both
    Pipe,      // "| program 2> err.txt"
};

// Runs ORVCleanC.exe (or another program of the tests' folder) with the
// command line's text after the program's name written as it is, the given
// standard input, and standard output and error caught in files.
// With beforeAnswer, standard input is a pipe: the input is written to it only
// once the question has appeared on the error stream and beforeAnswer has run,
// as a person answers after a while in which other programs go on working.
Result RunConsoleLine(const std::wstring& argumentText, const std::string& input = "",
                      const wchar_t* program = L"ORVCleanC.exe",
                      Streams streams = Streams::TwoFiles,
                      const std::function<void()>& beforeAnswer = {});

// ORVCleanC's whole run in this process, where a test can inject a fault at
// the platform seam; standard input an empty file (no answer), standard
// output and error caught in files.
Result RunInProcess(const std::vector<std::wstring>& arguments);

// The same with each argument in quotes (none of them ends with a backslash).
Result RunConsole(const std::vector<std::wstring>& arguments, const std::string& input = "",
                  const wchar_t* program = L"ORVCleanC.exe", Streams streams = Streams::TwoFiles,
                  const std::function<void()>& beforeAnswer = {});

// Every file's path and content below root, to show that nothing changed.
std::map<std::wstring, std::string> Contents(const std::wstring& root);

// Each text is somewhere in the output.
void ExpectContains(const std::string& out, std::initializer_list<const char*> texts);

// The output as wide text (one character a column), line by line.
std::vector<std::wstring> Lines(const std::string& utf8);

std::wstring Upper(std::wstring text);

std::set<std::string> Paths(const nlohmann::json& document, const char* field, const char* value);

// A preview's path ("old\", "BACKUP\stale.jpg") as its place in the
// set-aside folder ("Datamapp\old", "BACKUP\stale.jpg").
std::set<std::string> Places(const std::set<std::string>& previewPaths);

// An Orvanta 8 installation: location files under a LOCALAPPDATA of its own
// and a data folder with a register of one account (01234567, 09999999).
class ConsoleTest : public testing::Test {
  protected:
    ConsoleTest() {
        installation_.WriteLocationFiles();
        installation_.WriteRegister({{"0123-4567", "9999999"}}, {});
    }
    std::wstring Data(const std::wstring& relative) const { return data_ + L"\\" + relative; }

    // A data folder with something of every kind.
    void MixedTree() {
        for (const wchar_t* name :
             {L"Kontakt.DBF", L"notes.txt", L"C1234567.DBF", L"51234567.DAT", L"photo.jpg",
              L"MWN.POS", L"C7654321.DBF", L"01111111.DAT", L"BACKUP\\ORVW.AVS",
              L"BACKUP\\stale.jpg", L"BACKUP\\BACKUP\\x.jpg", L"old\\a\\b.dat", L"old\\c.dat",
              L"BACKUP\\sub\\d.dat"}) {
            WriteBytes(Data(name), "12345");
        }
        WriteBytes(Data(L"empty.LOG"), "");
        SetFileAttributesW(Data(L"photo.jpg").c_str(),
                           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    }

    testsupport::OrvantaInstallation installation_;
    const TempFolder& root_ = installation_.RootFolder();
    const std::wstring data_ = root_ / L"Data";
};

// --clean --move-to and --restore, through the real program on real folders.
class MoveToTest : public ConsoleTest {
  protected:
    // The one dated folder a clean made in undan_, or empty.
    std::wstring DatedFolder() const {
        std::wstring found;
        for (const std::wstring& entry : TreeListing(undan_)) {
            if (entry.find(L'\\') == entry.size() - 1) {
                EXPECT_TRUE(found.empty()) << "a second dated folder";
                found = undan_ + L"\\" + entry.substr(0, entry.size() - 1);
            }
        }
        return found;
    }
    Result MoveClean() {
        return RunConsole({L"--json", L"--clean", L"--yes", L"--move-to", undan_});
    }

    // An empty account file is judged "tom fil"; just before its move Orvanta
    // saves it as it saves a file, the old one renamed away and the new one
    // written under its name. What is moved is the file that was judged, never
    // the one written meanwhile: that stays where Orvanta put it. Under Wine a
    // rename through a handle renames whatever the handle's old name names now
    // (checked: a file held open, renamed away by another program and another
    // file written under its name; the rename through the handle moved the new
    // file), so there the judged file cannot be moved and stays too, and the
    // line says it changed meanwhile. Across volumes the copy begins only while
    // the file under its name is the judged one, so the new file stays too.
    void ExpectAFileSavedBeforeItsMoveStays() {
        const std::wstring path = data_ + L"\\C1234567.DBF";
        WriteBytes(path, "");
        Result run;
        {
            bool saved = false;
            testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
                if (op == platform::Operation::Move && !saved &&
                    name.ends_with(L"\\C1234567.DBF")) {
                    saved = true;
                    EXPECT_TRUE(MoveFileW(path.c_str(), (path + L".gammal").c_str()));
                    WriteBytes(path, "written by Orvanta");
                }
                return DWORD{0};
            });
            run = RunInProcess({L"--clean", L"--yes", L"--move-to", undan_});
            EXPECT_TRUE(saved) << "the move was reached";
        }
        ASSERT_TRUE(testsupport::Exists(path)) << "the file written meanwhile was moved\n"
                                               << run.out;
        EXPECT_EQ(testsupport::ReadAllBytes(path), "written by Orvanta") << run.out << run.err;
        const std::wstring placed = DatedFolder() + L"\\Datamapp\\C1234567.DBF";
        if (testsupport::Exists(placed)) {
            EXPECT_EQ(testsupport::ReadAllBytes(placed), "") << "only the judged file is moved";
        } else {
            EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
            ExpectContains(run.out, {"Kunde inte flyttas  C1234567.DBF (0 byte): tom fil; ",
                                     "tillkom eller ändrades medan det flyttades"});
        }
    }

    std::wstring undan_ = root_ / L"Undan";
};

// The same with the set-aside folder on another volume, where a move is a
// copy and then a deletion.
class MoveToOtherVolumeTest : public MoveToTest {
  protected:
    void SetUp() override {
        if (!second_.Ready()) {
            GTEST_SKIP() << "no second volume here (a drive letter on another file system)";
        }
        undan_ = second_.Path() + L"\\Undan";
    }

    testsupport::SecondVolume second_;
};

}  // namespace consoletest
