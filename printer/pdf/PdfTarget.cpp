/*
 * Implements the file target on top of platform::OutputFile. An engaged file_ means the target is
 * open: Open fills it, and Commit and Discard empty it, after which the target can be opened
 * again.
 */
#include "printer/pdf/PdfTarget.h"

#include <optional>
#include <utility>

#include "platform/Files.h"

namespace kartolin::printer::pdf {

namespace {

class ReplacedFileTarget final : public PdfTarget {
public:
    explicit ReplacedFileTarget(std::string path) : path_(std::move(path)) {}

    std::string Name() const override { return path_ == "-" ? std::string("standard output") : path_; }
    kartolin::Status Open() override {
        if (path_ == "-") {
            file_.emplace(platform::OutputFile::StandardOutput());
            return {};
        }
        kartolin::Result<platform::OutputFile> file = platform::OutputFile::Replace(path_);
        if (!file) return file.error();
        file_.emplace(std::move(file).value());
        return {};
    }
    kartolin::Status Write(std::string_view bytes) override {
        // Writing or committing without a successful Open is reported as an error instead of
        // touching an empty optional.
        if (!file_) return kartolin::Error{"cannot write " + Name() + ": not open", 0};
        return file_->Write(bytes);
    }
    kartolin::Status Commit() override {
        if (!file_) return kartolin::Error{"cannot write " + Name() + ": not open", 0};
        kartolin::Status status = file_->Commit();
        // Emptied even when the commit failed, so a later Discard does nothing and a later Write
        // is refused.
        file_.reset();
        return status;
    }
    void Discard() override {
        // May be called at any time, also twice or before Open.
        if (file_) file_->Discard();
        file_.reset();
    }

private:
    std::string path_;
    std::optional<platform::OutputFile> file_;
};

}  // namespace

std::unique_ptr<PdfTarget> FileTarget(std::string path) {
    return std::make_unique<ReplacedFileTarget>(std::move(path));
}

}  // namespace kartolin::printer::pdf
