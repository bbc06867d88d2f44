#include "platform/write_seam.h"

#include <utility>

namespace platform {
namespace {
WriteFaultHook& Hook() {
    static WriteFaultHook hook;
    return hook;
}
}  // namespace

WriteFaultHook SetWriteFaultHook(WriteFaultHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

ErrorCode InjectedWriteFault(WriteOperation op, std::wstring_view name) {
    WriteFaultHook& hook = Hook();
    if (!hook) {
        return 0;
    }
    const ErrorCode error = hook(op, name);
    if (error != 0) {
        SetLastError(error);
    }
    return error;
}

}  // namespace platform
