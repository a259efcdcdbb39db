// The printer writer's document and pages: BeginDocument with the printer settings and the
// layout, StartPage with footer, header and the directory view's column headings, the two
// room checks, the fonts, and the two ends of a document.
#include <cstdint>
#include <utility>

#include "output/Columns.h"
#include "output/Fields.h"
#include "output/Totals.h"
#include "printer/FitText.h"
#include "printer/PrinterWriter.h"
#include "text/FileRoutines.h"
#include "lang/Msg.h"

namespace kartolin::printer {

using lang::Msg;

namespace {

constexpr int kLinesBeforeLine = 4;
constexpr int kLinesBeforeDirectory = 10;

}  // namespace

PrinterWriter::PrinterWriter(listing::RunContext& ctx, std::unique_ptr<PageSurface> surface, DiskQuery diskQuery)
    : ctx_(ctx), surface_(std::move(surface)), diskQuery_(std::move(diskQuery)) {}

PrinterWriter::~PrinterWriter() {
    if (open_) surface_->KillDocument();
}

float PrinterWriter::SummaryIndent(bool inches) {
    // The same 20 mm in both units: 20 inches would put the summary off the sheet.
    return inches ? static_cast<float>(20.0 / 25.4) : 20.0f;
}

listing::Flow PrinterWriter::BeginDocument() {
    if (open_) {
        surface_->KillDocument();
        open_ = false;
    }
    status_ = {};
    const settings::Settings& s = ctx_.settings;
    PreparePrinter(s, *surface_, layout_);
    // Without any printer there is nothing to print on: the run ends with the message.
    if (!surface_->DeviceName().ok()) {
        Fail(kartolin::Error{ctx_.messages[Msg::NoPrinterInstalled], 0});
        return listing::FlowOf(status());
    }

    // Refused settings leave the printer's own values in force.
    (void)surface_->SetOrientation(s.Portrait ? kPortrait : kLandscape);
    (void)surface_->SetScale(s.Inches ? SurfaceScale::kInches : SurfaceScale::kMillimetres);
    (void)surface_->SetCopies(s.PrinterCopies);
    (void)surface_->SetDuplex(s.PrinterDuplex);
    (void)surface_->SetPrintQuality(s.PrinterQuality);
    (void)surface_->SetPaperBin(s.PrinterPaperBin);
    (void)surface_->SetFontSize(s.FontSize);
    (void)surface_->SetFontName(s.FontName);
    (void)surface_->SetFontBold(false);

    LayoutColumns(s, *surface_, TextAreaWidth(s, *surface_, layout_), layout_);
    layout_.LineHeight = static_cast<float>(surface_->TextHeight("W"));
    // Margins that leave no room would give a page per line, or thousands of blank ones:
    // nothing is drawn, so no job is spooled and no file written.
    if (!MarginsLeaveRoom(s, *surface_, layout_)) {
        Fail(kartolin::Error{ctx_.messages[Msg::MarginsLeaveNoRoom], 0});
        return listing::FlowOf(status());
    }

    breakPending_ = false;
    open_ = true;
    StartPage();
    if (const kartolin::Status st = surface_->status(); !st.ok()) Fail(st.error());
    return listing::FlowOf(status());
}

bool PrinterWriter::Drawing() {
    if (!open_) return false;
    if (const kartolin::Status st = surface_->status(); !st.ok()) {
        Fail(st.error());
        return false;
    }
    return true;
}

void PrinterWriter::Fail(kartolin::Error error) {
    if (open_) surface_->KillDocument();
    open_ = false;
    if (status_.ok()) status_ = kartolin::Status(std::move(error));
}

kartolin::Status PrinterWriter::status() const {
    if (!status_.ok()) return status_;
    if (open_) return surface_->status();
    return {};
}

float PrinterWriter::BottomY() const {
    return static_cast<float>(surface_->PrintableHeight() - (ctx_.settings.MarginBottom - layout_.OffsetBottom));
}

void PrinterWriter::SetBodyFont() {
    (void)surface_->SetFontName(ctx_.settings.FontName);
    (void)surface_->SetFontSize(ctx_.settings.FontSize);
}

void PrinterWriter::SetHeaderFooterFont() {
    const settings::Settings& s = ctx_.settings;
    if (s.Font80HF) {
        // The whole number FontSize * 4, divided by 5 without rounding: 10 gives 8, 11 gives 8.8.
        (void)surface_->SetFontSize(static_cast<double>(int32_t{s.FontSize} * 4) / 5);
    } else {
        (void)surface_->SetFontName(s.FontNameHF);
        (void)surface_->SetFontSize(s.FontSizeHF);
    }
}

std::string PrinterWriter::HeaderFooterText(bool header) {
    const settings::Settings& s = ctx_.settings;
    const double width = surface_->PrintableWidth();
    std::string text = Printable(output::ExpandHeaderFields(ctx_, header));
    if (surface_->TextWidth(text) <= width) return text;
    // Too wide for the sheet: the root's path gives way first, shortened in its middle,
    // the rest of the text kept; what is still too wide is cut at its end.
    const std::string& pattern = header ? s.Header : s.Footer;
    std::size_t paths = 0;
    for (std::size_t at = pattern.find("%p"); at != std::string::npos; at = pattern.find("%p", at + 2)) ++paths;
    const bool findList = s.Format == settings::kFindWindowList || s.Format == settings::kListFile;
    if (paths > 0 && !findList && !s.Path.empty()) {
        const double rest = surface_->TextWidth(Printable(output::ExpandHeaderFields(ctx_, header, "")));
        const double room = (width - rest) / static_cast<double>(paths);
        const std::string path = FitPath(Printable(s.Path), room, *surface_, Millimetre());
        text = Printable(output::ExpandHeaderFields(ctx_, header, path));
        if (surface_->TextWidth(text) <= width) return text;
    }
    return ShrinkToWidth(text, width, *surface_);
}

void PrinterWriter::StartPage() {
    if (!open_) return;
    const settings::Settings& s = ctx_.settings;
    settings::RunState& run = ctx_.run;
    run.PageNumber = static_cast<int32_t>(static_cast<uint32_t>(run.PageNumber) + 1u);

    SetHeaderFooterFont();
    const double centre = surface_->PrintableWidth() / 2;
    const std::string footer = HeaderFooterText(false);
    At(centre - surface_->TextWidth(footer) / 2);
    surface_->SetCurrentY(BottomY() - layout_.LineHeight);
    surface_->PrintLine(footer);
    const std::string header = HeaderFooterText(true);
    At(centre - surface_->TextWidth(header) / 2);
    surface_->SetCurrentY(s.MarginTop - layout_.OffsetTop);
    surface_->PrintLine(header);

    SetBodyFont();
    surface_->PrintLine();
    surface_->PrintLine();

    if (s.Format == settings::kDirectoryView) {
        const lang::MessageTable& m = ctx_.messages;
        const float left = LeftX();
        At(left);
        surface_->PrintText(m[output::kDirViewNameHeading]);
        for (const output::DirViewColumn& column : output::kDirViewColumns) {
            if (!output::Shown(s, column)) continue;
            At(left + DirHeadingX(layout_, column.shown));
            surface_->PrintText(m[column.heading]);
        }
        surface_->PrintLine();
        surface_->PrintLine();
    }
}

void PrinterWriter::EnsureRoom(int lines) {
    if (!Drawing()) return;
    if (surface_->CurrentY() > BottomY() - static_cast<float>(lines) * layout_.LineHeight) breakPending_ = true;
}

void PrinterWriter::BreakIfPending() {
    if (!breakPending_ || !Drawing()) return;
    // One break per pending mark: a page's own header block never starts another.
    breakPending_ = false;
    surface_->NewPage();
    StartPage();
}

void PrinterWriter::EnsureRoomForLine() { EnsureRoom(kLinesBeforeLine); }

void PrinterWriter::EnsureRoomForDirectory() { EnsureRoom(kLinesBeforeDirectory); }

void PrinterWriter::PrintClosingLines() {
    const settings::Settings& s = ctx_.settings;
    const output::ClosingLines closing = output::ClosingLinesOf(s.Format);
    const int lines = (closing.bodyEnd ? 1 : 0) + (closing.totals ? 1 : 0) + (closing.freeSpace ? 1 : 0);
    if (lines == 0) return;
    BreakIfPending();
    // They end above the footer's line, or go to a page of their own.
    constexpr double kTolerance = 1e-3;  // page units; the layout's values are single precision
    if (surface_->CurrentY() + lines * layout_.LineHeight > BottomY() - layout_.LineHeight + kTolerance) {
        surface_->NewPage();
        StartPage();
    }
    const double width = layout_.AreaWidth;
    if (closing.bodyEnd) surface_->PrintLine();
    if (closing.totals) {
        At(LeftX());
        surface_->PrintLine(ShrinkToWidth(output::TotalsLine(ctx_), width, *surface_));
    }
    if (closing.freeSpace) {
        At(LeftX());
        const std::string line = diskQuery_ ? output::FreeSpaceText(ctx_, diskQuery_(text::AddBackslash(s.Path)))
                                            : output::FreeSpaceLine(ctx_, s.Path);
        surface_->PrintLine(ShrinkToWidth(Printable(line), width, *surface_));
    }
}

listing::Flow PrinterWriter::EndDocument() {
    if (!Drawing()) return listing::FlowOf(status());
    PrintClosingLines();
    if (!Drawing()) return listing::FlowOf(status());
    open_ = false;
    if (kartolin::Status st = surface_->EndDocument(); !st.ok() && status_.ok()) status_ = std::move(st);
    return listing::FlowOf(status());
}

void PrinterWriter::AbortDocument() {
    if (!open_) return;
    surface_->KillDocument();
    open_ = false;
}

}  // namespace kartolin::printer
