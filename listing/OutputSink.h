// Where a file writer's bytes go: a file, standard output, or memory in tests. Writes are
// buffered; the first error is kept and reported by Close() (and status()).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/Result.h"

namespace kartolin::listing {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void Write(std::string_view bytes) = 0;
    // Flushes and closes; the result is the first error of the whole output.
    virtual kartolin::Status Close() = 0;
    virtual kartolin::Status status() const = 0;
    // Plain-text listings (text, tab-delimited, CSV) go out in the system's character set
    // (platform::ToSystemCodePage); a sink that keeps UTF-8 in memory ignores this.
    virtual void UseSystemCodePage() {}
};

// Collects everything in memory.
class StringSink final : public OutputSink {
public:
    void Write(std::string_view bytes) override { text_.append(bytes); }
    kartolin::Status Close() override { return {}; }
    kartolin::Status status() const override { return {}; }
    const std::string& text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

// Writes to a platform::OutputFile through a 64 KiB buffer.
class FileSink final : public OutputSink {
public:
    explicit FileSink(platform::OutputFile file);
    ~FileSink() override;
    void Write(std::string_view bytes) override;
    kartolin::Status Close() override;
    // Close(), then the file of platform::OutputFile::Replace put in place (the run is
    // done or cancelled); the result is the first error of the whole output.
    kartolin::Status Commit();
    // Drops what is not written yet and the file: the file of OutputFile::Replace is
    // removed and the old one stays as it was (the run failed).
    void Discard();
    kartolin::Status status() const override { return status_; }
    void UseSystemCodePage() override { systemCodePage_ = true; }

private:
    void Flush();
    platform::OutputFile file_;
    std::string buffer_;
    kartolin::Status status_;
    bool closed_ = false;
    bool systemCodePage_ = false;
};

}  // namespace kartolin::listing
