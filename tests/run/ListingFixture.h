// Whole listing runs in this process, as the program makes them: the settings, the
// English texts from resources/english.ini without access-key markers, the C library's
// locale, the listing driver, the dispatcher and the text writer writing into memory.
// Only the clock (for %d and %t) and the free-space query are fixed, so that the output
// does not depend on the machine.
//
// The fixture tree is made under /tmp, so that its root always has the same length
// ("/tmp/kartolin-tree-" and six random characters): the root appears inside padded and
// shortened columns (the directory view's first line, the folders of a list file), and
// only a root of fixed length lets its placeholder keep those columns exact.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "listing/OutputSink.h"
#include "platform/Disk.h"
#include "platform/Locale.h"
#include "run/Driver.h"
#include "listing/RunContext.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "tests/support/TempTree.h"
#include "lang/MessageTable.h"

using namespace kartolin;

namespace listingtest {

// What the tree's root is written as in golden files; as long as every real root.
inline constexpr const char* kRootPlaceholder = "/tmp/kartolin-tree-XXXXXX";

// The clock of every run: 5 March 2024, 14:07:30 UTC.
int64_t FixedNow();

// The volume every run reports: 1,907 Mb free of 9,536 Mb.
std::optional<platform::DiskSpace> FixedDisk(const std::string& path);

// The English texts as listings print them.
const lang::MessageTable& ListingMessages();

// The fixture: three levels below the root, one empty directory, names with non-ASCII
// letters, blanks, ";", a double quote and a line break, one read-only and one hidden
// file, and a list file (outside the tree) with blank lines and missing paths.
//
//   README                      900 b   2023-01-10 08:00  read-only
//   report.doc                12345 b   2022-11-05 17:45
//   say "hi"; bye.csv          1024 b   2023-02-14 09:30
//   line<LF>break.txt             7 b   2021-07-04 23:59
//   Ärger über Öl.txt          1024 b   2023-03-01 12:00
//   Docs/                               2023-04-01 10:00
//     guide.txt                1024 b   2022-06-30 06:15
//     notes.md                  300 b   2023-05-20 20:20
//     .hidden                     0 b   2020-05-05 05:05
//     Été/                              2023-04-03 11:11
//       été.txt                9999 b   2023-04-03 11:10
//       Bottom/                         2023-04-04 04:04
//         bottom.txt              5 b   2023-04-04 04:00
//   Empty/                              2023-04-02 02:02
class ListingTree {
public:
    ListingTree();

    const std::string& root() const { return tree_->root(); }
    std::string Path(const std::string& relative) const { return tree_->Path(relative); }
    const std::string& listFile() const { return listFile_; }

    // The text with every occurrence of the root written as kRootPlaceholder.
    std::string Normalised(const std::string& text) const;

private:
    std::unique_ptr<testsupport::TempTree> tree_;
    testsupport::TempTree listDir_;
    std::string listFile_;
};

// One run's state, built as the program builds it.
struct ListingRun {
    settings::Settings settings;
    settings::RunState run;
    platform::LocaleFormats locale = platform::ReadLocaleFormats();
    listing::StringSink sink;
    listing::RunContext ctx{settings, run, ListingMessages(), locale};

    // Default settings with the tree's root (or its list file for style 6, set by
    // `configure` through Format) as the start, the output kind, the fixed clock.
    ListingRun(const ListingTree& tree, int32_t outputKind, const std::function<void(settings::Settings&)>& configure);

    // RunListing through the dispatcher and a text writer with the fixed volume.
    run::RunResult Run();
};

}  // namespace listingtest
