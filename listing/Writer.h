// The contract between the listing side (driver, walker, list sources) and every writer:
// eight operations in a fixed calling order. Each operation receives what it writes and
// answers whether the run may go on; a writer that fails answers Flow::Stop, which is the
// one way it stops the walk. The failure itself is status(). Each writer keeps its
// per-listing state as members.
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

// The answer of a writer operation: go on, or stop the run because the output failed.
enum class Flow : bool { Stop = false, Continue = true };

// Continue while the writer has not failed: the answer of an operation from its status.
inline Flow FlowOf(const kartolin::Status& status) { return status.ok() ? Flow::Continue : Flow::Stop; }

class Writer {
public:
    virtual ~Writer() = default;

    [[nodiscard]] virtual Flow BeginDocument() = 0;
    // One directory block: files[order[0]] .. files[order[order.size()-1]] are its lines, in
    // listing order; `summary` is its closing sentence.
    [[nodiscard]] virtual Flow PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                              std::span<const int32_t> order, std::string_view summary) = 0;
    [[nodiscard]] virtual Flow PrintDirectoryHeader(std::string_view path) = 0;
    // One line of the tree (or of a directory block); `path` is the listing's root.
    [[nodiscard]] virtual Flow PrintFileLine(std::string_view path, const listing::FileRecord& record) = 0;
    // One line of the directory view.
    [[nodiscard]] virtual Flow PrintDirectoryLine(const listing::DirRecord& dir) = 0;
    // The rows of a list file or a Find window under their title.
    [[nodiscard]] virtual Flow PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) = 0;
    // Finishes the document: Stop when it could not be finished (status() says why).
    [[nodiscard]] virtual Flow EndDocument() = 0;
    // Abandons the document (cancelled or failed run); nothing goes on after it.
    virtual void AbortDocument() = 0;

    // The first failure of the output (cannot create, write or close); ok otherwise.
    virtual kartolin::Status status() const = 0;

    // Formatting ahead (BlockFormatter.h), for writers whose output of a directory and of a
    // tree-list line depends only on the records: a formatter for one worker thread, made
    // after BeginDocument; null when the writer formats everything itself.
    virtual std::unique_ptr<BlockFormatter> MakeBlockFormatter() { return nullptr; }
    // Writes the bytes a formatter made for PrintDirectory(path, files, order, summary),
    // `entries` being order.size(); and the bytes it made for one or more PrintFileLine
    // calls in a row. Called only on a writer that made formatters. A directory too large to
    // format at once comes in pieces (FormatDirectoryStart, its entries' lines in runs,
    // FormatDirectoryEnd), each with the directory's whole `entries`.
    [[nodiscard]] virtual Flow PrintFormattedDirectory(std::string_view path, std::size_t entries,
                                                       std::string_view text) {
        (void)path, (void)entries, (void)text;
        return FlowOf(status());
    }
    [[nodiscard]] virtual Flow PrintFormattedLine(std::string_view text) {
        (void)text;
        return FlowOf(status());
    }
};

}  // namespace kartolin::listing
