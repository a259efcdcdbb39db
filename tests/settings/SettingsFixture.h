// Shared pieces of the settings tests: a readable description of a Settings record (key ->
// text, so that a failed comparison names the keys that differ), a record with every
// setting changed from its default, and a storage over a store in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Locale.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestLocale.h"

using namespace kartolin;

namespace settingstest {

using Description = std::map<std::string, std::string>;

// Turns a settings record into key and text pairs, supplies a record filled with unusual values,
// and gives tests a storage over their own folder. A test edits the fixture's record, saves or
// loads through a short-lived storage, and compares two descriptions, so a mismatch prints the
// keys concerned. The storages share the fixture's record, run state and store, which means that
// one call sees what an earlier one left there. The filter file helpers use the same objects and
// switch the run state to file mode only while they work.
template <class Array>
std::string Digits(const Array& values) {
    // The values are joined without a separator: {false, true, false, false, true} gives "01001".
    // A value above 9 would take two characters and shift the positions after it.
    std::string out;
    for (const auto v : values) out += std::to_string(static_cast<int>(v));
    return out;
}

// Months and days are not padded, so {2001, 2, 3} gives "2001-2-3". This text serves comparisons
// only and is not the form the codec writes.
inline std::string Date(const settings::CivilDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// A setting missing from this list can differ without any comparison noticing, so a new field
// needs a line here. Floats get six decimals, 1.25 becoming "1.250000", and a smaller difference
// between two margins would not show.
inline Description Describe(const settings::Settings& s) {
    return {
        {"TextViewer", s.TextViewer},
        {"TextWidth", std::to_string(s.TextWidth)},
        {"TextHeight", std::to_string(s.TextHeight)},
        {"DateFormat", std::to_string(s.DateFormat)},
        {"Inches", std::to_string(s.Inches)},
        {"ExitWhenDone", std::to_string(s.ExitWhenDone)},
        {"FilesFirst", std::to_string(s.FilesFirst)},
        {"EmptyDirs", std::to_string(s.EmptyDirs)},
        {"Language", s.Language},
        {"MarginLeft", std::to_string(s.MarginLeft)},
        {"MarginRight", std::to_string(s.MarginRight)},
        {"MarginTop", std::to_string(s.MarginTop)},
        {"MarginBottom", std::to_string(s.MarginBottom)},
        {"Portrait", std::to_string(s.Portrait)},
        {"FontName", s.FontName},
        {"FontSize", std::to_string(s.FontSize)},
        {"Font80HF", std::to_string(s.Font80HF)},
        {"FontNameHF", s.FontNameHF},
        {"FontSizeHF", std::to_string(s.FontSizeHF)},
        {"Header", s.Header},
        {"Footer", s.Footer},
        {"PrinterName", s.PrinterName},
        {"PrinterCopies", std::to_string(s.PrinterCopies)},
        {"PrinterDuplex", std::to_string(s.PrinterDuplex)},
        {"PrinterQuality", std::to_string(s.PrinterQuality)},
        {"PrinterPaperBin", std::to_string(s.PrinterPaperBin)},
        {"SubLevel", std::to_string(s.SubLevel)},
        {"FShow", Digits(s.FShow)},
        {"TShow", Digits(s.TShow)},
        {"Filter", Digits(s.Filter)},
        {"FilterName", s.FilterName},
        {"FilterSizeMin", std::to_string(s.FilterSizeMin)},
        {"FilterSize", std::to_string(s.FilterSize)},
        {"FilterDateMin", Date(s.FilterDateMin)},
        {"FilterDateMax", Date(s.FilterDateMax)},
        {"Attr", Digits(s.Attr)},
        {"OrderBy", std::to_string(s.OrderBy)},
        {"OrderAZ", std::to_string(s.OrderAZ)},
        {"Format", std::to_string(s.Format)},
        {"Path", s.Path},
        {"OutputTo", std::to_string(s.OutputTo)},
    };
}

// The keys that a filter file never holds.
inline bool StoreOnly(const std::string& key) {
    // The spelling must match the keys of Describe, because a key that differs by one letter
    // simply counts as one that a filter file may hold. The set is built on the first call and
    // then reused.
    static const std::set<std::string> keys{"TextViewer",     "TextWidth",      "TextHeight",    "DateFormat",
                                            "Inches",         "ExitWhenDone",   "FilesFirst",    "EmptyDirs",
                                            "Language",       "PrinterName",    "PrinterCopies", "PrinterDuplex",
                                            "PrinterQuality", "PrinterPaperBin"};
    return keys.count(key) != 0;
}

// Every setting different from its default (Path is the given directory).
inline settings::Settings Changed(const std::string& directory) {
    settings::Settings s;
    s.TextViewer = "/usr/bin/less";
    s.TextWidth = 132;
    s.TextHeight = 60;
    s.DateFormat = 3;
    s.Inches = true;
    s.ExitWhenDone = false;
    s.FilesFirst = false;
    s.EmptyDirs = true;
    s.Language = "deutsch.ini";
    // The margins are sums of powers of two, which a float holds exactly, so rounding cannot be
    // the reason for a difference after a save and a load.
    s.MarginLeft = 1.25f;
    s.MarginRight = 0.5f;
    s.MarginTop = 2;
    s.MarginBottom = 3.75f;
    s.Portrait = false;
    s.FontName = "DejaVu Sans Mono";
    s.FontSize = 12;
    s.Font80HF = false;
    s.FontNameHF = "Liberation Serif";
    s.FontSizeHF = 7;
    s.Header = "%p of %g";
    s.Footer = "page %n";
    s.PrinterName = "Office-Laser";
    s.PrinterCopies = 3;
    s.PrinterDuplex = 2;
    // A negative number, so that the sign has to survive the trip through text as well.
    s.PrinterQuality = -4;
    s.PrinterPaperBin = 7;
    s.SubLevel = 4;
    s.FShow = {false, true, false, false, true};
    s.TShow = {false, true, false, true};
    s.Filter = {false, true, true, true};
    s.FilterName = "*.txt,*.doc";
    s.FilterSizeMin = false;
    s.FilterSize = 2048;
    s.FilterDateMin = {2001, 2, 3};
    // 29 February exists because 2024 is a leap year; a date check that ignores leap years would
    // lose this value.
    s.FilterDateMax = {2024, 2, 29};
    // Attr holds small numbers rather than flags. The 2 shows up any code that reduces them to
    // true and false.
    s.Attr = {1, 0, 2, 1, 0};
    s.OrderBy = 4;
    s.OrderAZ = false;
    s.Format = settings::kTreeStyle;
    s.Path = directory;
    s.OutputTo = settings::kToScreen;
    return s;
}

using testsupport::CLocale;

// A storage with its own settings, run state and store in a temporary folder.
struct StorageFixture : ::testing::Test {
    // The tree must stay ahead of the store: members are built in the order of declaration, and
    // the store takes its path from the tree.
    testsupport::TempTree tree;
    settings::Settings settings;
    settings::RunState run;
    settings::SettingsStore store{tree.Path("config/kartolin/Kartolin 3.0.ini")};
    settings::StorageCallbacks callbacks;
    platform::LocaleFormats locale = platform::ReadLocaleFormats();  // C.UTF-8 from the test main

    // Each call builds a new storage from the current members, so settings and callbacks assigned
    // before the call are the ones it uses.
    settings::SettingsStorage Storage() { return settings::SettingsStorage(settings, run, store, callbacks, locale); }

    // File mode is switched off again before returning, so that the next plain Storage() call
    // works on the store. FilterFilePath keeps the given path.
    kartolin::Status SaveFilterFile(const std::string& path) {
        run.FilterFilePath = path;
        run.FilterFileMode = true;
        const kartolin::Status status = Storage().SaveAllSettings();
        run.FilterFileMode = false;
        return status;
    }
    kartolin::Status LoadFilterFile(const std::string& path) {
        run.FilterFilePath = path;
        run.FilterFileMode = true;
        // The result is kept in a variable because the mode has to be reset before the caller gets
        // to see a failure.
        const kartolin::Status status = Storage().LoadAllSettings();
        run.FilterFileMode = false;
        return status;
    }
};

}  // namespace settingstest
