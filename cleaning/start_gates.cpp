#include "cleaning/start_gates.h"

#include <algorithm>

#include "cleaning/cleaning_run.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace cleaning {

const wchar_t kCleaningRunningText[] =
    L"En rensning av den här Datamappen pågår redan. Vänta tills den är klar och försök sedan "
    L"igen.\nIngenting raderades.";
const wchar_t kCloseOrvantaText[] =
    L"Stäng det först och försök sedan igen, så att ingen fil som Orvanta sparar raderas.\n"
    L"Ingenting raderades.";

namespace {
std::wstring WithError(const std::wstring& text, platform::ErrorCode error) {
    return text + L" (fel " + std::to_wstring(error) + L")\nIngenting raderades.";
}

std::wstring FileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::wstring ProgramFolderOf(const std::vector<NeededFolder>& needed) {
    for (const NeededFolder& folder : needed) {
        if (folder.reason == Reason::ProgramFolder) {
            return folder.path;
        }
    }
    return {};
}

std::wstring OrvantaRunningRefusal(const std::wstring& programFolder) {
    if (programFolder.empty()) {
        return {};
    }
    const platform::Result<std::vector<platform::RunningProgram>> running =
        platform::ProgramsRunningFrom(programFolder);
    if (!running) {
        if (platform::IsNotFound(running.Error())) {
            return {};
        }
        return WithError(L"Det gick inte att ta reda på om Orvanta körs.", running.Error());
    }
    std::vector<std::wstring> names;
    for (const platform::RunningProgram& program : *running) {
        const std::wstring name = FileNameOf(program.path);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        return {};
    }
    // A few names say enough; a program folder that holds every program (a
    // drive's root, named by mistake) would otherwise list them all.
    constexpr std::size_t kNamesShown = 3;
    std::wstring list;
    for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
        list += (list.empty() ? L"" : L", ") + names[i];
    }
    if (names.size() > kNamesShown) {
        list += L" med flera";
    }
    return L"Ett program i Orvantas programmapp körs: " + list + L".\n" + kCloseOrvantaText;
}

std::wstring StartGate::Pass(const std::wstring& dataFolder, const std::wstring& programFolder) {
    platform::Result<platform::CleaningLock> lock = platform::TakeCleaningLock(dataFolder);
    // A data folder that is not there has nothing to clean and nothing to
    // lock: the walks find it missing and say so, as they always did.
    if (!lock && !platform::IsNotFound(lock.Error())) {
        if (lock.Error() == platform::kErrorCleaningRunning) {
            return kCleaningRunningText;
        }
        return WithError(L"Det gick inte att se om en annan rensning av Datamappen pågår.",
                         lock.Error());
    }
    if (lock) {
        lock_.emplace(std::move(*lock));
    }
    std::wstring refusal = OrvantaRunningRefusal(programFolder);
    if (!refusal.empty()) {
        lock_.reset();
    }
    return refusal;
}

}  // namespace cleaning
