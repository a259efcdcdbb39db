// A run context for tests that drive the writers: default settings with the start folder
// /data/Listing, English texts, the C locale's separators, the date format dd/mm/yyyy and
// a fixed clock; and the file records the tests feed the writers. Fixtures that add an
// output derive from RunFixture.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "platform/Locale.h"
#include "listing/Records.h"
#include "listing/RunContext.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestLocale.h"
#include "lang/MessageTable.h"

using namespace kartolin;

namespace testsupport {

using lang::Msg;

// Messages and the texts a test gives them; the others stay empty.
using MessageTexts = std::span<const std::pair<lang::Msg, const char*>>;

// The clock of every fixture run: 5 March 2024, 14:07:30 UTC.
inline int64_t FixedNow() { return UtcSeconds(2024, 3, 5, 14, 7, 30); }

// The English texts of the column titles, the totals and the size units, which every
// writer prints; a fixture adds the others its writer needs.
inline constexpr std::pair<lang::Msg, const char*> kWriterTexts[] = {
    {Msg::ColumnName, "Name"},
    {Msg::ColumnShortName, "MS-DOS name"},
    {Msg::ColumnDateTime, "Date/Time"},
    {Msg::FileSingular, "file"},
    {Msg::FilesPlural, "files"},
    {Msg::TotalsIn, "in"},
    {Msg::DirectorySingular, "directory"},
    {Msg::DirectoriesPlural, "directories"},
    {Msg::FreeOf, "free of"},
    {Msg::NoVolumeLabel, "(no label)"},
    {Msg::DirHeadingDirectory, "Directory"},
    {Msg::DirHeadingFiles, "Files"},
    {Msg::DirHeadingSize, "Size"},
    {Msg::DirHeadingTotalFiles, "T.Files"},
    {Msg::DirHeadingTotalSize, "T.Size"},
    {Msg::HeadingAttributes, "Attr."},
    {Msg::DirectoryPathHeading, "Directory"},
    {Msg::DirectorySizeMarker, "<DIR>"},
    {Msg::UnitBytes, "b"},
    {Msg::UnitKilobytes, "kb"},
    {Msg::UnitMegabytes, "Mb"},
    {Msg::UnitGigabytes, "Gb"},
    {Msg::UnitTerabytes, "Tb"},
    {Msg::HeadingSize, "Size"},
    {Msg::HeadingFolder, "Folder"},
};

// A file record as the listing builds it, its short name the same as its name.
inline listing::FileRecord File(std::string name, std::string sizeText, std::string dateText = "02/01/2023 09:15",
                                std::string attrText = " a   ", int32_t level = 0) {
    listing::FileRecord r;
    r.ShortName = name;
    r.Name = std::move(name);
    r.SizeText = std::move(sizeText);
    r.DateText = std::move(dateText);
    r.AttrText = std::move(attrText);
    r.Level = level;
    return r;
}

struct RunFixture {
    settings::Settings settings;
    settings::RunState run;
    lang::MessageTable messages;
    platform::LocaleFormats locale = CLocale();
    listing::RunContext ctx{settings, run, messages, locale};

    // kWriterTexts and then `texts`.
    RunFixture(int32_t outputKind, MessageTexts texts) {
        for (const auto& [n, text] : kWriterTexts) messages.at(n) = text;
        for (const auto& [n, text] : texts) messages.at(n) = text;
        settings.Path = "/data/Listing";
        run.OutputKind = static_cast<settings::OutputKind>(outputKind);
        run.DateFormatString = "dd/mm/yyyy";
        ctx.now = FixedNow;
    }
    // ctx refers to the members.
    RunFixture(const RunFixture&) = delete;
    RunFixture& operator=(const RunFixture&) = delete;
};

}  // namespace testsupport
