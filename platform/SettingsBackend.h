// A settings store that the system keeps itself rather than a file. On Windows the store
// of an application is the registry key
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>, one subkey per
// section, each value a REG_SZ text; SettingsStorePath names it. On POSIX every store is an
// INI file that the settings layer reads and writes, and there is no backend.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace kartolin::platform {

struct StoredValue {
    std::string section;
    std::string key;
    std::string value;  // exactly as stored: no trimming, no quotes removed
};

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    // Every value of every section; a store that does not exist yet gives none.
    virtual kartolin::Result<std::vector<StoredValue>> ReadAll() const = 0;
    // Writes the values (creating sections where needed); values not named stay.
    virtual kartolin::Status WriteAll(std::span<const StoredValue> values) const = 0;
};

// The backend for a store `location` as SettingsStorePath gives it; nullptr when the
// location is a file.
std::unique_ptr<SettingsBackend> SettingsBackendFor(const std::string& location);

}  // namespace kartolin::platform
