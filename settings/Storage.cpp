// The primitives, the filter-file sessions and the whole-settings load and save.
#include "settings/Storage.h"

#include <utility>

#include "platform/Directory.h"
#include "platform/Paths.h"
#include "settings/ValueCodec.h"

namespace kartolin::settings {

// Holds the filter file in memory for one whole load or save, so that it is read once
// and written once. Only the outermost session of a nested group call owns the file.
// Outside filter-file mode it does nothing.
class SettingsStorage::FilterSession {
public:
    // Ownership is settled here once: the session owns the file only in filter-file mode and only
    // if no other session has filled filterFile_ yet. A nested session finds it filled and leaves
    // reading, saving and releasing to the outer one. Its status_ stays at success, so a read
    // error is known to the owner alone.
    explicit FilterSession(SettingsStorage& storage)
        : storage_(storage), owner_(storage.run_.FilterFileMode && !storage.filterFile_) {
        if (!owner_) return;
        auto loaded = ProfileFile::LoadChecked(storage.run_.FilterFilePath);
        if (loaded) {
            storage.filterFile_ = std::move(loaded).value();
        } else {
            status_ = loaded.error();
            // An empty profile must still be put in place: every key is then absent and takes its
            // default, and Lookup does not go back to the file for each key.
            storage.filterFile_.emplace();
        }
    }
    ~FilterSession() {
        // Releasing the copy makes the next load or save read the file anew; being in the
        // destructor, it also covers Commit's early returns.
        if (owner_) storage_.filterFile_.reset();
    }
    // A copied owner would reset filterFile_ while the first session still uses it.
    FilterSession(const FilterSession&) = delete;
    FilterSession& operator=(const FilterSession&) = delete;

    bool owner() const { return owner_; }
    // The error reading an existing filter file, if any.
    const kartolin::Status& status() const { return status_; }

private:
    SettingsStorage& storage_;
    bool owner_;
    kartolin::Status status_;
};

SettingsStorage::SettingsStorage(Settings& settings, RunState& run, SettingsStore& store, StorageCallbacks callbacks,
                                 platform::LocaleFormats locale)
    : settings_(settings), run_(run), store_(store), callbacks_(std::move(callbacks)), locale_(std::move(locale)) {}

std::optional<std::string> SettingsStorage::Lookup(std::string_view key) {
    if (!run_.FilterFileMode) return store_.Get(kStoreSection, key);
    if (filterFile_) return filterFile_->Get(kFilterFileSection, key, kFilterFileBuffer);
    // Outside a session the file is read again for this one key, which is why the group loads open
    // a session first.
    return ProfileFile::Load(run_.FilterFilePath).Get(kFilterFileSection, key, kFilterFileBuffer);
}

std::optional<std::string> SettingsStorage::LookupStore(std::string_view key) {
    if (run_.FilterFileMode) return std::nullopt;
    return store_.Get(kStoreSection, key);
}

std::string SettingsStorage::ReadSetting(std::string_view key, std::string_view fallback) {
    if (auto value = Lookup(key)) return std::move(*value);
    // The key is absent from an empty profile, so the fallback passes through the profile's own
    // fallback read with the filter file's size limit. In store mode it is returned unchanged.
    if (run_.FilterFileMode) return ProfileFile().Get(kFilterFileSection, key, fallback, kFilterFileBuffer);
    return std::string(fallback);
}

std::string SettingsStorage::ReadStoreSetting(std::string_view key, std::string_view fallback) {
    // The fallback is ignored too: the caller gets an empty text, not its default.
    if (run_.FilterFileMode) return {};
    return LookupStore(key).value_or(std::string(fallback));
}

void SettingsStorage::Put(std::string_view key, std::string_view value) {
    if (!run_.FilterFileMode) {
        store_.Set(kStoreSection, key, value);
    } else if (filterFile_) {
        // In filter-file mode a value is kept only while a session holds the file, so a group
        // write has to run inside Commit.
        filterFile_->Set(kFilterFileSection, key, value);
    }
}

kartolin::Status SettingsStorage::WriteSetting(std::string_view key, std::string_view value) {
    // With a store or an open session the change stays in memory until the surrounding or next
    // save. Otherwise Commit reads, changes and writes the filter file for this single key.
    if (!run_.FilterFileMode || filterFile_) {
        Put(key, value);
        return {};
    }
    return Commit([&] { Put(key, value); });
}

void SettingsStorage::WriteStoreSetting(std::string_view key, std::string_view value) {
    if (!run_.FilterFileMode) store_.Set(kStoreSection, key, value);
}

// Runs `write`, which makes its changes through Put and WriteStoreSetting, and then saves once. In
// store mode the whole store goes out, including changes that earlier WriteSetting calls left in
// memory. In filter-file mode the file is read first, so that keys not written here survive.
template <class Write>
kartolin::Status SettingsStorage::Commit(Write write) {
    if (!run_.FilterFileMode) {
        write();
        return store_.Save();
    }
    FilterSession session(*this);
    // An existing filter file that cannot be read is not replaced by one holding only
    // our keys.
    if (!session.status()) return session.status();
    write();
    if (!session.owner()) return {};  // the outer save writes the file
    return filterFile_->Save(run_.FilterFilePath);
}

void SettingsStorage::LoadOptions() {
    // One session around the group gives one read of the filter file. The session's error is not
    // passed on; the group's keys then take their defaults.
    FilterSession session(*this);
    ReadOptions();
}
// Needs no session, since ReadPrinter does nothing in filter-file mode.
void SettingsStorage::LoadPrinterSettings() { ReadPrinter(); }
void SettingsStorage::LoadFilterSettings() {
    FilterSession session(*this);
    ReadFilter();
}
void SettingsStorage::LoadFormat() {
    FilterSession session(*this);
    ReadFormat();
}
void SettingsStorage::LoadColumns() {
    FilterSession session(*this);
    ReadColumns();
}

kartolin::Status SettingsStorage::SaveOptions() {
    return Commit([this] { WriteOptions(); });
}
kartolin::Status SettingsStorage::SavePrinterSettings() {
    return Commit([this] { WritePrinter(); });
}
kartolin::Status SettingsStorage::SaveFilterSettings() {
    return Commit([this] { WriteFilter(); });
}
kartolin::Status SettingsStorage::SaveFormat() {
    return Commit([this] { WriteFormat(); });
}
kartolin::Status SettingsStorage::SaveColumns() {
    return Commit([this] { WriteColumns(); });
}

kartolin::Status SettingsStorage::LoadAllSettings() {
    FilterSession session(*this);
    ReadOptions();
    ReadPrinter();
    ReadFilter();
    ReadFormat();
    ReadColumns();
    // The label builders receive no values, so they are called only after the groups have been
    // read into settings_.
    if (callbacks_.MakeFilterLabel) callbacks_.MakeFilterLabel();
    if (callbacks_.MakeFormatLabel) callbacks_.MakeFormatLabel();

    if (auto path = Lookup("Path")) {
        settings_.Path = std::move(*path);
    } else {
        settings_.Path = platform::CurrentDirectory();
    }
    if (callbacks_.MakePathLabel) callbacks_.MakePathLabel();

    const auto outputTo = Lookup("OutputTo");
    // A missing or unparsable text gives 0, kToPrinter. A number that parses is kept without a
    // check against the listed targets.
    settings_.OutputTo = static_cast<OutputTarget>(outputTo ? codec::ParseIntAs<int32_t>(*outputTo).value_or(0) : 0);
    if (callbacks_.SetOutputTo) callbacks_.SetOutputTo(settings_.OutputTo);
    // The walk's threads belong to the machine, not to a listing: store only.
    if (!run_.FilterFileMode) {
        const auto threads = LookupStore("Threads");
        settings_.Threads = threads ? codec::ParseIntAs<int32_t>(*threads).value_or(0) : 0;
        // A negative count becomes 0, one thread per core.
        if (settings_.Threads < 0) settings_.Threads = 0;
    }
    return session.status();
}

kartolin::Status SettingsStorage::SaveAllSettings() {
    // Fetched before Commit, so settings_ holds the window's choice even when the save fails.
    if (callbacks_.GetOutputTo) settings_.OutputTo = static_cast<OutputTarget>(callbacks_.GetOutputTo());
    return Commit([this] {
        WriteOptions();
        WritePrinter();
        WriteFilter();
        WriteFormat();
        WriteColumns();
        // When Path is no directory the key is not touched, and a Path saved earlier stays in the
        // store or filter file.
        if (platform::KindOf(settings_.Path) == platform::PathKind::Directory) Put("Path", settings_.Path);
        Put("OutputTo", codec::FormatInt(settings_.OutputTo));
        WriteStoreSetting("Threads", codec::FormatInt(settings_.Threads));
    });
}

}  // namespace kartolin::settings
