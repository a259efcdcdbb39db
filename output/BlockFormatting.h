// The formatter of a file writer for worker threads: a second writer of the same kind,
// begun on a memory sink of its own (its document head thrown away), whose directory and
// tree-list bytes are handed out. It shares the run's settings, messages and locale, which
// the walk only reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "listing/BlockFormatter.h"
#include "listing/OutputSink.h"
#include "listing/RunContext.h"

namespace kartolin::output {

// A file writer's whole directory from its three pieces: its start, the entries of `files`
// in `order` (an index outside `files` is skipped), its end.
template <class WriterType>
void WriteDirectoryPieces(WriterType& writer, std::string_view path, std::span<const listing::FileRecord> files,
                          std::span<const int32_t> order, std::string_view summary) {
    writer.StartDirectory(path);
    for (const int32_t i : order) {
        if (i >= 0 && static_cast<std::size_t>(i) < files.size()) {
            writer.WriteDirectoryEntry(path, files[static_cast<std::size_t>(i)]);
        }
    }
    writer.EndDirectory(summary);
}

template <class WriterType>
class WriterFormatter final : public listing::BlockFormatter {
public:
    explicit WriterFormatter(const listing::RunContext& ctx) : ctx_(ctx), writer_(ctx_) {
        ctx_.sink = &sink_;
        writer_.BeginDocument();
        sink_.Clear();
    }

    void FormatDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                         std::span<const int32_t> order, std::string_view summary, std::string& out) override {
        writer_.PrintDirectory(path, files, order, summary);
        Take(out);
    }
    void FormatDirectoryStart(std::string_view path, std::string& out) override {
        writer_.StartDirectory(path);
        Take(out);
    }
    void FormatDirectoryEntry(std::string_view path, const listing::FileRecord& record, std::string& out) override {
        writer_.WriteDirectoryEntry(path, record);
        Take(out);
    }
    void FormatDirectoryEnd(std::string_view summary, std::string& out) override {
        writer_.EndDirectory(summary);
        Take(out);
    }
    void FormatFileLine(std::string_view path, const listing::FileRecord& record, std::string& out) override {
        writer_.PrintFileLine(path, record);
        Take(out);
    }

private:
    void Take(std::string& out) {
        out.append(sink_.text());
        sink_.Clear();
    }

    listing::RunContext ctx_;  // the run's, with the memory sink
    listing::StringSink sink_;
    WriterType writer_;
};

template <class WriterType>
std::unique_ptr<listing::BlockFormatter> MakeWriterFormatter(const listing::RunContext& ctx) {
    return std::make_unique<WriterFormatter<WriterType>>(ctx);
}

}  // namespace kartolin::output
