#include "run/Dispatcher.h"

#include <utility>

namespace kartolin::run {

Dispatcher::Dispatcher(listing::RunContext& ctx, std::unique_ptr<listing::Writer> writer)
    : ctx_(ctx), writer_(std::move(writer)) {}

void Dispatcher::BeginDocument() {
    if (writer_) writer_->BeginDocument();
}

void Dispatcher::PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                std::span<const int32_t> order, std::string_view summary) {
    if (writer_ && Shows(path, order.size())) writer_->PrintDirectory(path, files, order, summary);
}

bool Dispatcher::Shows(std::string_view path, std::size_t entries) const {
    // Empty directories other than the root appear only when asked for. The comparison is
    // exact: a path that differs from the root only in letter case is another directory.
    return entries > 0 || path == ctx_.settings.Path || ctx_.settings.EmptyDirs;
}

std::unique_ptr<listing::BlockFormatter> Dispatcher::MakeBlockFormatter() {
    return writer_ ? writer_->MakeBlockFormatter() : nullptr;
}

void Dispatcher::PrintFormattedDirectory(std::string_view path, std::size_t entries, std::string_view text) {
    if (writer_ && Shows(path, entries)) writer_->PrintFormattedDirectory(path, entries, text);
}

void Dispatcher::PrintFormattedLine(std::string_view text) {
    if (writer_) writer_->PrintFormattedLine(text);
}

void Dispatcher::PrintDirectoryHeader(std::string_view path) {
    if (writer_) writer_->PrintDirectoryHeader(path);
}

void Dispatcher::PrintFileLine(std::string_view path, const listing::FileRecord& record) {
    if (writer_) writer_->PrintFileLine(path, record);
}

void Dispatcher::PrintDirectoryLine(int32_t index) {
    if (writer_) writer_->PrintDirectoryLine(index);
}

void Dispatcher::EndDocument() {
    if (writer_) writer_->EndDocument();
}

void Dispatcher::AbortDocument() {
    if (writer_) writer_->AbortDocument();
}

void Dispatcher::PrintFindList() {
    if (writer_) writer_->PrintFindList();
}

kartolin::Status Dispatcher::status() const {
    return writer_ ? writer_->status() : kartolin::Status::Ok();
}

}  // namespace kartolin::run
