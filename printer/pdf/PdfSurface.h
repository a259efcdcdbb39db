// The printing surface of PDF files: the printer writer draws on it as on a printer, and
// it writes the pages as a PDF of its own making. The whole sheet is reachable (a PDF has
// no unprintable strips); the sheet is the paper given, turned for landscape. Fonts are
// found with fontconfig and measured from the font files, as the printer's surface
// measures them, so a PDF and a printout of a listing have the same layout.
//
// Each page is one text object whose pieces are placed absolutely; the fonts are embedded
// as subsets (CID fonts with identity encoding, their widths and a ToUnicode map, so the
// text can be searched and extracted). Finished pages are compressed on worker threads
// and written in order as the listing goes on; the file replaces its target only when the
// document ends (PdfTarget), and a killed or failed document leaves nothing behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printer/PageSurface.h"
#include "printer/PaperSize.h"
#include "printer/pdf/FontBook.h"
#include "printer/pdf/PdfDocument.h"
#include "printer/pdf/PdfTarget.h"

namespace kartolin::printer::pdf {

class PdfSurface final : public printer::PageSurface {
public:
    // `threads` compress pages beside the drawing (0: none); by default a few of the cores.
    // `title` goes into the document's information (the listing's root, say).
    PdfSurface(std::unique_ptr<PdfTarget> target, printer::Paper paper, unsigned threads = DefaultThreads(),
               std::string title = {});
    ~PdfSurface() override;  // a document still open is discarded
    PdfSurface(const PdfSurface&) = delete;
    PdfSurface& operator=(const PdfSurface&) = delete;

    static unsigned DefaultThreads();
    static constexpr double kPixelsPerInch = 1200;  // the device pixels of PreparePrinter

    kartolin::Result<std::vector<std::string>> InstalledPrinters() const override;
    kartolin::Status SelectPrinter(std::size_t index) override;
    kartolin::Result<std::string> DeviceName() const override;
    kartolin::Result<printer::DeviceCaps> DeviceCapabilities() const override;

    kartolin::Status SetScale(printer::SurfaceScale scale) override;
    printer::SurfaceScale Scale() const override { return scale_; }
    double PrintableWidth() const override { return SheetWidthPt() * UnitsPerPoint(); }
    double PrintableHeight() const override { return SheetHeightPt() * UnitsPerPoint(); }
    double TwipsPerPixelX() const override { return 1440.0 / kPixelsPerInch; }
    double TwipsPerPixelY() const override { return 1440.0 / kPixelsPerInch; }

    kartolin::Status SetOrientation(int orientation) override;
    // A PDF has no copies, duplex, quality or paper bin: taken and ignored.
    kartolin::Status SetCopies(int copies) override;
    kartolin::Status SetDuplex(int) override { return {}; }
    kartolin::Status SetPrintQuality(int) override { return {}; }
    kartolin::Status SetPaperBin(int) override { return {}; }

    kartolin::Status SetFontName(std::string_view name) override;
    kartolin::Status SetFontSize(double points) override;
    kartolin::Status SetFontBold(bool bold) override;

    double CurrentX() const override { return xPt_ * UnitsPerPoint(); }
    double CurrentY() const override { return yPt_ * UnitsPerPoint(); }
    void SetCurrentX(double x) override { xPt_ = x / UnitsPerPoint(); }
    void SetCurrentY(double y) override { yPt_ = y / UnitsPerPoint(); }

    double TextWidth(std::string_view text) const override;
    double TextHeight(std::string_view text) const override;
    void PrintText(std::string_view text) override;
    void PrintLine(std::string_view text) override;
    void NewPage() override;
    kartolin::Status EndDocument() override;
    void KillDocument() override;
    kartolin::Status status() const override { return status_; }

    // The pages of the current document so far.
    int PageCount() const { return pageCount_; }

private:
    double UnitsPerPoint() const;
    double SheetWidthPt() const { return landscape_ ? paper_.heightPt : paper_.widthPt; }
    double SheetHeightPt() const { return landscape_ ? paper_.widthPt : paper_.heightPt; }
    // The primary face of the current font; nullopt (and the failure kept) when none.
    std::optional<uint16_t> CurrentFace() const;
    double LineHeightPt() const;
    // Lays out the text in the current font into glyphs_; its width in points.
    double LayOut(std::string_view text) const;
    bool Started();
    void EndPage();
    void Fail(kartolin::Error error);
    void Reset();

    std::unique_ptr<PdfTarget> target_;
    printer::Paper paper_;
    unsigned threads_;
    std::string title_;
    printer::SurfaceScale scale_ = printer::SurfaceScale::kDevicePixels;
    bool landscape_ = false;

    std::string family_ = "Courier New";
    double size_ = 10;
    bool bold_ = false;
    mutable std::optional<uint16_t> face_;  // resolved lazily from family_ and bold_
    mutable kartolin::Status fontStatus_;
    mutable FontBook fonts_;
    mutable std::u32string characters_;        // scratch of LayOut
    mutable std::vector<PlacedGlyph> glyphs_;  // scratch of LayOut

    double xPt_ = 0;
    double yPt_ = 0;

    std::unique_ptr<PdfDocument> document_;
    std::string page_;   // operators of the current page
    int pageFont_ = -1;  // the font and size last set on the current page
    double pageSize_ = 0;
    std::vector<bool> drawnFaces_;
    std::vector<uint32_t> run_;  // scratch: the glyph codes of one string
    bool started_ = false;
    int pageCount_ = 0;
    kartolin::Status status_;
};

}  // namespace kartolin::printer::pdf
