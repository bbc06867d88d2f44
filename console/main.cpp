// ORVCleanC: the console companion of ORVCleanP. It finds Orvanta and loads
// the register with the same code, and walks the data folder with the same
// engine: with deletion switched off for the preview, on for --clean.
#include <memory>
#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "console/json_report.h"
#include "console/options.h"
#include "console/question.h"
#include "console/startup.h"
#include "console/streams.h"
#include "console/text_report.h"

namespace console {
namespace {

// The exit statuses, as --help lists them.
constexpr int kStatusDone = 0;
constexpr int kStatusNotAllDone = 1;  // something that should go stayed, or could not be read
constexpr int kStatusCannotStart = 2;
constexpr int kStatusAnsweredNo = 3;

int Run(const std::vector<std::wstring>& arguments) {
    const ParseResult parsed = ParseOptions(arguments);
    if (!parsed.error.empty()) {
        Err(parsed.error + L"\nSkriv ORVCleanC --help för hjälp.\n");
        return kStatusCannotStart;
    }
    const Options& options = parsed.options;
    if (options.help) {
        Out(HelpText());
        return kStatusDone;
    }
    const DataFolder data = LoadDataFolder(options);
    if (!data.error.empty()) {
        Err(data.error + L"\n");
        return kStatusCannotStart;
    }
    if (options.clean && !options.yes && !AskToClean(options.json)) {
        Err(L"Avbrutet: ingenting raderades.\n");
        return kStatusAnsweredNo;
    }

    std::unique_ptr<Report> report;
    if (options.json) {
        report = std::make_unique<JsonReport>(options);
    } else {
        report = std::make_unique<TextReport>(options);
    }
    Tally tally;
    Observers observers{&tally, report.get()};
    report->Begin(data.path);
    const cleaning::RunCounts counts = cleaning::WalkDataFolder(
        data.path, cleaning::AccountIndex(data.accounts),
        options.clean ? cleaning::RunMode::Delete : cleaning::RunMode::Preview, &observers);
    report->End(data.path, counts, tally.Totals());
    return tally.Totals().Failures() > 0 ? kStatusNotAllDone : kStatusDone;
}

}  // namespace
}  // namespace console

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    try {
        return console::Run(arguments);
    } catch (const std::exception&) {
        console::Err(L"Ett oväntat fel inträffade; programmet avslutas.\n");
        return console::kStatusCannotStart;
    }
}
