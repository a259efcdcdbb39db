// Listings of real Windows directories: the MS-DOS names the file system gives (in the
// MS-DOS name column and in the order by MS-DOS name), the attribute bits archive,
// read-only, hidden and system as set through the system, and names in display case.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "listing/OutputSink.h"
#include "output/text/TextWriter.h"
#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "run/Dispatcher.h"
#include "run/Driver.h"
#include "tests/scan/ScanHarness.h"
#include "tests/support/TempTree.h"
#include "tests/windows/WindowsFixture.h"

using namespace kartolin;

namespace {

using scantest::Harness;

const int64_t kTime = testsupport::UtcSeconds(2023, 4, 1, 10, 0);

std::vector<std::string> ShortNames(const scantest::Call& call) {
    std::vector<std::string> names;
    for (const auto& record : call.records) names.push_back(record.ShortName);
    return names;
}

const scantest::Call& OnlyDirectory(const Harness& h) {
    const auto directories = h.Ops("directory");
    EXPECT_EQ(directories.size(), 1u);
    return *directories.at(0);
}

class WindowsListing : public ::testing::Test {
protected:
    void Run(Harness& h) {
        h.settings.Path = tree.root();
        h.settings.Format = settings::kNoSubdirectories;
        ASSERT_EQ(run::RunListing(h.ctx, *h.dispatcher).outcome, run::RunOutcome::Completed);
    }
    testsupport::TempTree tree;
};

TEST_F(WindowsListing, MsDosNamesAreTheFileSystemsInLowerCase) {
    // Long names whose MS-DOS names the file system makes up, and one that is its own.
    tree.File("A very long name.text", 1, kTime);
    tree.File("Zebra Crossing Photo.jpeg", 2, kTime);
    tree.File("SHORT.TXT", 3, kTime);
    const std::string longShort = wintest::ShortNameOf(tree.Path("A very long name.text"));
    const std::string zebraShort = wintest::ShortNameOf(tree.Path("Zebra Crossing Photo.jpeg"));
    ASSERT_FALSE(longShort.empty());
    ASSERT_FALSE(zebraShort.empty());
    ASSERT_EQ(wintest::ShortNameOf(tree.Path("SHORT.TXT")), "");  // an 8.3 name has none of its own

    // The enumeration hands over the same names as FindFirstFileW.
    auto reader = platform::DirectoryReader::Open(tree.root());
    ASSERT_TRUE(reader.ok());
    std::vector<std::string> seen;
    for (platform::DirEntry entry; reader->Next(entry);) seen.push_back(entry.name + "|" + entry.shortName);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"A very long name.text|" + longShort, "SHORT.TXT|",
                                              "Zebra Crossing Photo.jpeg|" + zebraShort}));

    Harness h;
    h.settings.OrderBy = 1;  // by name
    Run(h);
    const auto& call = OnlyDirectory(h);
    EXPECT_EQ(scantest::Names(call),
              (std::vector<std::string>{"A very long name.text", "Short.txt", "Zebra Crossing Photo.jpeg"}));
    EXPECT_EQ(ShortNames(call),
              (std::vector<std::string>{platform::ToLower(longShort), "short.txt", platform::ToLower(zebraShort)}));
}

TEST_F(WindowsListing, TheOrderByMsDosNameFollowsTheShortNamesNotTheLongOnes) {
    // A long name that begins with a letter outside the MS-DOS character set gets an
    // MS-DOS name beginning with "_" (Wine: "_BER~FAV.TXT"), which sorts before every
    // letter, while the long name sorts after "Apple" and in byte order after "Zebra" too.
    tree.File(
        "\xC3\x9C"
        "ber long name.txt",
        1, kTime);  // Über
    tree.File("Apple.txt", 2, kTime);
    tree.File("Zebra.txt", 3, kTime);
    std::vector<std::string> shortNames;
    for (const char* name : {"\xC3\x9C"
                             "ber long name.txt",
                             "Apple.txt", "Zebra.txt"}) {
        const std::string shortName = wintest::ShortNameOf(tree.Path(name));
        shortNames.push_back(platform::ToLower(shortName.empty() ? name : shortName));
    }
    const auto collated = [](const std::string& a, const std::string& b) {
        return platform::CollationKey(a) < platform::CollationKey(b);
    };
    std::vector<std::string> expected = shortNames;
    std::sort(expected.begin(), expected.end(), collated);
    ASSERT_EQ(expected.front(), shortNames.front()) << "the fixture needs an MS-DOS name that sorts first";

    Harness byName;
    byName.settings.OrderBy = 1;
    Run(byName);
    EXPECT_EQ(scantest::Names(OnlyDirectory(byName)).front(), "Apple.txt");

    Harness byShort;
    byShort.settings.OrderBy = 2;  // by MS-DOS name
    Run(byShort);
    EXPECT_EQ(ShortNames(OnlyDirectory(byShort)), expected);
    EXPECT_EQ(scantest::Names(OnlyDirectory(byShort)).front(),
              "\xC3\x9C"
              "ber long name.txt");

    Harness descending;
    descending.settings.OrderBy = 2;
    descending.settings.OrderAZ = false;
    Run(descending);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(ShortNames(OnlyDirectory(descending)), expected);
}

TEST_F(WindowsListing, AttributeFiltersTestTheRealBits) {
    // Every file has its archive bit (Wine sets it on every file and cannot clear it); the
    // folder has none. Read-only, hidden and system are set through the system.
    tree.File("Archived.txt", 1, kTime);
    tree.File("Locked.txt", 1, kTime);
    tree.File("Secret.txt", 1, kTime);
    tree.File("Boot.sys", 1, kTime);
    tree.Dir("Folder", kTime);
    wintest::SetAttributes(tree.Path("Archived.txt"), FILE_ATTRIBUTE_ARCHIVE);
    wintest::SetAttributes(tree.Path("Locked.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    wintest::SetAttributes(tree.Path("Secret.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    wintest::SetAttributes(tree.Path("Boot.sys"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM |
                                                      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    wintest::SetAttributes(tree.Path("Folder"), FILE_ATTRIBUTE_DIRECTORY);

    // The attribute column of each entry: d a r s h.
    {
        Harness h;
        h.settings.OrderBy = 1;
        Run(h);
        std::vector<std::string> lines;
        for (const auto& record : OnlyDirectory(h).records) lines.push_back(record.Name + "=" + record.AttrText);
        EXPECT_EQ(lines, (std::vector<std::string>{"Folder=d    ", "Archived.txt= a   ", "Boot.sys= arsh",
                                                   "Locked.txt= ar  ", "Secret.txt= a  h"}));
    }

    // Attr: archive, read-only, hidden, system, directory; 0 clear, 1 set, 2 either.
    const struct {
        std::array<int16_t, 5> attr;
        std::vector<std::string> listed;
    } cases[] = {
        {{2, 2, 0, 0, 2}, {"Folder", "Archived.txt", "Locked.txt"}},  // the defaults
        {{2, 2, 2, 2, 2}, {"Folder", "Archived.txt", "Boot.sys", "Locked.txt", "Secret.txt"}},
        {{0, 2, 2, 2, 2}, {"Folder"}},
        {{1, 2, 2, 2, 2}, {"Archived.txt", "Boot.sys", "Locked.txt", "Secret.txt"}},
        {{2, 1, 2, 2, 2}, {"Boot.sys", "Locked.txt"}},
        {{2, 0, 2, 2, 0}, {"Archived.txt", "Secret.txt"}},
        {{2, 2, 1, 2, 2}, {"Boot.sys", "Secret.txt"}},
        {{2, 2, 2, 1, 2}, {"Boot.sys"}},
        {{2, 2, 2, 2, 1}, {"Folder"}},
        {{1, 0, 1, 0, 0}, {"Secret.txt"}},
    };
    for (const auto& c : cases) {
        Harness h;
        h.settings.OrderBy = 1;
        h.settings.Filter = {false, false, false, true};
        h.settings.Attr = c.attr;
        Run(h);
        const auto directories = h.Ops("directory");
        const std::vector<std::string> listed =
            directories.empty() ? std::vector<std::string>{} : scantest::Names(*directories.front());
        EXPECT_EQ(listed, c.listed) << c.attr[0] << c.attr[1] << c.attr[2] << c.attr[3] << c.attr[4];
    }
}

TEST_F(WindowsListing, ATreeDeeperThanMaxPathIsListedToTheBottom) {
    // Twelve levels of long names: the deepest file's path is far beyond 260 characters.
    std::string path = tree.root();
    for (int level = 0; level < 12; ++level) path += "\\Level " + std::to_string(level) + " with a longer folder name";
    ASSERT_GT(path.size(), 300u);
    const kartolin::Status made = platform::MakeDirectories(path);
    ASSERT_TRUE(made) << made.error().message;
    {
        auto file = platform::OutputFile::Create(path + "\\Bottom.txt");
        ASSERT_TRUE(file.ok()) << file.error().message;
        ASSERT_TRUE(file->Write("12345"));
        ASSERT_TRUE(file->Close());
    }
    Harness h;
    h.settings.Path = tree.root();
    h.settings.Format = settings::kIncludeSubdirectories;
    ASSERT_EQ(run::RunListing(h.ctx, *h.dispatcher).outcome, run::RunOutcome::Completed);
    const auto directories = h.Ops("directory");
    ASSERT_FALSE(directories.empty());
    const scantest::Call& deepest = *directories.back();
    EXPECT_EQ(deepest.path, path);
    EXPECT_EQ(scantest::Names(deepest), std::vector<std::string>{"Bottom.txt"});
    EXPECT_EQ(deepest.records.at(0).SizeText, "5 by");  // "bytes", cut to its two characters
}

// A directory read in runs through the system's scratch file: the listing is the one of
// the whole directory sorted at once (block and tree style, with workers and without).
TEST_F(WindowsListing, ADirectoryReadInRunsIsListedAsAWhole) {
    for (int i = 0; i < 40; ++i)
        tree.File("File " + std::to_string((i * 17) % 40) + ".txt", uint64_t{i % 3 * 1000u}, kTime);
    for (const char* name : {"Sub b", "sub A", "Zeta"}) tree.Dir(name, kTime);
    tree.File("sub A\\inner.txt", 5u, kTime);
    const auto listing = [&](settings::ListingFormat format, int32_t threads, std::size_t runEntries) {
        Harness h;
        listing::StringSink sink;
        h.settings.Path = tree.root();
        h.settings.Format = format;
        h.settings.Threads = threads;
        h.settings.OrderBy = 3;  // by size: keys tie, so the merge must keep the order read
        h.ctx.sink = &sink;
        h.ctx.runEntries = runEntries;
        const auto noDisk = [](const std::string&) { return std::optional<platform::DiskSpace>(); };
        run::Dispatcher out(h.ctx, std::make_unique<output::TextWriter>(h.ctx, noDisk));
        EXPECT_EQ(run::RunListing(h.ctx, out).outcome, run::RunOutcome::Completed);
        return sink.text();
    };
    for (const settings::ListingFormat format : {settings::kIncludeSubdirectories, settings::kTreeStyle}) {
        for (const int32_t threads : {1, 4}) {
            const std::string whole = listing(format, threads, SIZE_MAX);
            ASSERT_NE(whole.find("File 39.txt"), std::string::npos);
            EXPECT_EQ(listing(format, threads, 7), whole) << "style " << format << ", -j " << threads;
        }
    }
}

}  // namespace
