// FILE_ID_INFO is declared only from Windows 8 on. The rest of the program
// is built for the older level, so that no newer call slips in unseen; this
// file asks for the 128-bit identity at run time and falls back to the
// 64-bit index where the system or the volume does not give it.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0602

#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {
std::uint64_t Half(const unsigned char* bytes) {
    std::uint64_t half = 0;
    std::memcpy(&half, bytes, sizeof half);
    return half;
}
}  // namespace

Result<FileIdentity> IdentityOf(const UniqueFile& file) {
    FILE_ID_INFO wide{};
    if (GetFileInformationByHandleEx(file.Get(), FileIdInfo, &wide, sizeof wide)) {
        const unsigned char* id = wide.FileId.Identifier;
        const FileIdentity identity{wide.VolumeSerialNumber, Half(id), Half(id + 8)};
        if (identity.Known()) {
            return identity;
        }
    }
    // Before Windows 8, and on volumes that give no 128-bit identity.
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.Get(), &info)) {
        return LastFailure();
    }
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, 0};
}

}  // namespace platform
