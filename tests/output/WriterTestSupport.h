// Sinks that fail or count, for the writers' error reporting.
#pragma once

#include <string>
#include <string_view>

#include "listing/OutputSink.h"

using namespace kartolin;

namespace markuptest {

// Collects the text and counts closes; fails every write after `failAfter` writes.
class RecordingSink final : public listing::OutputSink {
public:
    explicit RecordingSink(int failAfter = -1) : failAfter_(failAfter) {}
    void Write(std::string_view bytes) override {
        if (failAfter_ >= 0 && writes_ >= failAfter_) {
            if (status_.ok()) status_ = kartolin::Error{"cannot write: No space left on device", 28};
            return;
        }
        ++writes_;
        text_.append(bytes);
    }
    kartolin::Status Close() override {
        ++closes_;
        return status_;
    }
    kartolin::Status status() const override { return status_; }
    const std::string& text() const { return text_; }
    int closes() const { return closes_; }

private:
    int failAfter_;
    int writes_ = 0;
    int closes_ = 0;
    std::string text_;
    kartolin::Status status_;
};

}  // namespace markuptest
