#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/opened_files.h"
#include "platform/std_streams.h"
#include "platform/system.h"
#include "platform/text.h"
#include "tests/support/fixtures.h"

namespace {

using testsupport::HeldOpenFile;
using testsupport::TempFolder;
using testsupport::WriteBytes;

TEST(FileSizeByName, Table) {
    TempFolder dir;
    WriteBytes(dir / L"five.dat", "12345");
    WriteBytes(dir / L"empty.dat", "");
    WriteBytes(dir / L"sub\\inner.dat", "x");
    // Hidden and system files must be sized like others; a lookup that skipped them would report
    // five.dat as missing.
    SetFileAttributesW((dir / L"five.dat").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

    struct Case {
        std::wstring name;
        std::int64_t size;
    } cases[] = {
        {dir / L"five.dat", 5},
        {dir / L"FIVE.DAT", 5},  // the file system ignores case
        {dir / L"empty.dat", 0},
        {dir / L"missing.dat", -1},
        {dir / L"sub", -1},
        {dir.Path(), -1},
        {L"C:", -1},
        {L"C:\\", -1},
        {L"Z:\\no\\such\\file", -1},
    };
    for (const Case& c : cases) {
        // A failure becomes -1, which keeps a missing file or a folder apart from an empty file,
        // whose size is 0.
        EXPECT_EQ(platform::FileSizeByName(c.name).ValueOr(-1), c.size)
            << testing::PrintToString(c.name);
    }
}

// The size lookup as it once was, through a directory search: the reference
// that the exact lookup must agree with wherever the name holds no wildcard.
std::int64_t SizeByDirectorySearch(const std::wstring& name, DWORD& error) {
    // Set first, because the drive cases return before a system call is made and leave the error
    // at 0.
    error = 0;
    if (name.ends_with(L":") || name.ends_with(L":\\")) {
        return -1;
    }
    // The error mode holds for the whole process: it keeps Windows from showing a dialog for a
    // drive that isn't ready, and the old mode is put back after the search.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    WIN32_FIND_DATAW data{};
    platform::UniqueFind find(FindFirstFileW(name.c_str(), &data));
    // Read before SetErrorMode and the closing of the handle, which could change the thread's last
    // error.
    error = find ? 0 : GetLastError();
    SetErrorMode(oldMode);
    if (!find || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return -1;
    }
    // Widened before the shift, since a 32-bit value can't be shifted by 32. A size of
    // 5,000,000,123 comes as high 1 and low 705,032,827.
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// What the cleaning run makes of a failed lookup: the file is gone, or the
// lookup failed for another reason.
bool Gone(DWORD error) { return platform::IsNotFound(error) || error == ERROR_NO_MORE_FILES; }

TEST(FileSizeByName, AgreesWithTheDirectorySearchButMatchesNoWildcard) {
    TempFolder dir;
    WriteBytes(dir / L"five.dat", "12345");
    WriteBytes(dir / L"empty.dat", "");
    WriteBytes(dir / L"sub\\inner.dat", "x");
    WriteBytes(dir / L"held.dat", std::string(1234, 'h'));
    HeldOpenFile held(dir / L"held.dat");
    ASSERT_TRUE(held.Holding());
    const std::wstring exact = L"\\\\?\\" + dir.Path();

    struct Case {
        std::wstring name;
        std::int64_t size;
    } const agreeing[] = {
        {dir / L"five.dat", 5},
        {dir / L"FIVE.DAT", 5},
        {dir / L"five.dat.", 5},  // the system drops a trailing dot...
        {exact + L"\\five.dat", 5},
        {dir / L"empty.dat", 0},
        {dir / L"held.dat", 1234},
        {dir / L"missing.dat", -1},
        {dir / L"nowhere\\missing.dat", -1},
        {dir / L"five.dat\\", -1},
        {dir / L"sub", -1},
        {dir.Path(), -1},
        {L"C:", -1},
        {L"C:\\", -1},
        {L"Z:\\no\\such\\file", -1},
    };
    for (const Case& c : agreeing) {
        DWORD referenceError = 0;
        const platform::Result<std::int64_t> size = platform::FileSizeByName(c.name);
        const DWORD error = size.Error();
        EXPECT_EQ(size.ValueOr(-1), c.size) << testing::PrintToString(c.name);
        EXPECT_EQ(SizeByDirectorySearch(c.name, referenceError), c.size)
            << testing::PrintToString(c.name);
        // The verdict is compared, not the code: the two calls may fail with different codes for
        // the same name, and gone or not gone is what counts.
        EXPECT_EQ(Gone(error), Gone(referenceError)) << testing::PrintToString(c.name);
    }
    // The search took the last part of the name as a pattern and matched
    // another file: a wildcard, or a trailing dot that the exact form keeps.
    // The exact lookup finds no file of that name; for a wildcard it says it
    // could not look, so the run leaves such a file alone.
    struct Differing {
        std::wstring name;
        bool gone;
    } const differing[] = {
        {dir / L"fi*.dat", false},
        {dir / L"fi?e.dat", false},
        {dir / L"*.dat", false},
        {exact + L"\\five.dat.", true},
    };
    for (const Differing& c : differing) {
        DWORD referenceError = 0;
        // A size from 0 up will do, because *.dat matches several files and which one comes first
        // is up to the file system.
        EXPECT_GE(SizeByDirectorySearch(c.name, referenceError), 0)
            << testing::PrintToString(c.name);
        const platform::Result<std::int64_t> size = platform::FileSizeByName(c.name);
        const DWORD error = size.Error();
        EXPECT_EQ(size.ValueOr(-1), -1) << testing::PrintToString(c.name);
        EXPECT_NE(error, 0u) << testing::PrintToString(c.name);
        EXPECT_EQ(Gone(error), c.gone) << testing::PrintToString(c.name);
    }
}

// The held file can't be opened for exclusive reading (see the next test), so the size must be had
// without such an open.
TEST(FileSizeByName, SeesAFileHeldOpenByAnotherProcess) {
    TempFolder dir;
    WriteBytes(dir / L"held.dat", std::string(1234, 'h'));
    HeldOpenFile held(dir / L"held.dat");
    ASSERT_TRUE(held.Holding());
    EXPECT_EQ(platform::FileSizeByName(dir / L"held.dat").ValueOr(-1), 1234);
}

// Checked from both sides: an existing open keeps this one out, and once this one is in it keeps
// out others.
TEST(OpenExclusiveForReading, SharesWithNobody) {
    TempFolder dir;
    WriteBytes(dir / L"a.txt", "abc");
    {
        HeldOpenFile held(dir / L"a.txt");
        ASSERT_TRUE(held.Holding());
        const platform::Result<platform::UniqueFile> file =
            platform::OpenExclusiveForReading(dir / L"a.txt");
        EXPECT_FALSE(file.Ok());
        EXPECT_EQ(file.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    const platform::Result<platform::UniqueFile> file =
        platform::OpenExclusiveForReading(dir / L"a.txt");
    ASSERT_TRUE(file.Ok() && file->IsValid());
    // This open shares both reading and writing, so what refuses it is the share mode of the
    // handle already held.
    HANDLE other =
        CreateFileW((dir / L"a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE) << "a reader got in while the file was held";
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
    EXPECT_FALSE(platform::OpenExclusiveForReading(dir / L"missing.txt").Ok());
}

TEST(ReadBytes, DeliversFewerAtTheEndAndSeeksMove) {
    TempFolder dir;
    WriteBytes(dir / L"a.bin", "0123456789");
    const platform::Result<platform::UniqueFile> opened =
        platform::OpenExclusiveForReading(dir / L"a.bin");
    ASSERT_TRUE(opened.Ok() && opened->IsValid());
    const platform::UniqueFile& file = *opened;
    char buffer[32] = {};
    ASSERT_TRUE(platform::SeekFromStart(file, 2));
    // Seeks count from the start, so 2 and then 5 lead to offset 5, not 7. Reading 3 bytes gives
    // 567 and leaves 2, and the read after those succeeds with 0 bytes: the end of the file is no
    // error.
    ASSERT_TRUE(platform::SeekFromStart(file, 5));
    EXPECT_EQ(platform::ReadBytes(file, buffer, 3).Value(), 3u);
    EXPECT_EQ(std::string(buffer, 3), "567");
    EXPECT_EQ(platform::ReadBytes(file, buffer, sizeof buffer).Value(), 2u);
    EXPECT_EQ(platform::ReadBytes(file, buffer, sizeof buffer).Value(), 0u);
}

// A new listing already stands on its first entry, so HasEntry is asked before the first Next. The
// loop uses the listing up and leaves it at its end, where callers read EndedNormally and Error to
// tell a full list from one cut short.
std::vector<std::wstring> ListNames(platform::Listing& listing) {
    std::vector<std::wstring> names;
    for (bool more = listing.HasEntry(); more; more = listing.Next()) {
        names.push_back(listing.Entry().name);
    }
    return names;
}

// A folder listed either way: by a pattern, or through a hold on it.
struct ListingOf {
    ListingOf(const std::wstring& folder, bool throughHold) {
        if (throughHold) {
            platform::PathKind kind;
            platform::Result<platform::UniqueFile> held = platform::HoldFolder(folder, kind);
            EXPECT_TRUE(held.Ok());
            if (held) {
                hold = std::move(held).Value();
            }
            listing.emplace(hold, folder);
        } else {
            listing.emplace(folder + L"\\*");
        }
    }
    // Declared before the listing so that it is destroyed after it: members go in reverse order,
    // and the folder stays held as long as it is listed.
    platform::UniqueFile hold;
    std::optional<platform::Listing> listing;
};

constexpr bool kThroughHold[] = {false, true};

TEST(Listing, GivesEveryEntryButTheDotsThenEndsNormally) {
    TempFolder dir;
    WriteBytes(dir / L"b.dat", "b");
    WriteBytes(dir / L"hidden.dat", "h");
    SetFileAttributesW((dir / L"hidden.dat").c_str(),
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    testsupport::MakeFolders(dir / L"folder");
    testsupport::MakeFolders(dir / L"empty");

    for (bool throughHold : kThroughHold) {
        SCOPED_TRACE(throughHold ? "through a hold" : "by a pattern");
        ListingOf of(dir.Path(), throughHold);
        std::vector<std::wstring> names = ListNames(*of.listing);
        EXPECT_TRUE(of.listing->EndedNormally());
        EXPECT_EQ(of.listing->Error(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::wstring>{L"b.dat", L"empty", L"folder", L"hidden.dat"}));
        // A folder that holds nothing lists nothing, and that is a normal end.
        ListingOf empty(dir / L"empty", throughHold);
        // HasEntry is false from the start, so the dot entries have been skipped by the time the
        // listing is constructed.
        EXPECT_FALSE(empty.listing->HasEntry());
        EXPECT_TRUE(empty.listing->EndedNormally());
    }
}

TEST(Listing, TypesEachEntry) {
    TempFolder dir;
    WriteBytes(dir / L"ro.dat", "12345");
    SetFileAttributesW((dir / L"ro.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    testsupport::MakeFolders(dir / L"folder");
    WriteBytes(dir / L"outside\\canary.dat", "c");
    ASSERT_TRUE(testsupport::MakeFolderLink(dir / L"outside", dir / L"link"));
    {
        // Beyond 4 GiB, so the size needs both halves of the find record (sparse here).
        platform::UniqueFile big(CreateFileW((dir / L"big.dat").c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(big.IsValid());
        LARGE_INTEGER end;
        end.QuadPart = 5'000'000'123LL;
        // Moving the pointer and setting the end there gives the size without writing the bytes.
        // The handle closes with this scope, before the folder is listed.
        ASSERT_TRUE(SetFilePointerEx(big.Get(), end, nullptr, FILE_BEGIN) &&
                    SetEndOfFile(big.Get()));
    }
    struct Seen {
        bool folder, link, readOnly;
        std::int64_t size;
        bool operator==(const Seen&) const = default;
    };
    const std::map<std::wstring, Seen> expected = {
        {L"ro.dat", {false, false, true, 5}},
        {L"folder", {true, false, false, 0}},
        {L"link", {true, true, false, 0}},
        {L"big.dat", {false, false, false, 5'000'000'123LL}},
    };
    for (bool throughHold : kThroughHold) {
        SCOPED_TRACE(throughHold ? "through a hold" : "by a pattern");
        std::map<std::wstring, Seen> seen;
        ListingOf of(dir.Path(), throughHold);
        for (bool more = of.listing->HasEntry(); more; more = of.listing->Next()) {
            const platform::ListedEntry& e = of.listing->Entry();
            if (e.name != L"outside") {
                // The size field of a folder has no defined meaning, so 0 stands in for it and the
                // comparison doesn't depend on the file system.
                seen[e.name] = {e.folder, e.link, e.readOnly, e.folder ? 0 : e.size};
                EXPECT_EQ(e.IsFolderLink(), e.name == L"link") << testing::PrintToString(e.name);
            }
        }
        EXPECT_TRUE(seen == expected);
    }
    // Windows refuses to delete a read-only file, so the attribute is taken off before the
    // temporary folder is removed.
    SetFileAttributesW((dir / L"ro.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(Listing, AFailureHalfwayIsNotANormalEnd) {
    TempFolder dir;
    for (const wchar_t* name : {L"1.dat", L"2.dat", L"3.dat", L"4.dat"})
        WriteBytes(dir / name, "x");
    for (bool throughHold : kThroughHold) {
        SCOPED_TRACE(throughHold ? "through a hold" : "by a pattern");
        int fetches = 0;
        // Set before the listing is made, because constructing it already fetches past the dots.
        // The opening call delivers ".", so the four counted fetches are "..", 1.dat, 2.dat and
        // the failing one; other operations are not counted, since && stops before ++fetches.
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) -> DWORD {
            // "..", 1.dat and 2.dat come; the fourth fetch fails.
            return op == platform::Operation::FindNext && ++fetches == 4 ? ERROR_NETNAME_DELETED
                                                                         : 0;
        });
        ListingOf of(dir.Path(), throughHold);
        // What came before the failure is still delivered; EndedNormally and Error are what show
        // that the list is not complete.
        EXPECT_EQ(ListNames(*of.listing), (std::vector<std::wstring>{L"1.dat", L"2.dat"}));
        EXPECT_FALSE(of.listing->EndedNormally());
        EXPECT_EQ(of.listing->Error(), static_cast<DWORD>(ERROR_NETNAME_DELETED));
    }
}

TEST(Listing, NoFirstEntry) {
    TempFolder dir;
    platform::Listing missing(dir / L"nowhere\\*");
    EXPECT_FALSE(missing.HasEntry());
    EXPECT_NE(missing.Error(), 0u);
    // Next may be called even though the search never started, and simply reports that there is
    // nothing.
    EXPECT_FALSE(missing.Next());
}

TEST(HoldFolder, DecidesOnWhatThePathNamesNow) {
    TempFolder dir;
    testsupport::MakeFolders(dir / L"folder");
    WriteBytes(dir / L"file.dat", "f");
    WriteBytes(dir / L"outside\\canary.dat", "c");
    ASSERT_TRUE(testsupport::MakeFolderLink(dir / L"outside", dir / L"link"));
    using platform::PathKind;
    struct Case {
        std::wstring path;
        PathKind kind;
        DWORD error;  // when it is not held
    } const cases[] = {
        {dir / L"folder", PathKind::Folder, 0},
        {L"\\\\?\\" + dir / L"folder", PathKind::Folder, 0},
        {dir / L"file.dat", PathKind::File, ERROR_DIRECTORY},
        // Wine opens the folder a link points to even when asked for the link
        // itself; the link must still be told apart.
        {dir / L"link", PathKind::FolderLink, 4395},
        {dir / L"missing", PathKind::Missing, ERROR_FILE_NOT_FOUND},
        {dir / L"missing\\deeper", PathKind::Missing, ERROR_PATH_NOT_FOUND},
    };
    // A hold for removal above all must never be had on a link: removing
    // through it would remove what the link points to.
    for (platform::HoldFor use : {platform::HoldFor::Walking, platform::HoldFor::Removal}) {
        for (const Case& c : cases) {
            // Starts as Unknown, which no case expects, so a call that left kind unset would show.
            PathKind kind = PathKind::Unknown;
            const platform::Result<platform::UniqueFile> held =
                platform::HoldFolder(c.path, kind, use);
            const DWORD error = held.Error();
            EXPECT_EQ(kind, c.kind) << testing::PrintToString(c.path);
            EXPECT_EQ(held.Ok() && held->IsValid(), c.kind == PathKind::Folder)
                << testing::PrintToString(c.path);
            if (!held) {
                EXPECT_EQ(error, c.error) << testing::PrintToString(c.path);
            }
            EXPECT_EQ(platform::KindOfPath(c.path), c.kind) << testing::PrintToString(c.path);
        }
    }
    // The file behind the link survived the rounds for walking and for removal, so neither harmed
    // it through the link.
    EXPECT_EQ(testsupport::ReadAllBytes(dir / L"outside\\canary.dat"), "c");
}

TEST(HoldFolder, AHeldFolderCannotBeRenamedOrRemovedButItsContentsCan) {
    TempFolder dir;
    testsupport::MakeFolders(dir / L"held");
    const std::wstring held = dir / L"held", moved = dir / L"moved";
    platform::PathKind kind;
    platform::UniqueFile hold = platform::HoldFolder(held, kind).Value();
    ASSERT_TRUE(hold.IsValid());
    // A hold doesn't share deletion, and renaming or removing a folder needs that access, so both
    // are refused as long as the hold lives.
    EXPECT_FALSE(MoveFileW(held.c_str(), moved.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(RemoveDirectoryW(held.c_str()));
    WriteBytes(held + L"\\inside.dat", "x");
    EXPECT_TRUE(DeleteFileW((held + L"\\inside.dat").c_str()));
    // A second hold, as a nested walk of the same folder would take, is no conflict.
    platform::PathKind again;
    // The second hold is a temporary that ends with this statement, which leaves just the first
    // for the Reset below.
    EXPECT_TRUE(platform::HoldFolder(held, again).Value().IsValid());

    hold.Reset();
    EXPECT_TRUE(MoveFileW(held.c_str(), moved.c_str()));
}

TEST(HoldFolder, AFolderHeldForRemovalGoesThroughItsHoldOnceEmpty) {
    TempFolder dir;
    const std::wstring held = dir / L"held";
    WriteBytes(held + L"\\inside.dat", "x");
    platform::PathKind kind;
    platform::UniqueFile hold =
        platform::HoldFolder(held, kind, platform::HoldFor::Removal).Value();
    ASSERT_TRUE(hold.IsValid());
    // Held for removal, it can still not be renamed.
    EXPECT_FALSE(MoveFileW(held.c_str(), (dir / L"moved").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    // The hold is passed along with the path and is emptied only when the removal succeeds. Here
    // inside.dat is still in the folder, so the call fails with ERROR_DIR_NOT_EMPTY and the caller
    // keeps a valid hold to try again with.
    const platform::Status notEmpty = platform::RemoveHeldFolder(hold, held);
    EXPECT_FALSE(notEmpty);
    EXPECT_EQ(notEmpty.Error(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(hold.IsValid()) << "still held";
    EXPECT_TRUE(testsupport::Exists(held + L"\\inside.dat"));

    ASSERT_TRUE(DeleteFileW((held + L"\\inside.dat").c_str()));
    // The hold is given up together with the folder: a handle still open could keep the name in
    // place after the deletion.
    EXPECT_TRUE(platform::RemoveHeldFolder(hold, held));
    EXPECT_FALSE(hold.IsValid());
    EXPECT_EQ(platform::KindOfPath(held), platform::PathKind::Missing);
}

TEST(ReadEnvironmentVariable, WholeValueOrEmpty) {
    // 5000 characters go well beyond MAX_PATH (260), so a read into a buffer of that fixed size
    // would not return the whole value.
    const std::wstring longValue(5000, L'v');
    testsupport::ScopedEnvironmentVariable set(L"ORVT_LONG", longValue.c_str());
    testsupport::ScopedEnvironmentVariable unset(L"ORVT_UNSET", nullptr);
    EXPECT_EQ(platform::ReadEnvironmentVariable(L"ORVT_LONG"), longValue);
    EXPECT_EQ(platform::ReadEnvironmentVariable(L"ORVT_UNSET"), L"");
}

TEST(TextConversion, ThroughTheAnsiCodePage) {
    // The tests run with code page 1252.
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_EQ(platform::ToAnsiText(L"R\u00e4kning \u20ac"), "R\xe4kning \x80");
    EXPECT_EQ(platform::ToWideText("R\xe4kning \x80"), L"R\u00e4kning \u20ac");
    EXPECT_EQ(platform::ToAnsiText(L"\u03a9\u0142"), "Ol");  // best fit
    // A character without even a near match becomes a question mark. Like the best fit above, this
    // can't be undone, so a path with such letters no longer names the same file once converted.
    EXPECT_EQ(platform::ToAnsiText(L"\u65e5"), "?");
    EXPECT_EQ(platform::ToAnsiText(L""), "");
    EXPECT_EQ(platform::ToWideText(""), L"");
    // The length is given to both strings because a plain literal would end at the NUL; the
    // conversion must carry all three characters over.
    EXPECT_EQ(platform::ToWideText(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(UniqueHandle, ClosingKeepsTheLastError) {
    TempFolder dir;
    WriteBytes(dir / L"a.txt", "a");
    platform::UniqueFile file = platform::OpenExclusiveForReading(dir / L"a.txt").Value();
    ASSERT_TRUE(file.IsValid());
    // A caller may read GetLastError after a handle has gone out of scope; without this rule,
    // closing it could replace the code of the call that failed.
    SetLastError(ERROR_FILE_NOT_FOUND);
    file.Reset();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(file.IsValid());
}

// What the console's output decides by: a file gets the UTF-8 mark only at
// its start, a pipe and a device none, and two handles of one file are one.
TEST(StandardStreams, KindsPositionsAndOneFileThroughTwoHandles) {
    TempFolder dir;
    // Both opens of rapport.txt share reading and writing, or the second would be refused.
    auto open = [](const std::wstring& path, DWORD disposition) {
        return platform::UniqueFile(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    const platform::UniqueFile report = open(dir / L"rapport.txt", CREATE_ALWAYS);
    const platform::UniqueFile again = open(dir / L"RAPPORT.TXT", OPEN_EXISTING);
    const platform::UniqueFile other = open(dir / L"annan.txt", CREATE_ALWAYS);
    const platform::UniqueFile nul = open(L"NUL", OPEN_EXISTING);
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
    const platform::UniqueKernelHandle pipeRead(read);
    const platform::UniqueKernelHandle pipeWrite(write);
    ASSERT_TRUE(report && again && other && nul);

    EXPECT_EQ(platform::KindOfStream(report.Get()), platform::StreamKind::File);
    EXPECT_EQ(platform::KindOfStream(pipeWrite.Get()), platform::StreamKind::Pipe);
    EXPECT_EQ(platform::KindOfStream(nul.Get()), platform::StreamKind::Other);
    EXPECT_EQ(platform::KindOfStream(INVALID_HANDLE_VALUE), platform::StreamKind::Other);
    EXPECT_EQ(platform::ConsoleColumns(report.Get()), 0);

    EXPECT_TRUE(platform::SameFile(report.Get(), again.Get()));
    EXPECT_FALSE(platform::SameFile(report.Get(), other.Get()));
    // SameFile speaks for files alone: a pipe is not the same even as itself.
    EXPECT_FALSE(platform::SameFile(pipeWrite.Get(), pipeWrite.Get()));

    EXPECT_TRUE(platform::AtStartOfFile(report.Get()));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(report.Get(), "x", 1, &written, nullptr));
    EXPECT_FALSE(platform::AtStartOfFile(report.Get()));
    // "2>&1" hands on a copy of the handle, which shares its position; a
    // second open has a position of its own.
    HANDLE copy = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), report.Get(), GetCurrentProcess(), &copy, 0,
                                FALSE, DUPLICATE_SAME_ACCESS));
    const platform::UniqueFile shared(copy);
    EXPECT_FALSE(platform::AtStartOfFile(shared.Get()));
    EXPECT_TRUE(platform::SameFile(report.Get(), shared.Get()));
    // This handle was opened separately and still stands at 0, although the file now holds one
    // byte: the question is about the handle's position, not the file's length.
    EXPECT_TRUE(platform::AtStartOfFile(again.Get()));
    EXPECT_FALSE(platform::AtStartOfFile(pipeWrite.Get()));
}

// "Visa filer" starts Notepad with administrator rights while the data
// folder, which the user can write to, is the current directory: a bare
// "notepad.exe" could start a program put there. Wine's shell always takes
// the system's Notepad, so what is handed to the shell is checked here.
TEST(LaunchTest, NotepadIsHandedToTheShellByItsFullPathInTheSystemFolder) {
    std::vector<std::wstring> launched;
    testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
        if (op != platform::Operation::Launch) {
            return DWORD{0};
        }
        // Copied into a string, because the view is only sure to be valid during the call.
        launched.emplace_back(name);
        return DWORD{ERROR_CANCELLED};  // started nothing
    });
    // The hook's code comes back unchanged, as it would if the user declined the elevation prompt.
    EXPECT_EQ(platform::OpenInNotepadElevated(L"C:\\Data\\notes.txt").Error(), ERROR_CANCELLED);
    wchar_t system[MAX_PATH] = {};
    ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_TRUE(
        platform::SameNameIgnoringCase(launched.front(), std::wstring(system) + L"\\notepad.exe"))
        << testsupport::Utf8(launched.front());
}

// The identity the system gives (the 128-bit one where it can): known, the
// same for every road to one file, another for another file.
TEST(IdentityByName, OneFileOneIdentityWhateverTheRoad) {
    testsupport::TempFolder folder;
    testsupport::WriteBytes(folder / L"Kontakt.DBF", "a");
    // The same content as the first file, so only the identity can tell them apart.
    testsupport::WriteBytes(folder / L"other.dbf", "a");
    const platform::Result<platform::FileIdentity> file =
        platform::IdentityByName(folder / L"Kontakt.DBF");
    ASSERT_TRUE(file);
    // Asked first, since unknown identities are never equal and the comparisons below would then
    // fail for that reason.
    EXPECT_TRUE(file->Known());
    const std::wstring second = folder / L"second name.dbf";
    // A hard link is a second directory entry for the same file, so it must give the same identity
    // although the names differ.
    ASSERT_NE(CreateHardLinkW(second.c_str(), (folder / L"Kontakt.DBF").c_str(), nullptr), 0);
    for (const std::wstring& road : {folder / L"KONTAKT.dbf", second}) {
        const platform::Result<platform::FileIdentity> same = platform::IdentityByName(road);
        ASSERT_TRUE(same) << testsupport::Utf8(road);
        EXPECT_TRUE(*same == *file) << testsupport::Utf8(road);
    }
    const platform::Result<platform::FileIdentity> other =
        platform::IdentityByName(folder / L"other.dbf");
    ASSERT_TRUE(other);
    EXPECT_FALSE(*other == *file);
}

// A folder's listing tells each entry as opening it would: the identity the
// folder's volume gives it once opened, and, from the size lookup, the size
// and time of writing its handle reads. A preview judges by these without
// opening anything.
TEST(FolderVolume, AListedEntryIsWhatItsOpenShows) {
    TempFolder dir;
    WriteBytes(dir / L"a.dat", "12345");
    WriteBytes(dir / L"b.dat", "12345");
    WriteBytes(dir / L"sub\\inner.dat", "x");
    ASSERT_NE(CreateHardLinkW((dir / L"link to a.dat").c_str(), (dir / L"a.dat").c_str(), nullptr),
              0);
    platform::PathKind kind;
    platform::Result<platform::UniqueFile> held = platform::HoldFolder(dir.Path(), kind);
    ASSERT_TRUE(held);
    const platform::FolderVolume volume(*held);
    std::map<std::wstring, platform::FileIdentity> listed;
    platform::Listing listing(*held, dir.Path());
    for (bool more = listing.HasEntry(); more; more = listing.Next()) {
        const platform::ListedEntry& entry = listing.Entry();
        SCOPED_TRACE(testing::PrintToString(entry.name));
        const std::optional<platform::FileIdentity> identity = volume.IdentityOfListed(entry);
        ASSERT_TRUE(identity.has_value());
        const platform::Result<platform::FileIdentity> opened =
            platform::IdentityByName(dir / entry.name);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(*identity == *opened);
        listed[entry.name] = *identity;
        if (!entry.folder) {
            const platform::Result<platform::NamedFileLook> looked =
                platform::FileLookByName(dir / entry.name);
            const platform::Result<platform::FileState> state =
                platform::StateByName(dir / entry.name, volume);
            ASSERT_TRUE(looked && state);
            EXPECT_EQ(looked->size, state->size);
            EXPECT_EQ(looked->writeTime, state->writeTime);
        }
    }
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_TRUE(listed[L"a.dat"] == listed[L"link to a.dat"]);
    EXPECT_FALSE(listed[L"a.dat"] == listed[L"b.dat"]);
    EXPECT_FALSE(listed[L"sub"] == listed[L"b.dat"]);
}

}  // namespace

// A file is deleted as the system answers the deletion that takes its name
// away at once (POSIX semantics, ignoring the read-only attribute), each
// answer replayed through the fault seam. The file is read-only and has a
// second name, which must keep that attribute whichever way it went.
TEST(DeleteOpenedFile, FollowsTheSystemsAnswerToTheDeletionAtOnce) {
    struct Case {
        const char* what;
        DWORD answer;  // to Operation::DeleteAtOnce; 0: the system's own
        DWORD error;   // of the deletion; 0: it succeeded
        bool gone;     // the name deleted is gone
    } const cases[] = {
        // Windows 10 1809 and later on NTFS: nothing else is asked for, the
        // attribute is never lifted (the replay deletes nothing itself).
        {"accepted", platform::kReplaySuccess, 0, false},
        // Windows before 1809, FAT and exFAT, and Wine 8 on every volume.
        {"refused as an unknown class or flag", ERROR_INVALID_PARAMETER, 0, true},
        {"refused by the file system", ERROR_NOT_SUPPORTED, 0, true},
        {"refused by a network redirector", ERROR_INVALID_FUNCTION, 0, true},
        {"the system's own answer", 0, 0, true},
        // A refusal of this file, not of the class: no other way is tried.
        {"access denied", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, false},
    };
    constexpr DWORD kAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        WriteBytes(dir / L"a.dat", "a");
        ASSERT_NE(CreateHardLinkW((dir / L"second.dat").c_str(), (dir / L"a.dat").c_str(), nullptr),
                  0);
        ASSERT_TRUE(SetFileAttributesW((dir / L"a.dat").c_str(), kAttributes));
        std::vector<std::wstring> asked;
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view name) {
            if (op != platform::Operation::DeleteAtOnce) {
                return DWORD{0};
            }
            asked.emplace_back(name);
            return c.answer;
        });
        platform::Result<platform::UniqueFile> folder = platform::OpenFolder(dir.Path());
        ASSERT_TRUE(folder);
        platform::Result<platform::UniqueFile> file = platform::OpenFileToDelete(*folder, L"a.dat");
        ASSERT_TRUE(file);
        const platform::FileState state =
            platform::StateOf(*file, platform::StateParts::WithoutIdentity).Value();
        const platform::Status deleted = platform::DeleteOpenedFile(*file, state, dir / L"a.dat");
        EXPECT_EQ(deleted.Error(), c.error);
        EXPECT_EQ(file->IsValid(), c.error != 0) << "let go of once deleted";
        file->Reset();
        EXPECT_EQ(asked, std::vector<std::wstring>{dir / L"a.dat"});
        EXPECT_EQ(testsupport::Exists(dir / L"a.dat"), !c.gone);
        for (const wchar_t* name : {L"a.dat", L"second.dat"}) {
            if (testsupport::Exists(dir / name)) {
                EXPECT_EQ(GetFileAttributesW((dir / name).c_str()) & kAttributes, kAttributes)
                    << testsupport::Utf8(name);
            }
        }
        EXPECT_EQ(testsupport::ReadAllBytes(dir / L"second.dat"), "a");
    }
}

// A file opened to be deleted is renamed through that handle, never over
// another file: with the target taken both stay as they were.
TEST(RenameOpenedFile, MovesTheHeldFileAndNeverReplaces) {
    struct Case {
        const char* what;
        bool targetTaken;
    } const cases[] = {{"a free target", false}, {"a target that exists", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        WriteBytes(dir / L"held.dat", "held");
        if (c.targetTaken) {
            WriteBytes(dir / L"there.dat", "there");
        }
        platform::Result<platform::UniqueFile> folder = platform::OpenFolder(dir.Path());
        ASSERT_TRUE(folder);
        platform::Result<platform::UniqueFile> file =
            platform::OpenFileToDelete(*folder, L"held.dat");
        ASSERT_TRUE(file);
        const platform::Status renamed =
            platform::RenameOpenedFile(*file, dir / L"there.dat", dir / L"held.dat");
        file->Reset();
        EXPECT_EQ(renamed.Ok(), !c.targetTaken) << renamed.Error();
        EXPECT_EQ(testsupport::Exists(dir / L"held.dat"), c.targetTaken);
        EXPECT_EQ(testsupport::ReadAllBytes(dir / L"there.dat"), c.targetTaken ? "there" : "held");
    }
}
