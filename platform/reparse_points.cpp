#include "platform/reparse_points.h"

namespace platform {

namespace {
// The attribute and the tag bit as the system headers name them
// (FILE_ATTRIBUTE_REPARSE_POINT, IsReparseTagNameSurrogate), spelled out so
// that this builds without them.
constexpr std::uint32_t kReparsePointAttribute = 0x400;
constexpr std::uint32_t kNameSurrogateBit = 0x20000000;
}  // namespace

bool IsLinkReparsePoint(std::uint32_t attributes, std::uint32_t reparseTag) {
    if ((attributes & kReparsePointAttribute) == 0) {
        return false;
    }
    return reparseTag == 0 || (reparseTag & kNameSurrogateBit) != 0;
}

}  // namespace platform
