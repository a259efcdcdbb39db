// Loading and saving the settings: the read and write primitives that
// RunState::FilterFileMode points either at the per-user settings store or at the filter
// file RunState::FilterFilePath, and the loads and saves of the six settings groups.
//
// SettingsStorage works on objects its owner keeps alive: the Settings record, the run
// state, the settings store and the main window's callbacks. In store mode a save writes
// the store file at once; in filter-file mode a save reads the existing filter file,
// changes it in memory and writes it once, atomically. Saves report a failed write, and
// the previous file then stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Locale.h"
#include "platform/Result.h"
#include "settings/ProfileFile.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

namespace kartolin::settings {

inline constexpr std::string_view kStoreApplication = "Kartolin 3.0";
inline constexpr std::string_view kStoreSection = "Settings";
inline constexpr std::string_view kFilterFileSection = "Kartolin 3.5";
inline constexpr std::size_t kFilterFileBuffer = 260;  // values from a filter file: 259 characters
inline constexpr std::string_view kNoPrinter = "(no printer)";

// What loading and saving needs from the main window. Any of them may be empty: the
// label builders are then skipped, SetOutputTo only sets Settings::OutputTo, GetOutputTo
// falls back to Settings::OutputTo, and there is no default printer.
struct StorageCallbacks {
    std::function<void()> MakeFilterLabel;
    std::function<void()> MakeFormatLabel;
    std::function<void()> MakePathLabel;
    std::function<void(int32_t)> SetOutputTo;
    std::function<int32_t()> GetOutputTo;
    // The device name of the system's default printer; nullopt when there is none.
    std::function<std::optional<std::string>()> DefaultPrinterName;
};

class SettingsStorage {
public:
    SettingsStorage(Settings& settings, RunState& run, SettingsStore& store, StorageCallbacks callbacks = {},
                    platform::LocaleFormats locale = platform::ReadLocaleFormats());

    // The primitives. The store side uses section kStoreSection of the store; the filter
    // file side section kFilterFileSection of RunState::FilterFilePath.
    // ReadSetting: the key's text, `fallback` when it is absent.
    std::string ReadSetting(std::string_view key, std::string_view fallback);
    // WriteSetting: in store mode changes the store in memory (it reaches the disk with the
    // next save); in filter-file mode writes the key into the filter file.
    kartolin::Status WriteSetting(std::string_view key, std::string_view value);
    // Store-only keys: empty text and no effect in filter-file mode.
    std::string ReadStoreSetting(std::string_view key, std::string_view fallback);
    void WriteStoreSetting(std::string_view key, std::string_view value);

    // The groups. Every key that the store or filter file lacks, or whose text does not
    // parse as its type, takes its default.
    void LoadOptions();
    kartolin::Status SaveOptions();
    void LoadPrinterSettings();
    kartolin::Status SavePrinterSettings();
    void LoadFilterSettings();
    kartolin::Status SaveFilterSettings();
    void LoadFormat();
    kartolin::Status SaveFormat();  // nothing is written while Format is kListFile
    void LoadColumns();
    kartolin::Status SaveColumns();

    // Loads every group, then Path and OutputTo, calling the main window's label builders
    // and SetOutputTo. In filter-file mode an existing filter file that cannot be read
    // is reported (the settings then take their defaults, as for a missing file).
    kartolin::Status LoadAllSettings();
    // Saves every group, Path (only when it names an existing directory) and OutputTo.
    kartolin::Status SaveAllSettings();

private:
    class FilterSession;

    std::optional<std::string> Lookup(std::string_view key);       // ReadSetting's source
    std::optional<std::string> LookupStore(std::string_view key);  // ReadStoreSetting's source
    void Put(std::string_view key, std::string_view value);        // WriteSetting inside a save
    template <class Write>
    kartolin::Status Commit(Write write);

    void ReadOptions();
    void ReadPrinter();
    void ReadFilter();
    void ReadFormat();
    void ReadColumns();
    void WriteOptions();
    void WritePrinter();
    void WriteFilter();
    void WriteFormat();
    void WriteColumns();

    Settings& settings_;
    RunState& run_;
    SettingsStore& store_;
    StorageCallbacks callbacks_;
    platform::LocaleFormats locale_;
    std::optional<ProfileFile> filterFile_;  // the filter file during one load or save
};

}  // namespace kartolin::settings
