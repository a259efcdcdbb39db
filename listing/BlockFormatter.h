// Formatting a directory's output away from the writer: a writer whose bytes for a
// directory (or a tree-list line) depend on nothing but the records it is given can hand
// out formatters, one per worker thread, that make those very bytes ahead of the run. The
// writer then only copies them out (Writer::PrintFormattedDirectory, PrintFormattedLine).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "listing/Records.h"

namespace kartolin::listing {

class BlockFormatter {
public:
    virtual ~BlockFormatter() = default;
    // Appends to `out` what Writer::PrintDirectory writes for these arguments.
    virtual void FormatDirectory(std::string_view path, std::span<const FileRecord> files,
                                 std::span<const int32_t> order, std::string_view summary, std::string& out) = 0;
    // The same bytes in pieces, for a directory too large to format at once: its start,
    // each entry's line in listing order, its end. FormatDirectory(path, files, order,
    // summary) is FormatDirectoryStart(path), FormatDirectoryEntry(path, files[i]) for each
    // i of order, FormatDirectoryEnd(summary).
    virtual void FormatDirectoryStart(std::string_view path, std::string& out) = 0;
    virtual void FormatDirectoryEntry(std::string_view path, const FileRecord& record, std::string& out) = 0;
    virtual void FormatDirectoryEnd(std::string_view summary, std::string& out) = 0;
    // Appends to `out` what Writer::PrintFileLine writes for this record.
    virtual void FormatFileLine(std::string_view path, const FileRecord& record, std::string& out) = 0;
};

}  // namespace kartolin::listing
