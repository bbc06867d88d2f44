/*
 * Keeps one fault hook and one attribute hook for the whole process, each empty until set and
 * swapped without a lock. Setting one hands back the previous, so a caller can restore it.
 */
#include "platform/seam.h"

#include <utility>

namespace platform {
namespace {
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}
}  // namespace

FaultHook SetFaultHook(FaultHook hook) { return std::exchange(Hook(), std::move(hook)); }

bool FaultHookInstalled() { return static_cast<bool>(Hook()); }

ErrorCode InjectedFault(Operation op, std::wstring_view name) {
    FaultHook& hook = Hook();
    if (!hook) {
        return 0;
    }
    ErrorCode error = hook(op, name);
    if (error != 0) {
        // Callers that read the failure through LastFailure then see the injected code; on 0 the
        // last error is left alone.
        SetLastError(error);
    }
    return error;
}

namespace {
AttributeHook& AttributesHook() {
    static AttributeHook hook;
    return hook;
}
}  // namespace

AttributeHook SetAttributeHook(AttributeHook hook) {
    return std::exchange(AttributesHook(), std::move(hook));
}

DWORD ReportedAttributes(std::wstring_view path, DWORD attributes) {
    const AttributeHook& hook = AttributesHook();
    return hook ? hook(path, attributes) : attributes;
}

}  // namespace platform
