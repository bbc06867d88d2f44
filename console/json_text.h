// The console's JSON documents, built with nlohmann/json. Pure.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/utf8_text.h"

namespace console {

// Members keep the order they were added in, so that a person reading the
// document finds the data folder and the mode before the long lists.
using Json = nlohmann::ordered_json;

// A text of the program (UTF-16) as a JSON string (UTF-8).
inline Json JsonText(std::wstring_view text) { return platform::Utf8Readable(text); }

}  // namespace console
