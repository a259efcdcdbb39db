// The JSON writer (OutputKind 7): one UTF-8 document per listing for scripts, streamed as
// the listing is produced (each directory block, tree entry or directory-view line is
// written when it arrives, so memory stays as for the text listing). It holds the run's
// options and, for every entry, its raw values (name, MS-DOS name, size in bytes, time in
// ISO 8601 with its offset, attribute letters, kind), never the formatted texts. The tree
// and the directory view are their entries in pre-order, each with its level (0: in the
// start directory): nested objects would make a tree of 5,000 levels a document that jq
// (256 levels) and Python's json module (about 1,000) refuse. An abandoned listing still
// ends as a valid document, marked "complete": false. The layout is described by
// resources/kartolin-listing.schema.json.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "listing/RunContext.h"
#include "listing/Writer.h"
#include "platform/Disk.h"
#include "platform/Time.h"

namespace kartolin::output {

class JsonWriter final : public listing::Writer {
public:
    // The volume query behind the free space; platform::FreeSpace unless given.
    using DiskQuery = std::function<std::optional<platform::DiskSpace>(const std::string&)>;

    explicit JsonWriter(listing::RunContext& ctx, DiskQuery diskQuery = {});

    listing::Flow BeginDocument() override;
    listing::Flow PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                 std::span<const int32_t> order, std::string_view summary) override;
    listing::Flow PrintDirectoryHeader(std::string_view path) override;
    listing::Flow PrintFileLine(std::string_view path, const listing::FileRecord& record) override;
    listing::Flow PrintDirectoryLine(const listing::DirRecord& dir) override;
    listing::Flow PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) override;
    listing::Flow EndDocument() override;
    void AbortDocument() override;
    kartolin::Status status() const override;

private:
    // The part of the document the listing is in.
    enum class Part { None, Directories, Tree, DirectoryView, FindList };

    void Open(Part part);  // closes the part before and opens this one
    void ClosePart();
    // Tree and directory view: starts the next entry of the part, `{"level":N,`.
    void StartLevelled(int32_t level);
    void AppendEntry(const listing::FileRecord& record);
    void AppendTime(std::string_view key, int64_t utcSeconds);
    void Finish(bool complete);
    void Flush();  // hands the buffered text to the sink
    listing::Flow Answer();

    listing::RunContext& ctx_;
    DiskQuery diskQuery_;
    bool open_ = false;
    kartolin::Status status_;
    std::string out_;  // text not yet handed to the sink
    Part part_ = Part::None;
    bool firstInPart_ = true;
    platform::LocalTimeCache times_;
};

}  // namespace kartolin::output
