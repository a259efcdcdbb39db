// The settings store in the registry: HKEY_CURRENT_USER\Software\VB and VBA Program
// Settings\<application>\<section>, every value a REG_SZ text.
#include "platform/SettingsBackend.h"

#include <string_view>
#include <vector>

#include "platform/win32/WinText.h"

namespace kartolin::platform {

namespace {

using win32::Narrow;
using win32::Widen;

constexpr std::string_view kRootName = "HKEY_CURRENT_USER\\";

// Owns at most one open registry key and closes it when destroyed. Moving empties the source, so
// that a key is closed once.
class RegistryKey {
public:
    RegistryKey() = default;
    explicit RegistryKey(HKEY key) : key_(key) {}
    RegistryKey(RegistryKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
    RegistryKey& operator=(RegistryKey&&) = delete;
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    HKEY get() const { return key_; }
    // For the registry calls that store a key here. It does not close a key already held, so it
    // belongs on an empty object.
    HKEY* out() { return &key_; }

private:
    HKEY key_ = nullptr;
};

// Registry functions return their error code instead of setting the last error, so the code is
// passed in.
kartolin::Error RegistryError(Failure failure, const std::string& key, LONG code) {
    return win32::SystemError(failure, key, static_cast<DWORD>(code));
}

// The text of a string value; other types are skipped.
std::optional<std::string> StringValue(DWORD type, const std::vector<BYTE>& data, DWORD size) {
    // The text of a REG_EXPAND_SZ value is returned with its %NAME% references unexpanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // The size is in bytes: 10 bytes are 5 wide characters. Stored text may end in a NUL or lack
    // one, so the loop below strips whatever NULs are there.
    std::wstring_view text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.remove_suffix(1);
    return Narrow(text);
}

class RegistryBackend final : public SettingsBackend {
public:
    explicit RegistryBackend(std::string subkey) : subkey_(std::move(subkey)) {}

    // Walks the sections directly below the application's key and collects their text values in
    // one list. The first error other than a missing application key discards what was gathered.
    kartolin::Result<std::vector<StoredValue>> ReadAll() const override {
        std::vector<StoredValue> values;
        RegistryKey application;
        LONG code = RegOpenKeyExW(HKEY_CURRENT_USER, Widen(subkey_).c_str(), 0, KEY_READ, application.out());
        // Without the application's key nothing is stored yet, which is an empty list and not an
        // error.
        if (code == ERROR_FILE_NOT_FOUND) return values;
        if (code != ERROR_SUCCESS) return RegistryError(Failure::Read, Location(), code);
        for (DWORD index = 0;; ++index) {
            wchar_t name[256];
            // Set anew on each turn, because the call replaces the capacity with the length of the
            // name it found.
            DWORD nameLength = 256;
            code = RegEnumKeyExW(application.get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
            if (code == ERROR_NO_MORE_ITEMS) break;
            if (code != ERROR_SUCCESS) return RegistryError(Failure::Read, Location(), code);
            const std::string section = Narrow(std::wstring_view(name, nameLength));
            if (kartolin::Status read = ReadSection(application.get(), section, values); !read) return read.error();
        }
        return values;
    }

    // Adds or overwrites the given values and leaves others in the registry alone. It stops at the
    // first failure, and values written before it stay.
    kartolin::Status WriteAll(std::span<const StoredValue> values) const override {
        for (const StoredValue& value : values) {
            const std::string sectionKey = subkey_ + "\\" + value.section;
            RegistryKey section;
            // Opens the section's key, or creates it together with missing parent keys.
            LONG code = RegCreateKeyExW(HKEY_CURRENT_USER, Widen(sectionKey).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                        nullptr, section.out(), nullptr);
            if (code != ERROR_SUCCESS) return RegistryError(Failure::Write, std::string(kRootName) + sectionKey, code);
            const std::wstring text = Widen(value.value);
            // The size is in bytes and includes the closing NUL: "abc" takes (3 + 1) * 2 = 8.
            code = RegSetValueExW(section.get(), Widen(value.key).c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(text.c_str()),
                                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
            if (code != ERROR_SUCCESS)
                return RegistryError(Failure::Write, std::string(kRootName) + sectionKey + "\\" + value.key, code);
        }
        return {};
    }

private:
    std::string Location() const { return std::string(kRootName) + subkey_; }

    kartolin::Status ReadSection(HKEY application, const std::string& section, std::vector<StoredValue>& values) const {
        RegistryKey key;
        LONG code = RegOpenKeyExW(application, Widen(section).c_str(), 0, KEY_READ, key.out());
        if (code != ERROR_SUCCESS) return RegistryError(Failure::Read, Location() + "\\" + section, code);
        DWORD maxName = 0;
        DWORD maxData = 0;
        code = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName,
                                &maxData, nullptr, nullptr);
        if (code != ERROR_SUCCESS) return RegistryError(Failure::Read, Location() + "\\" + section, code);
        // The longest name is reported without its NUL, hence the extra character.
        std::vector<wchar_t> name(maxName + 1);
        std::vector<BYTE> data(maxData + sizeof(wchar_t));
        for (DWORD index = 0;; ++index) {
            // Both sizes go in as capacities and come back as lengths; without the reset a short
            // value would leave too little room for the next one.
            DWORD nameLength = static_cast<DWORD>(name.size());
            DWORD dataSize = static_cast<DWORD>(data.size());
            DWORD type = 0;
            code = RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
            if (code == ERROR_NO_MORE_ITEMS) break;
            // This includes ERROR_MORE_DATA, when a value has outgrown the buffers since they were
            // measured.
            if (code != ERROR_SUCCESS) return RegistryError(Failure::Read, Location() + "\\" + section, code);
            if (std::optional<std::string> text = StringValue(type, data, dataSize)) {
                values.push_back({section, Narrow(std::wstring_view(name.data(), nameLength)), std::move(*text)});
            }
        }
        return {};
    }

    std::string subkey_;  // below HKEY_CURRENT_USER
};

}  // namespace

// Accepts only a location with the exact root name, case included, and at least one character
// behind it; otherwise the result is null. "HKEY_CURRENT_USER\Software\X" gives a backend for
// "Software\X".
std::unique_ptr<SettingsBackend> SettingsBackendFor(const std::string& location) {
    if (location.size() <= kRootName.size() || location.compare(0, kRootName.size(), kRootName) != 0) return nullptr;
    return std::make_unique<RegistryBackend>(location.substr(kRootName.size()));
}

}  // namespace kartolin::platform
