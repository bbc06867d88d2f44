// ORVCleanC: the console companion of ORVCleanP. It finds Orvanta and loads
// the register with the same code, and walks the data folder with the same
// engine: with deletion switched off for the preview, on for --clean.
#include <exception>
#include <string>
#include <vector>

#include "console/run.h"
#include "console/streams.h"
#include "texts/console_texts.h"

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> arguments(argv + 1, argv + argc);
    try {
        return console::Run(arguments);
    } catch (const std::exception&) {
        console::Err(texts::kUnexpectedError);
        return console::kStatusNotAllDone;
    }
}
