// libFuzzer target: any bytes as a location file (Data.txt, Program.txt).
// Under ASan a read past the input is a finding; the folder's text must be
// one line, without the white space or the pair of quotes around it, and a
// part of the input.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/location_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const host::LocationLine line = host::FolderLine(bytes);
    const std::string& text = line.text;
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        // Only inside a pair of quotes may the text begin with white space.
        if (bytes.find('"') == std::string_view::npos) std::abort();
    }
    if (bytes.find(text) == std::string_view::npos) std::abort();
    if (!line.complete && (!text.empty() || size <= host::kLocationFileLimit)) std::abort();
    return 0;
}
