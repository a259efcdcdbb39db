// Sends each listing event to the writer of the run's OutputKind and applies the
// empty-directory rule. With no writer (an OutputKind without one) every event is a no-op.
#pragma once

#include <memory>

#include "output/Writer.h"
#include "scan/RunContext.h"

namespace mdlPrint {

class Dispatcher {
public:
    Dispatcher(mdlScan::RunContext& ctx, std::unique_ptr<Writer> writer);

    void BeginDocument();
    void PrintDirectory(std::string_view path, std::span<const mdlScan::FileRecord> files,
                        std::span<const int32_t> order, std::string_view summary);
    void PrintDirectoryHeader(std::string_view path);
    void PrintFileLine(std::string_view path, const mdlScan::FileRecord& record);
    void PrintDirectoryLine(int32_t index);
    void EndDocument();
    void AbortDocument();
    void PrintFindList();

    kartolin::Status status() const;

private:
    mdlScan::RunContext& ctx_;
    std::unique_ptr<Writer> writer_;
};

// The file writer of an OutputKind (0..4), writing to ctx.sink; null for any other kind.
// The printer writer is made by the printing code, which owns its surface.
std::unique_ptr<Writer> MakeFileWriter(mdlScan::RunContext& ctx);

}  // namespace mdlPrint
