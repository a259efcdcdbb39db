// Shared pieces of the HTML and XML writer tests: a run context with English texts, the
// C locale's separators, a fixed clock, a fixed header without date or time, a fixed
// volume for the free-space line, a StringSink as output, and golden-file comparison.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "output/OutputSink.h"
#include "platform/Disk.h"
#include "scan/RunContext.h"
#include "tests/support/TempTree.h"

namespace markuptest {

inline const std::vector<std::pair<int, const char*>> kTexts{
    {24, "No subdirectories"}, {25, "Include subdirectories"}, {26, "Tree-style"},
    {27, "Directory view"},    {28, "Full-path list"},         {32, "Name"},
    {33, "MS-DOS name"},       {35, "Date/Time"},              {47, "kb"},
    {113, "file"},             {114, "files"},                 {115, "in"},
    {116, "directory"},        {117, "directories"},           {118, "free of"},
    {119, "(no label)"},       {120, "Directory"},             {121, "Files"},
    {122, "Size"},             {123, "T.Files"},               {124, "T.Size"},
    {125, "Attr."},            {126, "Directory"},             {127, "<DIR>"},
    {128, "b"},                {129, "kb"},                    {130, "Mb"},
    {131, "Gb"},               {132, "Tb"},                    {134, "Size"},
    {135, "List from a Find window"}, {137, "Folder"},         {144, "List from a text file"},
};

// The volume every writer test reports: 1,907 Mb free of 9,536 Mb.
inline std::optional<platform::DiskSpace> FixedDisk(const std::string& /*path*/) {
    return platform::DiskSpace{2'000'000'000, 10'000'000'000};
}

struct Fixture {
    mdlVars::Settings settings;
    mdlVars::RunState run;
    mdlVars::MessageTable messages;
    platform::LocaleFormats locale{",", ".", "/", ":", "mm/dd/yy"};
    mdlPrint::StringSink sink;
    mdlScan::RunContext ctx{settings, run, messages, locale};

    explicit Fixture(int32_t outputKind, int32_t format) {
        for (const auto& [n, text] : kTexts) messages.at(n) = text;
        settings.Path = "/data/Listing";
        settings.Format = format;
        // The title holds no date or time, so that golden files do not depend on the clock.
        settings.Header = "Kartolin - %p (%g) %n";
        settings.FShow = {true, true, true, true, true};
        run.OutputKind = outputKind;
        run.DateFormatString = "dd/mm/yyyy";
        ctx.sink = &sink;
        ctx.now = [] { return testsupport::UtcSeconds(2024, 3, 5, 14, 7, 30); };
    }
    const std::string& text() const { return sink.text(); }
};

inline mdlScan::FileRecord File(std::string name, std::string sizeText, std::string dateText = "02/01/2023 09:15",
                                std::string attrText = " a   ", int32_t level = 0) {
    mdlScan::FileRecord r;
    r.ShortName = name;
    r.Name = std::move(name);
    r.SizeText = std::move(sizeText);
    r.DateText = std::move(dateText);
    r.AttrText = std::move(attrText);
    r.Level = level;
    return r;
}

inline mdlScan::FileRecord Dir(std::string name, int32_t level = 0) {
    return File(std::move(name), "<DIR>   ", "01/01/2023 08:00", "d    ", level);
}

// The order array of n entries listed as they stand.
inline std::vector<int32_t> InOrder(std::size_t n) {
    std::vector<int32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<int32_t>(i);
    return order;
}

inline std::string GoldenPath(const std::string& name) {
    return std::string(KARTOLIN_SOURCE_DIR) + "/tests/html/golden/" + name;
}

// Compares with the golden file byte for byte. With KARTOLIN_UPDATE_GOLDEN=1 in the
// environment the file is written instead (review the difference before keeping it).
void ExpectGolden(const std::string& name, const std::string& actual);

}  // namespace markuptest
