// Sends each listing event to the writer of the run's OutputKind and applies the
// empty-directory rule. With no writer (an OutputKind without one) every event is a no-op
// that lets the run go on. Once the writer has answered Stop, nothing more reaches it but
// AbortDocument, and every operation answers Stop.
#pragma once

#include <memory>

#include "listing/Writer.h"
#include "listing/RunContext.h"

namespace kartolin::run {

class Dispatcher final : public listing::Writer {
public:
    Dispatcher(listing::RunContext& ctx, std::unique_ptr<listing::Writer> writer);

    [[nodiscard]] listing::Flow BeginDocument() override;
    [[nodiscard]] listing::Flow PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                               std::span<const int32_t> order, std::string_view summary) override;
    [[nodiscard]] listing::Flow PrintDirectoryHeader(std::string_view path) override;
    [[nodiscard]] listing::Flow PrintFileLine(std::string_view path, const listing::FileRecord& record) override;
    [[nodiscard]] listing::Flow PrintDirectoryLine(const listing::DirRecord& dir) override;
    [[nodiscard]] listing::Flow PrintFindList(std::string_view title,
                                              std::span<const listing::FindRecord> rows) override;
    [[nodiscard]] listing::Flow EndDocument() override;
    void AbortDocument() override;

    kartolin::Status status() const override;

    std::unique_ptr<listing::BlockFormatter> MakeBlockFormatter() override;
    [[nodiscard]] listing::Flow PrintFormattedDirectory(std::string_view path, std::size_t entries,
                                                        std::string_view text) override;
    [[nodiscard]] listing::Flow PrintFormattedLine(std::string_view text) override;

private:
    // The empty-directory rule.
    bool Shows(std::string_view path, std::size_t entries) const;
    // Forwards one operation unless the writer is missing or has stopped the run.
    template <class Operation>
    [[nodiscard]] listing::Flow Forward(Operation operation);

    listing::RunContext& ctx_;
    std::unique_ptr<listing::Writer> writer_;
    bool stopped_ = false;
};

}  // namespace kartolin::run
