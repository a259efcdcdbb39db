// The XML writer (OutputKind 4): a root element "xml" with the run options, then one
// element per directory and file; directories nest in the tree style and in the
// directory view. No declaration; every line ends in CR LF. Every text is escaped
// (output/html/HtmlText.h), so the document is well-formed XML whatever the file names.
// The bytes go to ctx.sink, which the writer closes at EndDocument or AbortDocument.
#pragma once

#include <cstdint>

#include "listing/Writer.h"
#include "output/html/MarkupOutput.h"
#include "listing/RunContext.h"

namespace kartolin::output {

class XmlWriter final : public listing::Writer {
public:
    explicit XmlWriter(listing::RunContext& ctx);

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

    // Directory elements opened by PrintFileLine or PrintDirectoryLine and not yet closed.
    int32_t OpenDirs() const { return openDirs_; }

private:
    void CloseDirectoriesAbove(int32_t level);
    // <name>text</name>, the text escaped.
    void Element(std::string_view name, std::string_view text);
    void WriteDirectoryHeader(std::string_view path);
    void WriteFileLine(const listing::FileRecord& record);

    listing::RunContext& ctx_;
    output::MarkupOutput out_;
    int32_t openDirs_ = 0;
    std::string prefix_;  // full-path list: the directory of the lines, with its separator
};

}  // namespace kartolin::output
