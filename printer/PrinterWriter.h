// The printer writer (OutputKind 5, and the PDF file): draws the listing line by line on a
// PageSurface, measuring every column with the printer's own font metrics, and breaks the
// pages itself, each with its header and footer. The writer owns its surface and the
// layout of the current document; the page counter is the run's PageNumber.
//
// Files: PageMetrics.cpp (PreparePrinter, column layout), PageFlow.cpp (document, pages,
// header and footer, room checks), PrintedLines.cpp (the line operations).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "listing/Writer.h"
#include "platform/Disk.h"
#include "printer/PageSurface.h"
#include "printer/PrintLayout.h"
#include "listing/RunContext.h"

namespace kartolin::printer {

class PrinterWriter final : public listing::Writer {
public:
    // The volume query behind the free-space line; platform::FreeSpace unless given.
    using DiskQuery = std::function<std::optional<platform::DiskSpace>(const std::string&)>;

    PrinterWriter(listing::RunContext& ctx, std::unique_ptr<PageSurface> surface, DiskQuery diskQuery = {});
    // A document neither ended nor aborted is discarded, never half-printed.
    ~PrinterWriter() override;
    PrinterWriter(const PrinterWriter&) = delete;
    PrinterWriter& operator=(const PrinterWriter&) = delete;

    listing::Flow BeginDocument() override;
    listing::Flow PrintDirectory(std::string_view path, std::span<const listing::FileRecord> files,
                                 std::span<const int32_t> order, std::string_view summary) override;
    listing::Flow PrintDirectoryHeader(std::string_view path) override;
    listing::Flow PrintFileLine(std::string_view path, const listing::FileRecord& record) override;
    listing::Flow PrintDirectoryLine(const listing::DirRecord& dir) override;
    listing::Flow PrintFindList(std::string_view title, std::span<const listing::FindRecord> rows) override;
    listing::Flow EndDocument() override;
    void AbortDocument() override;
    kartolin::Status status() const override;

    // The page flow, public for the line printers' callers and tests.
    void StartPage();
    void EnsureRoomForLine();
    void EnsureRoomForDirectory();
    void SetBodyFont();
    void SetHeaderFooterFont();
    void PrintDirectorySummary(std::string_view summary);

    const PrintLayout& layout() const { return layout_; }
    PageSurface& surface() { return *surface_; }

    // How far the directory summary stands right of the left margin: 20 mm, in the page
    // unit of the settings.
    static float SummaryIndent(bool inches);

private:
    void WriteDirectoryHeader(std::string_view path);
    void WriteFileLine(const listing::FileRecord& record);
    // Nothing is drawn outside an open document (before BeginDocument, after its end, or
    // once the surface has failed).
    bool Drawing();
    void EnsureRoom(int lines);
    // A room check that finds the page full only marks it so: the page breaks before the
    // next thing is drawn, so that no page ends up with only its header and footer.
    void BreakIfPending();
    // One millimetre in page units: the step of the shortening limits.
    double Millimetre() const { return ctx_.settings.Inches ? 1 / 25.4 : 1.0; }
    // The closing lines of the style, moved to a new page when they would reach the footer.
    void PrintClosingLines();
    // The header or footer, fitted to the printable width.
    std::string HeaderFooterText(bool header);
    float LeftX() const { return layout_.LeftX(ctx_.settings); }
    float BottomY() const;
    void At(double x) { surface_->SetCurrentX(x); }
    void RightAligned(double right, std::string_view text);
    void Fail(kartolin::Error error);

    listing::RunContext& ctx_;
    std::unique_ptr<PageSurface> surface_;
    DiskQuery diskQuery_;
    PrintLayout layout_;
    bool open_ = false;
    bool breakPending_ = false;
    kartolin::Status status_;
};

}  // namespace kartolin::printer
