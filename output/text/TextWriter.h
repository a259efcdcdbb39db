// The plain-text, tab-delimited and CSV writer (OutputKind 0, 1 and 3). The three share one
// code path: each line is built column piece by column piece in the plain fixed-width
// layout; the delimited flavours turn every piece into a trimmed field with its separator.
// The writer owns its column widths; the bytes go to ctx.sink, which the writer closes at
// EndDocument or AbortDocument. Every line ends in CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "listing/Writer.h"
#include "platform/Disk.h"
#include "listing/RunContext.h"

namespace kartolin::output {

// The text as a field of the output kind: 1 trimmed of spaces and followed by a TAB; 3
// trimmed and followed by ";" (enclosed in double quotes, inner quotes doubled, when it
// holds ";", a double quote, CR or LF); any other kind unchanged.
std::string FormatTextField(std::string_view text, int32_t outputKind);

// The text fitted into `width` characters: unchanged when it fits, else the base cut and
// "..." before the extension (the extension itself cut when longer than a third of the
// width). Never longer than `width`.
std::string ShortenName(std::string_view text, std::ptrdiff_t width);

class TextWriter final : public listing::Writer {
public:
    // The volume query behind the free-space line; platform::FreeSpace unless given.
    using DiskQuery = std::function<std::optional<platform::DiskSpace>(const std::string&)>;

    explicit TextWriter(listing::RunContext& ctx, DiskQuery diskQuery = {});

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
    std::unique_ptr<listing::BlockFormatter> MakeBlockFormatter() override;
    [[nodiscard]] listing::Flow PrintFormattedDirectory(std::string_view path, std::size_t entries,
                                                        std::string_view text) override;
    [[nodiscard]] listing::Flow PrintFormattedLine(std::string_view text) override;

    // PrintDirectory in pieces, for a directory that is formatted as it comes: its start,
    // each entry in listing order, its end.
    void StartDirectory(std::string_view path);
    void WriteDirectoryEntry(std::string_view path, const listing::FileRecord& record);
    void EndDirectory(std::string_view summary);

    // The column widths of the current document, in characters (set by BeginDocument).
    float TextNameWidth() const { return nameWidth_; }
    float TextFolderWidth() const { return folderWidth_; }

private:
    void ComputeWidths();
    void WriteDirectoryHeader(std::string_view path);
    void WriteFileLine(const listing::FileRecord& record);
    void WriteFullPathLine(std::string_view name);  // prefix_ + name
    // Appends the piece that starts at `start` of line_ as a field (see FormatTextField).
    void EndField(std::size_t start);
    // Appends a name column: plain, the indented name shortened and padded to the name width;
    // delimited, the indentation and the field of the whole name.
    void AppendNameColumn(std::string_view name, int32_t level);
    void AppendDirColumn(std::string_view number);  // right-aligned in 10, as a field
    void WriteLine();                               // line_ + CR LF, then line_ is emptied
    void WriteTextLine(std::string_view text);      // one line, not a field
    void WriteFieldLine(std::string_view text);     // one line holding one field
    void Close();

    listing::RunContext& ctx_;
    int32_t kind_;
    DiskQuery diskQuery_;
    float nameWidth_ = 0;
    float folderWidth_ = 0;
    bool open_ = false;
    kartolin::Status status_;
    std::string line_;     // the line being built, reused for every line
    std::string prefix_;   // full-path list: the directory of the lines, with its separator
    std::string scratch_;  // an indented name or a field being quoted
};

}  // namespace kartolin::output
