// Sends each listing event to the writer of the run's OutputKind and applies the
// empty-directory rule. With no writer (an OutputKind without one) every event is a no-op.
#pragma once

#include <memory>

#include "listing/Writer.h"
#include "listing/RunContext.h"

namespace kartolin::run {

class Dispatcher final : public listing::Writer {
public:
    Dispatcher(listing::RunContext& ctx, std::unique_ptr<listing::Writer> writer);

    void BeginDocument() override;
    void PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                        std::span<const int32_t> order, std::string_view summary) override;
    void PrintDirectoryHeader(std::string_view path) override;
    void PrintFileLine(std::string_view path, const listing::FileRecord& record) override;
    void PrintDirectoryLine(int32_t index) override;
    void EndDocument() override;
    void AbortDocument() override;
    void PrintFindList() override;

    kartolin::Status status() const override;

    std::unique_ptr<listing::BlockFormatter> MakeBlockFormatter() override;
    void PrintFormattedDirectory(std::string_view path, std::size_t entries, std::string_view text) override;
    void PrintFormattedLine(std::string_view text) override;

private:
    // The empty-directory rule.
    bool Shows(std::string_view path, std::size_t entries) const;

    listing::RunContext& ctx_;
    std::unique_ptr<listing::Writer> writer_;
};

}  // namespace kartolin::run
