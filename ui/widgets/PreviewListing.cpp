/*
 * Builds a sample listing as a string by sending a made-up folder with one subfolder through the
 * dispatcher and text writer into a string sink. PreviewText checks the style and makes a
 * SampleRun, whose constructor overrides parts of the user's settings and joins context, sink and
 * writer. Write then opens the document, lets the method for the chosen layout feed it records
 * made from the two entry tables, and closes it. The clock and the disk figures handed over are
 * constants, so neither depends on the machine.
 */
#include "ui/widgets/PreviewListing.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "run/Dispatcher.h"
#include "listing/OutputSink.h"
#include "output/text/TextWriter.h"
#include "platform/Attributes.h"
#include "platform/Disk.h"
#include "platform/Locale.h"
#include "platform/Time.h"
#include "text/DateText.h"
#include "text/Names.h"
#include "listing/RunContext.h"
#include "text/SizeText.h"
#include "settings/RunState.h"
#include "lang/Msg.h"

namespace kartolin::ui {

using lang::Msg;

namespace {

using listing::DirRecord;
using listing::FileRecord;
using listing::FindRecord;

// kSub has to stay kRoot, a slash and kSubName: the three are written out separately and nothing
// derives one from the others.
constexpr const char* kRoot = "/home/anna/Letters";
constexpr const char* kSubName = "2024";
constexpr const char* kSub = "/home/anna/Letters/2024";
// 14 March 2024, 09:30 UTC: the time of the header fields.
constexpr int64_t kNow = 1710408600;

struct SampleEntry {
    const char* name;
    int64_t size;  // -1: a directory
    platform::LocalDateTime when;
    uint32_t attributes;
};

// Positions matter here: FindList picks its rows by index, while Order and Tree take the table as
// already sorted, subdirectory first and names ascending. Tree keeps one directory only, so a
// second one would replace the first in its output.
const std::vector<SampleEntry>& RootEntries() {
    static const std::vector<SampleEntry> entries{
        {kSubName, -1, {2024, 3, 12, 18, 5, 0}, platform::kAttrDirectory},
        {"bank.txt", 2'184, {2023, 11, 2, 10, 41, 0}, 0},
        {"invitation.odt", 48'210, {2024, 2, 28, 16, 2, 0}, 0},
        {"notes.txt", 731, {2024, 3, 1, 8, 15, 0}, platform::kAttrReadOnly},
    };
    return entries;
}

const std::vector<SampleEntry>& SubEntries() {
    static const std::vector<SampleEntry> entries{
        {"insurance.pdf", 183'502, {2024, 1, 9, 11, 20, 0}, 0},
        {"tax return.pdf", 1'264'118, {2024, 3, 12, 18, 4, 0}, 0},
    };
    return entries;
}

// Holds what a single listing needs. Write is meant for one call per object, since AddTotals adds
// to the context's totals and nothing here resets them.
class SampleRun {
public:
    SampleRun(int style, const settings::Settings& user, const lang::MessageTable& messages,
              const platform::LocaleFormats& locale)
        : settings_(user), messages_(lang::ListingTexts(messages)), locale_(locale) {
        settings_.Format = static_cast<settings::ListingFormat>(style);
        settings_.TextWidth = style == settings::kFindWindowList ? kPreviewFindListWidth : kPreviewTextWidth;
        settings_.Path = kRoot;
        settings_.SubLevel = 0;
        settings_.EmptyDirs = false;
        run_.OutputKind = settings::kOutputText;
        // An index outside the pattern table, negative ones included, leaves DateFormatString as
        // RunState made it instead of reading past the table.
        if (settings_.DateFormat >= 0 && settings_.DateFormat < static_cast<int>(settings::kDatePatterns.size())) {
            run_.DateFormatString = settings::kDatePatterns[static_cast<std::size_t>(settings_.DateFormat)];
        }
        // Settings and run state are complete at this point; sink and clock follow before the
        // writer is built on the context.
        ctx_ = std::make_unique<listing::RunContext>(listing::RunContext{settings_, run_, messages_, locale_});
        ctx_->sink = &sink_;
        ctx_->now = [] { return kNow; };
        // A volume of 250 GB with 81 GB free, whatever the machine has.
        const output::TextWriter::DiskQuery disk = [](const std::string&) {
            // Free bytes come first, then the total: 81.25 times 2^30 and 250 times 2^30.
            return std::optional<platform::DiskSpace>(platform::DiskSpace{87'241'523'200ull, 268'435'456'000ull});
        };
        out_ = std::make_unique<run::Dispatcher>(*ctx_, std::make_unique<output::TextWriter>(*ctx_, disk));
    }

    // The sample goes to memory, which cannot fail: the writer's answers are always Continue.
    std::string Write() {
        (void)out_->BeginDocument();
        switch (settings_.Format) {
            case settings::kNoSubdirectories: Block(kRoot, RootEntries()); break;
            case settings::kIncludeSubdirectories:
            case settings::kFullPathList:
                Block(kRoot, RootEntries());
                Block(kSub, SubEntries());
                break;
            case settings::kTreeStyle: Tree(); break;
            case settings::kDirectoryView: DirectoryView(); break;
            case settings::kFindWindowList: FindList(); break;
            default: return {};
        }
        (void)out_->EndDocument();
        return sink_.text();
    }

private:
    // Turns a table entry into the texts a listing prints. A size of -1 gives the translated
    // directory marker and three spaces in place of a formatted number. Files get the archive
    // attribute on top of their own, so notes.txt has read-only and archive, while the directory
    // keeps its attribute alone.
    FileRecord Record(const SampleEntry& e, int32_t level) const {
        FileRecord r;
        r.Name = e.name;
        r.ShortName = platform::ToLower(e.name);
        r.SizeText = e.size < 0 ? messages_[Msg::DirectorySizeMarker] + "   "
                                : text::FormatSize(e.size, lang::SizeUnits(messages_), locale_);
        r.DateText = text::FormatDate(run_.DateFormatString + " hh:nn", e.when, locale_);
        r.AttrText = text::AttributeText(e.attributes | (e.size < 0 ? 0u : platform::kAttrArchive));
        r.Level = level;
        return r;
    }

    // The order of a directory's entries: subdirectories first, names ascending, the whole
    // turned round for Z -> A, as the sort of a real run gives it.
    std::vector<int32_t> Order(std::size_t count) const {
        std::vector<int32_t> order;
        // These are positions, not records: four entries give 0, 1, 2, 3, or 3, 2, 1, 0 for Z to
        // A, and the records stay in table order.
        for (std::size_t i = 0; i < count; ++i) order.push_back(static_cast<int32_t>(i));
        if (!settings_.OrderAZ) std::reverse(order.begin(), order.end());
        return order;
    }

    void Block(const char* path, const std::vector<SampleEntry>& entries) {
        std::vector<FileRecord> records;
        int64_t bytes = 0;
        for (const auto& e : entries) {
            records.push_back(Record(e, 0));
            if (e.size > 0) bytes += e.size;
        }
        const std::vector<int32_t> order = Order(records.size());
        const auto count = static_cast<int64_t>(records.size());
        std::string summary = std::to_string(count) + ' ' +
                              messages_[count == 1 ? Msg::FileSingular : Msg::FilesPlural] + ", " +
                              text::FormatSize(bytes, lang::SizeUnits(messages_), locale_);
        (void)out_->PrintDirectory(path, records, order, summary);
        AddTotals(count, bytes);
    }

    // Prints line by line rather than through PrintDirectory, so it does the ordering itself: Z to
    // A turns round the files within each directory, and FilesFirst decides whether the 2024
    // branch comes after or before the root's files.
    void Tree() {
        (void)out_->PrintDirectoryHeader(kRoot);
        std::vector<FileRecord> files;
        std::optional<FileRecord> directory;
        for (const auto& e : RootEntries()) {
            if (e.size < 0) {
                directory = Record(e, 0);
            } else {
                files.push_back(Record(e, 0));
            }
        }
        if (!settings_.OrderAZ) std::reverse(files.begin(), files.end());
        const auto printSub = [&] {
            if (!directory) return;
            (void)out_->PrintFileLine(kRoot, *directory);
            std::vector<FileRecord> inner;
            for (const auto& e : SubEntries()) inner.push_back(Record(e, 1));
            if (!settings_.OrderAZ) std::reverse(inner.begin(), inner.end());
            for (const auto& r : inner) (void)out_->PrintFileLine(kSub, r);
        };
        if (!settings_.FilesFirst) printSub();
        for (const auto& r : files) (void)out_->PrintFileLine(kRoot, r);
        if (settings_.FilesFirst) printSub();
        AddTotals(static_cast<int64_t>(RootEntries().size()), Bytes(RootEntries()));
        AddTotals(static_cast<int64_t>(SubEntries().size()), Bytes(SubEntries()));
    }

    // Gives each directory its own figures and those of its subtree. The root itself has 3 files
    // and 51,125 bytes; with the 2 files and 1,447,620 bytes of 2024, its subtree comes to 5 files
    // and 1,498,745 bytes.
    void DirectoryView() {
        std::vector<DirRecord> list;
        DirRecord root;
        root.Name = kRoot;
        root.FullPath = kRoot;
        root.Level = 0;
        // The 1 taken off is the 2024 entry, a directory; another directory in the table would
        // have to be taken off too. Bytes skips directories by itself.
        root.Files = static_cast<int64_t>(RootEntries().size()) - 1;
        root.Bytes = Bytes(RootEntries());
        DirRecord sub;
        sub.Name = kSubName;
        sub.FullPath = kSub;
        sub.Level = 1;
        sub.Files = static_cast<int64_t>(SubEntries().size());
        sub.Bytes = Bytes(SubEntries());
        sub.SubtreeFiles = sub.Files;
        sub.SubtreeBytes = sub.Bytes;
        root.SubtreeFiles = root.Files + sub.Files;
        root.SubtreeBytes = root.Bytes + sub.Bytes;
        list.push_back(std::move(root));
        list.push_back(std::move(sub));
        for (const DirRecord& dir : list) (void)out_->PrintDirectoryLine(dir);
        // Own figures, not subtree figures: adding the root's subtree would count 2024 twice.
        AddTotals(list[0].Files, list[0].Bytes);
        AddTotals(list[1].Files, list[1].Bytes);
    }

    void FindList() {
        const std::string title = messages_[Msg::StyleFindList];  // stands for the search window's title
        const auto row = [&](const SampleEntry& e, const char* folder) {
            return FindRecord{e.name, folder, text::FormatSize(e.size, lang::SizeUnits(messages_), locale_),
                              text::FormatDate(run_.DateFormatString + " hh:nn", e.when, locale_)};
        };
        // These are notes.txt, bank.txt and tax return.pdf, in this order whatever the sort
        // direction. Index 0 of the root must not be used: it is the directory, and its -1 would
        // be formatted as a size.
        const std::vector<FindRecord> rows{row(RootEntries()[3], kRoot), row(RootEntries()[1], kRoot),
                                           row(SubEntries()[1], kSub)};
        (void)out_->PrintFindList(title, rows);
    }

    static int64_t Bytes(const std::vector<SampleEntry>& entries) {
        int64_t bytes = 0;
        for (const auto& e : entries) bytes += e.size > 0 ? e.size : 0;
        return bytes;
    }

    void AddTotals(int64_t files, int64_t bytes) {
        ctx_->totals.TotalFiles += files;
        ctx_->totals.TotalBytes += bytes;
        ctx_->totals.TotalDirs += 1;
    }

    // A copy, so the constructor's overrides leave the caller's settings untouched.
    settings::Settings settings_;
    settings::RunState run_;
    const lang::MessageTable messages_;  // as listings print them: without access keys
    const platform::LocaleFormats& locale_;
    // The order of these three matters: the context points at the sink and the dispatcher is built
    // on the context, so destruction in reverse order removes each user before what it uses.
    listing::StringSink sink_;
    std::unique_ptr<listing::RunContext> ctx_;
    std::unique_ptr<run::Dispatcher> out_;
};

}  // namespace

std::string PreviewText(int style, const settings::Settings& settings, const lang::MessageTable& messages,
                        const platform::LocaleFormats& locale) {
    // The constructor casts the style to the enum unchecked and relies on this test.
    if (style < settings::kNoSubdirectories || style > settings::kFindWindowList) return {};
    SampleRun run(style, settings, messages, locale);
    return run.Write();
}

}  // namespace kartolin::ui
