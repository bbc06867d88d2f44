// ORVCleanC: the console companion of ORVCleanP. It finds Orvanta and loads
// the register with the same code, and walks the data folder with the same
// engine: with deletion switched off for the preview, on for --clean.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "cleaning/report_text.h"
#include "console/json_text.h"
#include "console/options.h"
#include "console/utf8.h"
#include "host/installation.h"
#include "platform/text.h"

namespace {

// Text to a console as it is; to a file or pipe as UTF-8.
void Write(DWORD stream, const std::wstring& text) {
    HANDLE handle = GetStdHandle(stream);
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    } else {
        const std::string bytes = console::ToUtf8(text);
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}
void Out(const std::wstring& text) { Write(STD_OUTPUT_HANDLE, text); }
void Err(const std::wstring& text) { Write(STD_ERROR_HANDLE, text); }
void OutBytes(const std::string& utf8) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
              &written, nullptr);
}

const char* WalkId(int walk) { return walk == 1 ? "backup" : "data"; }

// Prints (or, for --json, collects) what the walks report, and keeps the totals.
class Reporter : public cleaning::RunObserver {
  public:
    Reporter(const console::Options& options) : options_(options) {}

    void OnWalk(int walk, const std::wstring& folder, bool entered, DWORD error) override {
        walks_.push_back({walk, folder, entered, error, 0});
        if (!entered && !cleaning::IsMissingBackup(walk, error)) {
            ++failures_;
        }
        if (!options_.json && !entered) {
            Out(cleaning::WalkNotEnteredText(walk, folder, error) + L"\n");
        }
    }

    void OnListingFailed(int walk, DWORD error) override {
        ++failures_;
        walks_.back().listingError = error;
        if (!options_.json) {
            Out(cleaning::ListingFailedText(walk, error) + L"\n");
        }
    }

    void OnEntry(const cleaning::EntryReport& entry) override {
        if (entry.remove) {
            if (entry.isFolder) {
                ++folders_;
                filesInFolders_ += entry.filesInside;
            } else {
                ++files_;
            }
            bytes_ += entry.bytes > 0 ? entry.bytes : 0;
        }
        if (entry.outcome == cleaning::Outcome::Failed) {
            ++failures_;
        }
        if (!entry.remove && !options_.keep) {
            return;
        }
        if (options_.json) {
            entries_.push_back(entry);
        } else {
            Out(Line(entry));
        }
    }

    int Failures() const { return failures_; }

    std::wstring Totals() const {
        return L"Summa: " + std::to_wstring(files_) + L" filer och " + std::to_wstring(folders_) +
               L" mappar (med " + std::to_wstring(filesInFolders_) + L" filer i sig), " +
               std::to_wstring(bytes_) + L" byte.\n";
    }

    std::string Json(const std::wstring& dataFolder, const cleaning::RunCounts& counts) const {
        using console::Json;
        using console::JsonText;
        Json document;
        document["dataFolder"] = JsonText(dataFolder);
        document["mode"] = options_.clean ? "clean" : "preview";
        Json& walks = document["walks"] = Json::array();
        for (const WalkRecord& w : walks_) {
            walks.push_back(Json::object({{"walk", WalkId(w.walk)},
                                          {"folder", JsonText(w.folder)},
                                          {"entered", w.entered},
                                          {"error", w.error},
                                          {"listingError", w.listingError}}));
        }
        Json& entries = document["entries"] = Json::array();
        for (const cleaning::EntryReport& e : entries_) {
            entries.push_back(Json::object({
                {"walk", WalkId(e.walk)},
                {"path", JsonText(cleaning::EntryPath(e))},
                {"name", JsonText(e.name)},
                {"type", e.reason == cleaning::Reason::FolderLink ? "link"
                         : e.isFolder                             ? "folder"
                                                                  : "file"},
                {"action", e.remove ? "delete" : "keep"},
                {"rule", cleaning::ReasonId(e)},
                {"reason", JsonText(cleaning::ReasonText(e))},
                {"bytes", e.bytes},
                {"filesInside", e.filesInside},
                {"outcome", e.outcome == cleaning::Outcome::Deleted  ? Json("deleted")
                            : e.outcome == cleaning::Outcome::Failed ? Json("failed")
                                                                     : Json(nullptr)},
                {"error", e.error},
            }));
        }
        document["totals"] = Json::object({{"files", files_},
                                           {"folders", folders_},
                                           {"filesInFolders", filesInFolders_},
                                           {"bytes", bytes_}});
        document["filesDeleted"] = options_.clean ? counts.FilesDeleted : 0;
        document["foldersDeleted"] = options_.clean ? counts.FoldersDeleted : 0;
        document["failures"] = failures_;
        return document.dump(2) + "\n";
    }

  private:
    struct WalkRecord {
        int walk;
        std::wstring folder;
        bool entered;
        DWORD error;
        DWORD listingError;
    };

    std::wstring Line(const cleaning::EntryReport& e) const {
        // Files and whole subfolders have a size; BACKUP and links are not measured.
        const bool sized = !e.isFolder || e.reason == cleaning::Reason::WholeFolder;
        const std::wstring size =
            sized ? L" (" + std::to_wstring(e.bytes < 0 ? 0 : e.bytes) + L" byte)" : L"";
        // The outcome in a column 17 wide, then the path.
        std::wstring head = cleaning::OutcomeText(e);
        head.resize(std::max<size_t>(head.size(), 17), L' ');
        std::wstring line =
            head + L" " + cleaning::EntryPath(e) + size + L": " + cleaning::ReasonText(e);
        if (e.outcome == cleaning::Outcome::Failed) {
            line += L"; " + cleaning::ErrorDetail(e.error);
        }
        return line + L"\n";
    }

    const console::Options& options_;
    std::vector<WalkRecord> walks_;
    std::vector<cleaning::EntryReport> entries_;
    std::int64_t files_ = 0, folders_ = 0, filesInFolders_ = 0, bytes_ = 0;
    int failures_ = 0;
};

bool Confirm(const console::Options& options) {
    const std::wstring question = std::wstring(cleaning::kWarningText) + L" (ja/nej): ";
    // With --json the question goes to the error stream, so standard output stays one document.
    (options.json ? Err : Out)(question);
    char line[64] = {};
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        return false;
    }
    std::string answer(line);
    while (!answer.empty() &&
           (answer.back() == '\n' || answer.back() == '\r' || answer.back() == ' ')) {
        answer.pop_back();
    }
    for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return answer == "ja" || answer == "j" || answer == "yes" || answer == "y";
}

int Run(const std::vector<std::wstring>& arguments) {
    const console::ParseResult parsed = console::ParseOptions(arguments);
    if (!parsed.error.empty()) {
        Err(parsed.error + L"\nSkriv ORVCleanC --help för hjälp.\n");
        return 2;
    }
    const console::Options& options = parsed.options;
    if (options.help) {
        Out(console::HelpText());
        return 0;
    }

    // The same start-up as the window program, with its messages.
    std::wstring dataFolder;
    std::vector<host::AccountEntry> accounts;
    int loaded;
    if (options.dataFolder) {
        dataFolder = console::WithClosingBackslash(*options.dataFolder);
        loaded = host::LoadAccountRegister(dataFolder, accounts);
    } else {
        std::string data, program;
        if (host::LocateInstallation(data, program) < 0) {
            Err(std::wstring(host::kNotInstalledMessage) + L"\n");
            return 2;
        }
        dataFolder = platform::ToWideText(data);
        loaded = host::LoadAccountRegister(data, accounts);
    }
    if (loaded < 0) {
        Err(host::RegisterUnreadableMessage(dataFolder) + L"\n");
        return 2;
    }
    const cleaning::AccountIndex index(accounts);

    if (options.clean && !options.yes && !Confirm(options)) {
        Err(L"Avbrutet: ingenting raderades.\n");
        return 1;
    }
    if (!options.json) {
        Out(L"Datamapp: " + dataFolder + L"\n" +
            (options.clean ? L"Rensning: det som inte behövs raderas.\n\n"
                           : L"Förhandsvisning: ingenting raderas eller ändras.\n\n"));
    }
    Reporter reporter(options);
    const cleaning::RunCounts counts = cleaning::WalkDataFolder(
        dataFolder, index, options.clean ? cleaning::RunMode::Delete : cleaning::RunMode::Preview,
        &reporter);

    if (options.json) {
        OutBytes(reporter.Json(dataFolder, counts));
    } else if (options.clean) {
        Out(L"\nAntalet raderade filer: " + std::to_wstring(counts.FilesDeleted) +
            L"\nAntalet raderade mappar: " + std::to_wstring(counts.FoldersDeleted) +
            L"\nKunde inte raderas eller läsas: " + std::to_wstring(reporter.Failures()) + L"\n");
    } else {
        Out(L"\n" + reporter.Totals());
    }
    return reporter.Failures() > 0 ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    try {
        return Run(arguments);
    } catch (const std::exception&) {
        Err(L"Ett oväntat fel inträffade; programmet avslutas.\n");
        return 2;
    }
}
