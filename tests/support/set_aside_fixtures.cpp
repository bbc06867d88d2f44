#include "tests/support/set_aside_fixtures.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string_view>

#include "tests/support/fixtures.h"

namespace testsupport {

namespace {

// Runs a Unix program (Wine starts them directly). The handle Wine gives
// back does not always wait for the program itself: callers poll for its
// effect.
void RunUnix(const std::string& command) {
    std::wstring wide(command.begin(), command.end());  // our paths here are ASCII
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &info)) {
        WaitForSingleObject(info.hProcess, 30000);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
}

}  // namespace

SecondVolume::SecondVolume() {
    static std::atomic<unsigned> counter{0};
    if (UnixPath(L"C:\\").empty()) {
        return;
    }
    // /dev/shm is shared by every Wine prefix on the machine, and each
    // prefix's server numbers its processes from the same start: the
    // prefix's own path tells two test runs' processes of one number apart.
    wchar_t prefix[4096] = {};
    const DWORD length = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 4096);
    const std::size_t run =
        std::hash<std::wstring_view>{}(std::wstring_view(prefix, length < 4096 ? length : 0));
    const std::string id = "orvt_vol_" + std::to_string(run) + "_" +
                           std::to_string(GetCurrentProcessId()) + "_" + std::to_string(counter++);
    unixFolder_ = "/dev/shm/" + id;
    // A marker of this fixture's own, so that a letter another test process
    // took at the same moment is never mistaken for ours.
    RunUnix("/bin/mkdir -p \"" + unixFolder_ + "/work\" \"" + unixFolder_ + "/" + id + "\"");
    const std::wstring marker(id.begin(), id.end());
    letter_ = std::make_unique<DriveLetter>(unixFolder_, [&](const std::wstring& root) {
        return GetFileAttributesW((root + marker).c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    if (letter_->Ready()) {
        path_ = letter_->Root() + L"work";
    }
}

SecondVolume::~SecondVolume() {
    if (!path_.empty()) {
        RemoveTree(path_);
    }
    letter_.reset();
    if (!unixFolder_.empty()) {
        RunUnix("/bin/rm -rf \"" + unixFolder_ + "\"");
    }
}

void PrintTo(const TreeNode& node, std::ostream* os) {
    std::string path;
    for (wchar_t c : node.path) {
        path += c < 0x80 ? static_cast<char>(c) : '?';
    }
    char attributes[16];
    snprintf(attributes, sizeof attributes, "%#lx", static_cast<unsigned long>(node.attributes));
    *os << "{" << path << " " << attributes << " " << node.bytes.size() << " bytes}";
}

std::vector<TreeNode> Snapshot(const std::wstring& root) {
    std::vector<TreeNode> nodes;
    const std::wstring literalRoot = L"\\\\?\\" + root + L"\\";
    ForEachEntryBelow(root, [&](const std::wstring& path, const WIN32_FIND_DATAW& data) {
        const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        nodes.push_back({path, data.dwFileAttributes & kKeptAttributes,
                         folder ? std::string() : ReadAllBytes(literalRoot + path)});
    });
    std::sort(nodes.begin(), nodes.end(),
              [](const TreeNode& a, const TreeNode& b) { return a.path < b.path; });
    return nodes;
}

}  // namespace testsupport
