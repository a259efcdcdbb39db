/*
 * Passes the events of a listing run to one owned writer and remembers when that writer has asked
 * to stop. The printing calls wrap the writer's method in a lambda for Forward, which keeps the
 * stopped_ latch; the two whole-directory calls ask Shows first. BeginDocument clears the latch,
 * so it has to open each run. MakeBlockFormatter, AbortDocument and status reach the writer
 * whatever the latch says.
 */
#include "run/Dispatcher.h"

#include <utility>

namespace kartolin::run {

using listing::Flow;

Dispatcher::Dispatcher(listing::RunContext& ctx, std::unique_ptr<listing::Writer> writer)
    : ctx_(ctx), writer_(std::move(writer)) {}

template <class Operation>
Flow Dispatcher::Forward(Operation operation) {
    // The latch is tested before the writer is called, so after one Stop a later PrintFileLine
    // returns Stop without running its lambda.
    if (stopped_) return Flow::Stop;
    if (!writer_) return Flow::Continue;
    if (operation(*writer_) == Flow::Stop) stopped_ = true;
    return stopped_ ? Flow::Stop : Flow::Continue;
}

Flow Dispatcher::BeginDocument() {
    // Reset before forwarding; a latch left set by an earlier run would refuse the new document.
    stopped_ = false;
    return Forward([](listing::Writer& w) { return w.BeginDocument(); });
}

Flow Dispatcher::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                std::span<const int32_t> order, std::string_view summary) {
    // A hidden directory still reports an earlier Stop, so the caller does not go on. The count is
    // that of order, not files: ten records with an empty order count as empty.
    if (!Shows(path, order.size())) return stopped_ ? Flow::Stop : Flow::Continue;
    return Forward([&](listing::Writer& w) { return w.PrintDirectory(path, files, order, summary); });
}

bool Dispatcher::Shows(std::string_view path, std::size_t entries) const {
    // Empty directories other than the root appear only when asked for. The comparison is
    // exact: a path that differs from the root only in letter case is another directory.
    return entries > 0 || path == ctx_.settings.Path || ctx_.settings.EmptyDirs;
}

std::unique_ptr<listing::BlockFormatter> Dispatcher::MakeBlockFormatter() {
    return writer_ ? writer_->MakeBlockFormatter() : nullptr;
}

Flow Dispatcher::PrintFormattedDirectory(std::string_view path, std::size_t entries, std::string_view text) {
    if (!Shows(path, entries)) return stopped_ ? Flow::Stop : Flow::Continue;
    return Forward([&](listing::Writer& w) { return w.PrintFormattedDirectory(path, entries, text); });
}

Flow Dispatcher::PrintFormattedLine(std::string_view text) {
    return Forward([&](listing::Writer& w) { return w.PrintFormattedLine(text); });
}

Flow Dispatcher::PrintDirectoryHeader(std::string_view path) {
    return Forward([&](listing::Writer& w) { return w.PrintDirectoryHeader(path); });
}

Flow Dispatcher::PrintFileLine(std::string_view path, const listing::FileRecord& record) {
    return Forward([&](listing::Writer& w) { return w.PrintFileLine(path, record); });
}

Flow Dispatcher::PrintDirectoryLine(const listing::DirRecord& dir) {
    return Forward([&](listing::Writer& w) { return w.PrintDirectoryLine(dir); });
}

Flow Dispatcher::PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) {
    return Forward([&](listing::Writer& w) { return w.PrintFindList(title, rows); });
}

Flow Dispatcher::EndDocument() {
    return Forward([](listing::Writer& w) { return w.EndDocument(); });
}

void Dispatcher::AbortDocument() {
    // Not sent through Forward, because after a Stop the latch would keep the call from the
    // writer.
    if (writer_) writer_->AbortDocument();
}

kartolin::Status Dispatcher::status() const { return writer_ ? writer_->status() : kartolin::Status::Ok(); }

}  // namespace kartolin::run
