// Which reparse points are links. OS-free, so the decision is tested
// natively too.
#pragma once

#include <cstdint>

namespace platform {

// A reparse point is a link, one that names another place (a symbolic link,
// a junction, a mount point), when its tag says it is a name surrogate. Other
// tags mark a real file or folder that a filter serves in its own way (a
// cloud-file placeholder, a deduplicated file): what such a folder holds is
// its own. A tag of 0 (which Wine gives every link) or one that could not be
// read (pass 0) stays a link: what cannot be told is never entered.
bool IsLinkReparsePoint(std::uint32_t attributes, std::uint32_t reparseTag);

}  // namespace platform
