// Prints how long the register load (ReadAccountRegister, behind LoadAccountRegister) takes for
// registers of 1,000 and 100,000 records, and the memory the loaded register holds.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "host/installation.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"

// For each size, writes a made-up register into a temporary folder, then loads it five times and
// keeps the fastest time. The first load that fails ends the program with status 1.
int main() {
    testsupport::TempFolder folder;
    const std::wstring dataFolder = folder.Path() + L"\\";
    for (int records : {1000, 100000}) {
        testsupport::RegisterNumbers numbers;
        for (int i = 0; i < records; ++i) {
            char first[10], second[10];
            // Record 12345 becomes "0001-2345" here and "000012345" below: nine characters and the
            // terminator, which exactly fill each buffer.
            std::snprintf(first, sizeof first, "%04d-%04d", i / 10000, i % 10000);
            std::snprintf(second, sizeof second, "%09d", i);
            numbers.emplace_back(first, second);
        }
        testsupport::WriteBytes(folder / L"ORVW.AVS", testsupport::RegisterImage(numbers));

        double best = 1e9;
        size_t loaded = 0;
        for (int run = 0; run < 5; ++run) {
            // Only the read is timed; building and writing the register come before the clock
            // starts.
            auto start = std::chrono::steady_clock::now();
            const auto result = host::ReadAccountRegister(dataFolder);
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            if (!result) {
                std::printf("load failed\n");
                return 1;
            }
            best = ms < best ? ms : best;
            loaded = result->accounts.size();
        }
        // Entry count times entry size, so memory an entry might own elsewhere is not counted.
        std::printf(
            "register of %7d records: load %8.2f ms (best of 5), %zu entries, %zu bytes held\n",
            records, best, loaded, loaded * sizeof(host::AccountEntry));
    }
    return 0;
}
