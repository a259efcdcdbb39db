// The walk with worker threads writes what the one-thread walk writes, byte for byte: every
// style, every file output (through the writers' formatters where they have them), every
// sort order, with and without a depth limit, on a generated tree of a few thousand
// directories of very uneven size. The PDF file goes through the program itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "output/html/HtmlWriter.h"
#include "output/json/JsonWriter.h"
#include "output/text/TextWriter.h"
#include "output/xml/XmlWriter.h"
#include "run/Dispatcher.h"
#include "run/Driver.h"
#include "tests/run/ListingFixture.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using testsupport::TempTree;
using testsupport::UtcSeconds;

// A small deterministic generator, so that every run makes the same tree.
class Random {
public:
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ >> 16);
    }
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// About 2,500 directories: most with a few files, some empty, some with a hundred; names
// that differ only in case, share stems, carry no, short or long extensions; sizes and times
// that tie often, so that stable sorting matters; a symlinked file and directory.
struct GeneratedTree {
    TempTree tree;
    std::size_t directories = 0;

    GeneratedTree() {
        static const char* const kStems[] = {"report", "Report", "data",  "ÄPFEL",  "äpfel", "notes",    "x",
                                             "build",  "Zeta",   "alpha", "résumé", "a b",   "mix-tape", "INDEX"};
        static const char* const kExts[] = {"", ".txt", ".TXT", ".c", ".tar.gz", ".jpeg", ".verylongext", "."};
        Random random;
        std::vector<std::pair<std::string, int>> pending{{"", 0}};
        while (!pending.empty() && directories < 2500) {
            const auto [dir, depth] = pending.back();
            pending.pop_back();
            ++directories;
            const std::string prefix = dir.empty() ? "" : dir + "/";
            const uint32_t shape = random.Below(40);
            const uint32_t files = shape == 0 ? 0 : shape == 1 ? 60 + random.Below(100) : random.Below(4);
            for (uint32_t i = 0; i < files; ++i) {
                const std::string name =
                    std::string(kStems[random.Below(14)]) + std::to_string(random.Below(5)) + kExts[random.Below(8)];
                const uint64_t size = random.Below(4) == 0 ? 1024 : random.Below(3000000);
                const int64_t mtime = UtcSeconds(2015 + static_cast<int>(random.Below(8)), 1 + random.Below(12),
                                                 1 + random.Below(28), random.Below(24), random.Below(3) * 20);
                tree.File(prefix + name, size, mtime);
            }
            const uint32_t subdirectories = depth >= 8   ? 0
                                            : depth < 2  ? 4 + random.Below(4)
                                            : shape == 2 ? 25
                                                         : random.Below(5);
            for (uint32_t i = 0; i < subdirectories; ++i) {
                const std::string name = prefix + kStems[random.Below(14)] + "_" + std::to_string(i);
                tree.Dir(name, UtcSeconds(2020, 1 + static_cast<int>(random.Below(12)), 2));
                pending.emplace_back(name, depth + 1);
            }
        }
        tree.File("target.txt", uint64_t{5}, UtcSeconds(2021, 1, 1));
        symlink("target.txt", tree.Path("link to file").c_str());
        symlink("report_0", tree.Path("link to dir").c_str());
    }
};

struct Kind {
    char letter;
    settings::OutputKind outputKind;
};
constexpr Kind kKinds[] = {{'t', settings::kOutputText}, {'a', settings::kOutputTabDelimited},
                           {'c', settings::kOutputCsv},  {'h', settings::kOutputHtml},
                           {'x', settings::kOutputXml},  {'j', settings::kOutputJson}};

std::unique_ptr<listing::Writer> WriterFor(listing::RunContext& ctx) {
    switch (ctx.run.OutputKind) {
        case settings::kOutputHtml: return std::make_unique<output::HtmlWriter>(ctx, listingtest::FixedDisk);
        case settings::kOutputXml: return std::make_unique<output::XmlWriter>(ctx);
        case settings::kOutputJson: return std::make_unique<output::JsonWriter>(ctx, listingtest::FixedDisk);
        default: return std::make_unique<output::TextWriter>(ctx, listingtest::FixedDisk);
    }
}

struct Order {
    int16_t orderBy;
    bool ascending;
};

std::string Listing(const std::string& root, settings::OutputKind outputKind, int32_t style, Order order,
                    int32_t subLevel, int32_t threads, std::size_t runEntries = SIZE_MAX) {
    settings::Settings settings;
    settings::RunState run;
    const platform::LocaleFormats locale = platform::ReadLocaleFormats();
    listing::StringSink sink;
    listing::RunContext ctx{settings, run, listingtest::ListingMessages(), locale};
    EXPECT_TRUE(run::SetPath(settings, root));
    settings.Format = static_cast<settings::ListingFormat>(style);
    settings.OrderBy = order.orderBy;
    settings.OrderAZ = order.ascending;
    settings.SubLevel = subLevel;
    settings.FShow = {true, true, true, true, true};
    settings.Threads = threads;
    run.OutputKind = outputKind;
    ctx.sink = &sink;
    ctx.now = listingtest::FixedNow;
    ctx.runEntries = runEntries;
    run::Dispatcher out(ctx, WriterFor(ctx));
    const run::RunResult result = run::RunListing(ctx, out);
    EXPECT_EQ(result.outcome, run::RunOutcome::Completed);
    return sink.text();
}

TEST(ParallelWalk, EveryFileOutputIsTheOneThreadOutput) {
    const GeneratedTree generated;
    ASSERT_GE(generated.directories, 2000u);
    const Order orders[] = {{0, true}, {1, true}, {1, false}, {2, true}, {3, true}, {4, false}, {5, true}};
    for (const Kind& kind : kKinds) {
        for (int32_t style = 0; style <= 4; ++style) {
            for (const Order& order : orders) {
                for (int32_t subLevel : {0, 2}) {
                    const std::string one = Listing(generated.tree.root(), kind.outputKind, style, order, subLevel, 1);
                    const std::string many = Listing(generated.tree.root(), kind.outputKind, style, order, subLevel, 8);
                    ASSERT_GT(one.size(), 200u);
                    // EXPECT_TRUE, not EXPECT_EQ: a difference would print megabytes.
                    EXPECT_TRUE(one == many)
                        << "-t " << kind.letter << ", style " << style << ", OrderBy " << order.orderBy
                        << (order.ascending ? " A-Z" : " Z-A") << ", SubLevel " << subLevel
                        << ": first difference at byte "
                        << std::mismatch(one.begin(), one.end(), many.begin(), many.end()).first - one.begin();
                }
            }
        }
    }
}

// Directories read in runs through the scratch file (runs of 7 entries here, so that most
// directories of the tree are "huge", some end exactly at a run's end, and the tree style
// walks subdirectories between spilled lines): the same bytes as the whole directory
// sorted in memory, with workers and without. (JSON and the XML tree have no formatter:
// their directories are held whole.)
TEST(ParallelWalk, DirectoriesReadInRunsGiveTheWholeDirectorysOutput) {
    const GeneratedTree generated;
    const Order orders[] = {{0, true}, {1, true}, {1, false}, {4, false}};
    for (const Kind& kind : kKinds) {
        if (kind.letter == 'a' || kind.letter == 'j') continue;  // as CSV; no formatter
        for (const int32_t style : {0, 1, 2, 4}) {
            for (const Order& order : orders) {
                for (const int32_t threads : {1, 8}) {
                    if (threads == 1 && kind.letter != 't') continue;
                    const int32_t subLevel = style == 2 && order.orderBy == 1 ? 3 : 0;
                    const std::string whole =
                        Listing(generated.tree.root(), kind.outputKind, style, order, subLevel, threads);
                    const std::string runs =
                        Listing(generated.tree.root(), kind.outputKind, style, order, subLevel, threads, 7);
                    ASSERT_GT(whole.size(), 200u);
                    EXPECT_TRUE(whole == runs)
                        << "-t " << kind.letter << ", style " << style << ", OrderBy " << order.orderBy
                        << (order.ascending ? " A-Z" : " Z-A") << ", -j " << threads << ": first difference at byte "
                        << std::mismatch(whole.begin(), whole.end(), runs.begin(), runs.end()).first - whole.begin();
                }
            }
        }
    }
}

// The printed layout as a PDF file: the printer writer gets the same calls whatever the
// threads, so the pages carry the same text, but for the free space of the volume in the
// closing lines. (The files differ in bytes even between two one-thread runs: the fonts'
// order and the time they were made.)
TEST(ParallelWalk, ThePdfFileHasTheOneThreadPages) {
    if (std::system("command -v pdftotext > /dev/null") != 0) GTEST_SKIP() << "needs pdftotext (poppler-utils)";
    const GeneratedTree generated;
    TempTree out;
    const std::string filter = out.Path("style.ktf");
    for (int32_t style = 0; style <= 4; ++style) {
        out.File("style.ktf", "[Kartolin 3.5]\r\nFormat=" + std::to_string(style) + "\r\nHeader=%p\r\n",
                 UtcSeconds(2024, 1, 1));
        std::string pages[2];
        for (int i = 0; i < 2; ++i) {
            const std::string pdf = out.Path("list" + std::to_string(i) + ".pdf");
            const auto result = testsupport::RunProgram(std::string("-j ") + (i == 0 ? "1" : "8") + " -f '" + filter +
                                                        "' -t d -o '" + pdf + "' -g '" + generated.tree.root() + "'");
            ASSERT_EQ(result.status, 0) << result.err;
            ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
            pages[i] = testsupport::ReadFile(pdf + ".txt");
            // The free space of the volume, in the closing lines, is the machine's.
            const std::size_t free = pages[i].rfind(" free of ");
            if (free != std::string::npos) pages[i].erase(pages[i].rfind('\n', free) + 1);
        }
        ASSERT_GT(pages[0].size(), 1000u);
        const auto [a, b] = std::mismatch(pages[0].begin(), pages[0].end(), pages[1].begin(), pages[1].end());
        EXPECT_TRUE(pages[0] == pages[1])
            << "style " << style << ", from byte " << (a - pages[0].begin()) << ":\n"
            << std::string(a, a + std::min<std::ptrdiff_t>(300, pages[0].end() - a)) << "\n----\n"
            << std::string(b, b + std::min<std::ptrdiff_t>(300, pages[1].end() - b));
    }
}

}  // namespace
