// The file writers (text, tab-delimited, CSV, HTML, XML, JSON) on records whose names, paths and
// header hold arbitrary bytes, in each listing style and column choice, with totals of
// any size. Every written listing must keep the rules of OutputCheck.h.
//
// Input: kind, style, file columns, directory columns and flags (one byte each), eight
// bytes of totals, then NUL-separated texts: the header, the start path, then the names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "output/WriterFactory.h"
#include "run/Dispatcher.h"
#include "listing/OutputSink.h"
#include "platform/Locale.h"
#include "listing/Records.h"
#include "listing/RunContext.h"
#include "lang/Msg.h"
#include "settings/RunState.h"
#include "settings/Settings.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzContext.h"
#include "tests/fuzz/OutputCheck.h"

using namespace kartolin;

namespace {

using fuzzsupport::EnglishMessages;
using fuzzsupport::Locale;
using lang::Msg;

constexpr int32_t kStyles[] = {settings::kNoSubdirectories, settings::kIncludeSubdirectories, settings::kTreeStyle,
                               settings::kDirectoryView,    settings::kFullPathList,          settings::kListFile};

// The loop also runs at start == size, so an empty text gives one empty part and "a\0" gives "a"
// and "". The caller relies on this when it reads texts[0] without a check. The parts are views
// into the fuzz input.
std::vector<std::string_view> SplitAtNul(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A header is typed by the user: the store keeps it on one line.
std::string OneLine(std::string_view text) {
    std::string out(text);
    // Without the cast, bytes from 0x80 up would be negative where char is signed and turn into
    // spaces too. They are kept, so invalid UTF-8 in a header still reaches the writers.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

// Size, date and attributes are fixed, ready-made cell texts; what varies with the input is the
// name, the level and whether the entry is a directory.
listing::FileRecord Record(std::string_view name, int32_t level, bool directory, const lang::MessageTable& m) {
    listing::FileRecord record;
    record.Name = std::string(name);
    record.ShortName = std::string(name);
    record.SizeText = directory ? m[Msg::DirectorySizeMarker] + "   " : "1,234";
    record.DateText = "03/04/21 05:06";
    record.AttrText = directory ? "d    " : "  r h";
    record.Level = level;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)EnglishMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr std::size_t kFixed = 5 + 8;
    // 13 bytes are enough: the text part is then empty, which gives an empty header, the root "/"
    // and no names. Returning -1 keeps the input out of libFuzzer's corpus.
    if (size < kFixed || size > 16384) return -1;
    // Kinds 0..4, and 5 stands for JSON.
    const int kind = data[0] % 6 == 5 ? int{settings::kOutputJson} : data[0] % 6;
    const int32_t style = kStyles[data[1] % std::size(kStyles)];
    uint64_t totalsBits = 0;
    // Copied because data + 5 need not be aligned for a uint64_t.
    std::memcpy(&totalsBits, data + 5, sizeof totalsBits);
    const std::vector<std::string_view> texts =
        SplitAtNul(std::string_view(reinterpret_cast<const char*>(data) + kFixed, size - kFixed));
    // "/" is used when the text holds no NUL at all; "h\0" gives an empty root instead.
    const std::string_view root = texts.size() > 1 ? texts[1] : std::string_view("/");
    const std::vector<std::string_view> names(texts.begin() + std::min<std::size_t>(2, texts.size()), texts.end());

    const lang::MessageTable& m = EnglishMessages();
    settings::Settings settings;
    settings.Format = static_cast<settings::ListingFormat>(style);
    settings.Path = std::string(root);
    for (std::size_t i = 0; i < settings.FShow.size(); ++i) settings.FShow[i] = (data[2] >> i) & 1;
    for (std::size_t i = 0; i < settings.TShow.size(); ++i) settings.TShow[i] = (data[3] >> i) & 1;
    settings.EmptyDirs = data[4] & 1;
    settings.FilesFirst = data[4] & 2;
    // Bit 7 counts here and also chooses the abort at the end: 0x86 sets FilesFirst, gives date
    // format 33 % 6 = 3 and aborts the document.
    settings.DateFormat = static_cast<int16_t>((data[4] >> 2) % 6);
    // Root and names are not cleaned this way: they keep line breaks and other control characters,
    // and the writers must cope with them.
    settings.Header = OneLine(texts[0]);
    settings.Footer = settings.Header;
    settings::RunState run;
    run.OutputKind = static_cast<settings::OutputKind>(kind);
    run.DateFormatString = settings::kDatePatterns[static_cast<std::size_t>(settings.DateFormat)];
    listing::RunContext ctx{settings, run, m, Locale()};
    ctx.now = [] { return int64_t{1600000000}; };
    // Totals of any realistic size: up to 2^50 bytes and 2^31 entries.
    ctx.totals.TotalBytes = static_cast<int64_t>(totalsBits >> 14);
    // The three totals overlap in the same 64 bits: 0x80000000 gives 0 files, 1 directory and
    // 131,072 bytes.
    ctx.totals.TotalFiles = static_cast<int64_t>(totalsBits & 0x7FFFFFFF);
    ctx.totals.TotalDirs = static_cast<int64_t>((totalsBits >> 31) & 0x7FFFFFFF);
    listing::StringSink sink;
    ctx.sink = &sink;
    run::Dispatcher out(ctx, output::MakeFileWriter(ctx));
    // Writing into memory never stops the run.
    const auto go = [](listing::Flow flow) {
        fuzzsupport::Check(flow == listing::Flow::Continue, "a writer stopped a run into memory");
    };

    go(out.BeginDocument());
    switch (style) {
        case settings::kTreeStyle: {
            go(out.PrintDirectoryHeader(root));
            int32_t level = 0;
            for (std::string_view name : names) {
                const bool directory = !name.empty() && (name[0] & 1);
                go(out.PrintFileLine(root, Record(name, level, directory, m)));
                // The level rises by one after a directory and falls by one, not below 0, after a
                // file whose name length is a multiple of 3. So no entry is deeper than its
                // predecessor unless that was a directory: "a", "bb", "bbb", "c" get levels 0, 1,
                // 1, 0.
                level = directory ? level + 1 : std::max(0, level - (name.size() % 3 == 0 ? 1 : 0));
            }
            break;
        }
        case settings::kDirectoryView: {
            std::string path(root);
            std::vector<listing::DirRecord> list;
            for (std::size_t i = 0; i <= names.size(); ++i) {
                listing::DirRecord dir;
                dir.Name = i == 0 ? std::string(root) : std::string(names[i - 1]);
                // The path keeps growing, so each name becomes a child of the one before it, not
                // of the root.
                if (i > 0) path += "/" + dir.Name;
                dir.FullPath = path;
                dir.Level = static_cast<int32_t>(i);
                dir.Files = static_cast<int64_t>(i * 3);
                // The shift stays between 20 and 39, leaving at most 44 bits, so doubling it for
                // the subtree cannot overflow.
                dir.Bytes = static_cast<int64_t>(totalsBits >> (20 + i % 20));
                dir.SubtreeFiles = dir.Files * 2;
                dir.SubtreeBytes = dir.Bytes * 2;
                list.push_back(std::move(dir));
            }
            for (const listing::DirRecord& dir : list) go(out.PrintDirectoryLine(dir));
            break;
        }
        case settings::kListFile: {
            std::vector<listing::FindRecord> rows;
            for (std::string_view name : names) {
                listing::FindRecord row;
                row.Name = std::string(name);
                row.Folder = std::string(root);
                row.SizeText = "1,234";
                row.DateText = "03/04/21 05:06";
                rows.push_back(std::move(row));
            }
            go(out.PrintFindList(root, rows));
            break;
        }
        default: {
            // One block for the start directory, one for each name as a subdirectory.
            std::vector<listing::FileRecord> records;
            // The order is simply 0, 1, 2 and so on, and has to index into records.
            std::vector<int32_t> order;
            for (std::string_view name : names) {
                order.push_back(static_cast<int32_t>(records.size()));
                records.push_back(Record(name, 0, !name.empty() && (name[0] & 1), m));
            }
            go(out.PrintDirectory(root, records, order, "3 files, 1,234 bytes"));
            // Every name gets a block, files included, and each block repeats all the records, so
            // output grows with the square of the name count: 100 names give 101 blocks of 100
            // rows.
            for (std::string_view name : names) {
                go(out.PrintDirectory(std::string(root) + "/" + std::string(name), records, order, "0 files"));
            }
            break;
        }
    }
    // An aborted document goes through the same checks below as one that ended normally.
    if (data[4] & 0x80) {
        out.AbortDocument();
    } else {
        go(out.EndDocument());
    }
    fuzzsupport::Check(out.status().ok(), "writing into memory failed");
    fuzzsupport::CheckWrittenListing(sink.text(), kind);
    return 0;
}
