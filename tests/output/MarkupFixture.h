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

#include "listing/OutputSink.h"
#include "platform/Disk.h"
#include "listing/RunContext.h"
#include "tests/support/Golden.h"
#include "tests/support/RunFixture.h"

using namespace kartolin;

namespace markuptest {

using lang::Msg;

// The texts of the markup writers beyond testsupport::kWriterTexts.
inline constexpr std::pair<lang::Msg, const char*> kTexts[] = {
    {Msg::StyleNoSubdirectories, "No subdirectories"},
    {Msg::StyleWithSubdirectories, "Include subdirectories"},
    {Msg::StyleTree, "Tree-style"},
    {Msg::StyleDirectoryView, "Directory view"},
    {Msg::StyleFullPathList, "Full-path list"},
    {Msg::FilterSizeUnit, "kb"},
    {Msg::StyleFindList, "List from a Find window"},
    {Msg::StyleTextFileList, "List from a text file"},
};

// The volume every writer test reports: 1,907 Mb free of 9,536 Mb.
inline std::optional<platform::DiskSpace> FixedDisk(const std::string& /*path*/) {
    return platform::DiskSpace{2'000'000'000, 10'000'000'000};
}

struct Fixture : testsupport::RunFixture {
    listing::StringSink sink;

    explicit Fixture(int32_t outputKind, int32_t format) : RunFixture(outputKind, kTexts) {
        settings.Format = static_cast<settings::ListingFormat>(format);
        // The title holds no date or time, so that golden files do not depend on the clock.
        settings.Header = "Kartolin - %p (%g) %n";
        settings.FShow = {true, true, true, true, true};
        ctx.sink = &sink;
    }
    const std::string& text() const { return sink.text(); }
};

using testsupport::File;

inline listing::FileRecord Dir(std::string name, int32_t level = 0) {
    return File(std::move(name), "<DIR>   ", "01/01/2023 08:00", "d    ", level);
}

// The order array of n entries listed as they stand.
inline std::vector<int32_t> InOrder(std::size_t n) {
    std::vector<int32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<int32_t>(i);
    return order;
}

inline std::string GoldenPath(const std::string& name) {
    return std::string(KARTOLIN_SOURCE_DIR) + "/tests/output/golden/" + name;
}

// Compares with the golden file byte for byte (KARTOLIN_UPDATE_GOLDEN=1 writes it instead).
inline void ExpectGolden(const std::string& name, const std::string& actual) {
    testsupport::ExpectGolden(GoldenPath(name), actual);
}

}  // namespace markuptest
