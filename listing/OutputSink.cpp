/*
 * Collects writes in memory and passes them to the file in blocks, converted to the system code
 * page if asked. The first error stays in status_: later writes are dropped, and Close() returns
 * it.
 */
#include "listing/OutputSink.h"

#include <utility>

#include "platform/Locale.h"

namespace kartolin::listing {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

FileSink::FileSink(platform::OutputFile file) : file_(std::move(file)) { buffer_.reserve(kBufferSize); }

FileSink::~FileSink() {
    if (!closed_) (void)Close();
}

void FileSink::Write(std::string_view bytes) {
    if (closed_ || !status_.ok()) return;  // after the first error nothing more is written
    // Flushing first keeps the bytes in order; a piece of more than 64 KiB then goes straight to
    // the file.
    if (buffer_.size() + bytes.size() > kBufferSize) {
        Flush();
        if (!status_.ok()) return;
        if (bytes.size() >= kBufferSize) {
            status_ = systemCodePage_ ? file_.Write(platform::ToSystemCodePage(bytes)) : file_.Write(bytes);
            return;
        }
    }
    buffer_.append(bytes);
}

void FileSink::Flush() {
    if (buffer_.empty() || !status_.ok()) return;
    // The buffer holds whole writes, so no UTF-8 sequence is cut at its end.
    status_ = file_.Write(systemCodePage_ ? platform::ToSystemCodePage(buffer_) : buffer_);
    buffer_.clear();
}

kartolin::Status FileSink::Close() {
    if (closed_) return status_;
    closed_ = true;
    Flush();
    buffer_.clear();
    kartolin::Status closed = file_.Close();
    // An earlier write error wins over a failed close, because the first error is the one
    // reported.
    if (status_.ok() && !closed.ok()) status_ = std::move(closed);
    return status_;
}

}  // namespace kartolin::listing
