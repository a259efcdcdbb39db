// Hand-built listings: the calls the driver makes for each listing style, with records
// whose names hold mark-up characters, quotes, non-ASCII letters, a control character
// and an invalid UTF-8 byte. The HTML and XML writer tests play them on their writers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "listing/Writer.h"
#include "tests/output/MarkupFixture.h"

using namespace kartolin;

namespace markuptest {

inline const std::string kRoot = "/data/Listing";
inline const std::string kSub = "/data/Listing/Sub & Co";
inline const std::string kQuoted = "/data/Listing/It's <b>x</b>";

inline std::vector<listing::FileRecord> RootEntries() {
    return {Dir("Sub & Co"), Dir("It's <b>x</b>"), File("a&b.txt", "1,234 b "), File("Zürich \"Q\".txt", "12 kb"),
            File("bad\xFFname\nnext", "0 b ", "31/12/2023 23:59", " ar h")};
}

// Fills the totals the closing lines show.
inline void SetTotals(Fixture& f, int64_t files, int64_t dirs, int64_t bytes) {
    f.ctx.totals.TotalFiles = files;
    f.ctx.totals.TotalDirs = dirs;
    f.ctx.totals.TotalBytes = bytes;
}

// The scripts play the operations only; the tests look at what was written and at status().

// Styles 0, 1 and 4: one PrintDirectory per directory (style 0 only the root).
inline void PlayDirectories(Fixture& f, listing::Writer& w, bool subdirectories) {
    const auto root = RootEntries();
    // Listing order differs from enumeration order: the order array is honoured.
    const std::vector<int32_t> order{0, 1, 3, 2, 4};
    (void)w.BeginDocument();
    (void)w.PrintDirectory(kRoot, root, order, "5 files, 1,246 b ");
    if (subdirectories) {
        const std::vector<listing::FileRecord> sub{File("inner.txt", "7 b "), Dir("Deeper")};
        (void)w.PrintDirectory(kSub, sub, InOrder(sub.size()), "2 files, 7 b ");
        // An empty directory, as printed with EmptyDirs on.
        (void)w.PrintDirectory(kQuoted, {}, {}, "0 files, 0 b ");
    }
    SetTotals(f, subdirectories ? 7 : 5, subdirectories ? 3 : 1, 1253);
}

// Style 2: the root's heading, then the tree list in pre-order.
inline void PlayTree(Fixture& f, listing::Writer& w) {
    const std::vector<listing::FileRecord> tree{
        Dir("Sub & Co", 0),
        File("inner.txt", "7 b ", "02/01/2023 09:15", " a   ", 1),
        Dir("Deeper", 1),
        File("deep <1>.txt", "3 b ", "02/01/2023 09:15", " a   ", 2),
        Dir("It's <b>x</b>", 0),
        File("a&b.txt", "1,234 b "),
        File("Zürich \"Q\".txt", "12 kb"),
    };
    (void)w.BeginDocument();
    (void)w.PrintDirectoryHeader(kRoot);
    for (const auto& r : tree) (void)w.PrintFileLine(kRoot, r);
    SetTotals(f, 4, 4, 1256);
}

inline listing::DirRecord DirLine(std::string name, std::string fullPath, int32_t level, int64_t files, int64_t bytes,
                                  int64_t subtreeFiles, int64_t subtreeBytes) {
    return {std::move(name), std::move(fullPath), level, files, bytes, subtreeFiles, subtreeBytes};
}

// Style 3: the root, a subdirectory with one nested in it, and a sibling of the first.
inline void PlayDirectoryView(Fixture& f, listing::Writer& w) {
    const std::vector<listing::DirRecord> dirs{
        DirLine(kRoot, kRoot, 0, 3, 1246, 5, 123'456'789),
        DirLine("Sub & Co", kSub, 1, 1, 7, 2, 10),
        DirLine("Deeper", kSub + "/Deeper", 2, 1, 3, 1, 3),
        DirLine("It's <b>x</b>", kQuoted, 1, 0, 0, 0, 0),
    };
    (void)w.BeginDocument();
    for (const listing::DirRecord& dir : dirs) (void)w.PrintDirectoryLine(dir);
    SetTotals(f, 5, 4, 123'456'789);
}

// Style 6: a list read from a text file.
inline void PlayFindList(Fixture& /*f*/, listing::Writer& w) {
    const std::string title = "/data/list & more.txt";
    const std::vector<listing::FindRecord> rows{
        {"a&b.txt", "/data/Listing", "1,234 b ", "02/01/2023 09:15"},
        {"<b>x</b>", "/data/It's", "<DIR>   ", "01/01/2023 08:00"},
        {"Zürich\tTab", "/data/bad\xFF", "12 kb", "31/12/2023 23:59"},
    };
    (void)w.BeginDocument();
    (void)w.PrintFindList(title, rows);
}

struct Script {
    const char* name;  // golden file stem
    int32_t format;
    std::function<void(Fixture&, listing::Writer&)> play;
};

inline const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts{
        {"style0", settings::kNoSubdirectories, [](Fixture& f, listing::Writer& w) { PlayDirectories(f, w, false); }},
        {"style1", settings::kIncludeSubdirectories,
         [](Fixture& f, listing::Writer& w) { PlayDirectories(f, w, true); }},
        {"style2", settings::kTreeStyle, PlayTree},
        {"style3", settings::kDirectoryView, PlayDirectoryView},
        {"style4", settings::kFullPathList, [](Fixture& f, listing::Writer& w) { PlayDirectories(f, w, true); }},
        {"style6", settings::kListFile, PlayFindList},
    };
    return scripts;
}

}  // namespace markuptest
