// The contract between the listing side (driver, walker, list sources) and every writer:
// eight operations in a fixed calling order. Each writer keeps its per-listing state as
// members and reports its first failure through status().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/Result.h"
#include "listing/BlockFormatter.h"
#include "listing/Records.h"

namespace kartolin::listing {

class Writer {
public:
    virtual ~Writer() = default;

    virtual void BeginDocument() = 0;
    // files[order[0]] .. files[order[order.size()-1]] are the lines, in listing order.
    virtual void PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                std::span<const int32_t> order, std::string_view summary) = 0;
    virtual void PrintDirectoryHeader(std::string_view path) = 0;
    virtual void PrintFileLine(std::string_view path, const listing::FileRecord& record) = 0;
    virtual void PrintDirectoryLine(int32_t index) = 0;  // index into DirList
    virtual void EndDocument() = 0;
    virtual void AbortDocument() = 0;
    virtual void PrintFindList() = 0;

    // The first failure of the output (cannot create, write or close); ok otherwise.
    virtual kartolin::Status status() const = 0;

    // Formatting ahead (BlockFormatter.h), for writers whose output of a directory and of a
    // tree-list line depends only on the records: a formatter for one worker thread, made
    // after BeginDocument; null when the writer formats everything itself.
    virtual std::unique_ptr<BlockFormatter> MakeBlockFormatter() { return nullptr; }
    // Writes the bytes a formatter made for PrintDirectory(path, files, order, summary),
    // `entries` being order.size(); and the bytes it made for one PrintFileLine.
    virtual void PrintFormattedDirectory(std::string_view path, std::size_t entries, std::string_view text) {
        (void)path, (void)entries, (void)text;
    }
    virtual void PrintFormattedLine(std::string_view text) { (void)text; }
};

}  // namespace kartolin::listing
