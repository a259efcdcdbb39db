// On POSIX every settings store is an INI file.
#include "platform/SettingsBackend.h"

namespace kartolin::platform {

std::unique_ptr<SettingsBackend> SettingsBackendFor(const std::string&) { return nullptr; }

}  // namespace kartolin::platform
