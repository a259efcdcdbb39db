// The per-user settings store: $XDG_CONFIG_HOME/kartolin/<application>.ini, one INI
// section per store section. Read once into memory; Save writes the whole store at once
// through a temporary file and a rename, so a failed or interrupted save, or two
// processes saving together, never leave a damaged or empty store.
//
// Unlike a filter file, the store gives back every value exactly: a value that begins or
// ends with blanks (or is itself enclosed in quotes) is written inside double quotes.
//
// Where the system keeps such stores itself (the registry on Windows), the per-user
// store's location is no file: platform::SettingsBackendFor reads and writes it, and the
// store here is the same in-memory profile with the same reads and writes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "platform/SettingsBackend.h"
#include "settings/ProfileFile.h"

namespace kartolin::settings {

class SettingsStore {
public:
    // A store kept in the file `path` (or at a location of the system's store, as
    // platform::SettingsStorePath gives it); empty until Load.
    explicit SettingsStore(std::string path);

    // The store of `application` (platform::SettingsStorePath), loaded.
    static SettingsStore Open(std::string_view application);

    // Replaces the contents with the file's. A missing file gives an empty store and is
    // no error; an unreadable one gives an empty store and its error.
    kartolin::Status Load();

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the whole store (creating its folder); on failure the previous file stays.
    kartolin::Status Save() const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::shared_ptr<const platform::SettingsBackend> backend_;  // null: the store is a file
    ProfileFile file_;
};

// The text written for `value` so that the profile reader gives `value` back exactly.
std::string QuoteForStore(std::string_view value);

}  // namespace kartolin::settings
