// Where a PDF's bytes go. The document opens its target at its first page and commits it
// at its end; a discarded document leaves nothing behind (a file target's earlier file
// stays as it was).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kartolin::printer::pdf {

class PdfTarget {
public:
    virtual ~PdfTarget() = default;
    virtual std::string Name() const = 0;  // for messages and the document's title
    virtual kartolin::Status Open() = 0;
    virtual kartolin::Status Write(std::string_view bytes) = 0;
    virtual kartolin::Status Commit() = 0;
    virtual void Discard() = 0;
};

// A file, replaced only when the PDF is complete (platform::OutputFile::Replace); "-" is
// standard output.
std::unique_ptr<PdfTarget> FileTarget(std::string path);

// Memory, for tests and the print preview.
class MemoryTarget final : public PdfTarget {
public:
    std::string Name() const override { return "memory"; }
    kartolin::Status Open() override {
        bytes_.clear();
        committed_ = false;
        return {};
    }
    kartolin::Status Write(std::string_view bytes) override {
        bytes_.append(bytes);
        return {};
    }
    kartolin::Status Commit() override {
        committed_ = true;
        return {};
    }
    void Discard() override { bytes_.clear(); }
    const std::string& bytes() const { return bytes_; }
    bool committed() const { return committed_; }

private:
    std::string bytes_;
    bool committed_ = false;
};

}  // namespace kartolin::printer::pdf
