#include "console/startup.h"

#include "host/installation.h"
#include "platform/text.h"

namespace console {

DataFolder LoadDataFolder(const Options& options) {
    DataFolder data;
    int loaded;
    if (options.dataFolder) {
        data.path = WithClosingBackslash(*options.dataFolder);
        loaded = host::LoadAccountRegister(data.path, data.accounts);
    } else {
        // The same start-up as the window program, with its messages.
        std::string folder, program;
        if (host::LocateInstallation(folder, program) < 0) {
            data.error = host::kNotInstalledMessage;
            return data;
        }
        data.path = platform::ToWideText(folder);
        loaded = host::LoadAccountRegister(folder, data.accounts);
    }
    if (loaded < 0) {
        data.error = host::RegisterUnreadableMessage(data.path);
    }
    return data;
}

}  // namespace console
