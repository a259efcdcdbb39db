// The HTML writer (OutputKind 2): the listing as headings and tables in the listing
// font; with subdirectories included, every subdirectory row links to that
// subdirectory's table further down. Every line ends in CR LF. Every text is escaped
// (HtmlText.h) and the head declares UTF-8, so any file name shows as it is named. The
// bytes go to ctx.sink, which the writer closes at EndDocument or AbortDocument.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "listing/Writer.h"
#include "output/html/MarkupOutput.h"
#include "platform/Disk.h"
#include "listing/RunContext.h"

namespace kartolin::output {

class HtmlWriter final : public listing::Writer {
public:
    // The volume query behind the free-space line; platform::FreeSpace unless given.
    using DiskQuery = std::function<std::optional<platform::DiskSpace>(const std::string&)>;

    explicit HtmlWriter(listing::RunContext& ctx, DiskQuery diskQuery = {});

    listing::Flow BeginDocument() override;
    listing::Flow PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                 std::span<const int32_t> order, std::string_view summary) override;
    listing::Flow PrintDirectoryHeader(std::string_view path) override;
    listing::Flow PrintFileLine(std::string_view path, const listing::FileRecord& record) override;
    listing::Flow PrintDirectoryLine(const listing::DirRecord& dir) override;
    listing::Flow PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) override;
    listing::Flow EndDocument() override;
    void AbortDocument() override;
    kartolin::Status status() const override { return out_.status(); }
    std::unique_ptr<listing::BlockFormatter> MakeBlockFormatter() override;
    [[nodiscard]] listing::Flow PrintFormattedDirectory(std::string_view path, std::size_t entries,
                                                        std::string_view text) override;
    [[nodiscard]] listing::Flow PrintFormattedLine(std::string_view text) override;

    // PrintDirectory in pieces, for a directory that is formatted as it comes: its start,
    // each entry in listing order, its end.
    void StartDirectory(std::string_view path);
    void WriteDirectoryEntry(std::string_view path, const listing::FileRecord& record);
    void EndDirectory(std::string_view summary);

private:
    void WriteDirectoryHeader(std::string_view path);
    void WriteFileLine(std::string_view path, const listing::FileRecord& record);

    listing::RunContext& ctx_;
    DiskQuery diskQuery_;
    std::string prefix_;  // full-path list: the directory of the lines, with its separator
    MarkupOutput out_;
};

}  // namespace kartolin::output
