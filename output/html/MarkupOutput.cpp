/*
 * Collects mark-up in a line buffer and passes it to the sink between Open and Close; while
 * closed, a flush drops the buffered text, and the first recorded error stays in the status.
 */
#include "output/html/MarkupOutput.h"

#include <utility>

namespace kartolin::output {

void MarkupOutput::Open(listing::OutputSink* sink) {
    sink_ = sink;
    line_.clear();
    status_ = {};
    open_ = sink_ != nullptr;
    if (!open_) status_ = kartolin::Error{"the listing has no output", 0};
}

MarkupOutput& MarkupOutput::Indent(int32_t level) {
    for (int32_t i = 0; i < level; ++i) line_ += "&nbsp;&nbsp;&nbsp;";
    return *this;
}

void MarkupOutput::Flush() {
    if (open_ && !line_.empty()) sink_->Write(line_);
    line_.clear();
}

void MarkupOutput::EndLine() {
    line_ += "\r\n";
    Flush();
}

void MarkupOutput::Lines(std::string_view lines) {
    // The pending line goes first, so that the finished lines land after the text already built.
    Flush();
    if (open_) sink_->Write(lines);
}

void MarkupOutput::Close() {
    if (!open_) return;
    Flush();
    open_ = false;
    kartolin::Status closed = sink_->Close();
    if (status_.ok() && !closed.ok()) status_ = std::move(closed);
}

kartolin::Status MarkupOutput::status() const {
    if (!status_.ok()) return status_;
    if (open_) return sink_->status();
    return status_;
}

}  // namespace kartolin::output
