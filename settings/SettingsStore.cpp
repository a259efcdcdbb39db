/*
 * Keeps a settings store as an in-memory profile: Load fills file_, Get and Set touch only that
 * copy, and Save writes the whole of it out. backend_, picked once from the path, decides whether
 * loading and saving go through the system's own store or a file. Either way file_ holds values in
 * their quoted form, so Set adds the quotes that Get's reader takes off again.
 */
#include "settings/SettingsStore.h"

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace kartolin::settings {

namespace {

// The store keeps whole values: no buffer limit.
constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace

std::string QuoteForStore(std::string_view value) {
    if (value.empty()) return {};
    const bool blankAtEnd = IsBlank(value.front()) || IsBlank(value.back());
    // The profile reader would strip this pair, so another goes round it: 'a' is written as "'a'"
    // and reads back as 'a'. A single quote character alone has no partner and is written bare.
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (!blankAtEnd && !quoted) return std::string(value);
    std::string text;
    text.reserve(value.size() + 2);
    text.append(1, '"').append(value).append(1, '"');
    return text;
}

SettingsStore::SettingsStore(std::string path)
    : path_(std::move(path)), backend_(platform::SettingsBackendFor(path_)) {}

SettingsStore SettingsStore::Open(std::string_view application) {
    SettingsStore store(platform::SettingsStorePath(application));
    (void)store.Load();  // a store that cannot be read gives the defaults
    return store;
}

kartolin::Status SettingsStore::Load() {
    if (backend_) {
        // Emptied before the read, so that a failed ReadAll leaves an empty store and not the
        // earlier values.
        file_ = ProfileFile();
        auto values = backend_->ReadAll();
        if (!values) return values.error();
        for (const platform::StoredValue& stored : *values) Set(stored.section, stored.key, stored.value);
        return {};
    }
    auto loaded = ProfileFile::LoadChecked(path_);
    if (!loaded) {
        file_ = ProfileFile();
        return loaded.error();
    }
    file_ = std::move(loaded).value();
    return {};
}

std::optional<std::string> SettingsStore::Get(std::string_view section, std::string_view key) const {
    return file_.Get(section, key, kUnlimited);
}

void SettingsStore::Set(std::string_view section, std::string_view key, std::string_view value) {
    file_.Set(section, key, QuoteForStore(value));
}

kartolin::Status SettingsStore::Save() const {
    if (backend_) {
        std::vector<platform::StoredValue> values;
        for (auto& [section, key] : file_.Keys()) {
            // The backend gets the value without the added quotes. The lookup has to come before
            // section and key are moved from.
            std::optional<std::string> value = Get(section, key);
            if (value) values.push_back({std::move(section), std::move(key), std::move(*value)});
        }
        return backend_->WriteAll(values);
    }
    const auto slash = path_.find_last_of(platform::kSeparator);
    // A file directly under the root (separator at 0) or a bare file name has no folder to create.
    if (slash != std::string::npos && slash > 0) {
        if (auto made = platform::MakeDirectories(path_.substr(0, slash), 0700); !made) return made;
    }
    return file_.Save(path_);
}

}  // namespace kartolin::settings
