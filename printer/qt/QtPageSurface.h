// The printing surface over Qt: the installed printers and the default printer from
// QPrinterInfo (CUPS on Linux), QPrinter with QPainter for the pages, font metrics of the
// printer itself. The unreachable strips are the page layout's full rectangle minus its
// paint rectangle.
//
// Two kinds of document:
//  - a printer: the pages are kept and handed to the print system only by EndDocument, so
//    that KillDocument can discard the whole job (a job Qt has started cannot be withdrawn);
//  - a PDF file (QPrinter::PdfFormat): the whole sheet is reachable; the pages are written
//    as they are finished into a temporary file beside the target, which EndDocument puts
//    in place and KillDocument removes, so a cancelled or failed run leaves an existing file
//    as it was.
// Every failure of the document is kept in status(). Any thread may paint, one at a time.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printer/PageSurface.h"
#include "printer/qt/PreviewDocument.h"
#include "printer/qt/PrintedPages.h"

class QPainter;
class QPrinter;

namespace kartolin::printer::qt {

class QtPageSurface final : public PageSurface {
public:
    // The system's printers; the default printer is current (the first one when the system
    // names no default). Needs a QGuiApplication.
    // `paperSize` names the sheet (a PaperSize setting); empty keeps the queue's own.
    static std::unique_ptr<QtPageSurface> ForPrinter(std::string_view paperSize = {});
    // What a preview keeps: the document of each EndDocument that succeeded.
    using PreviewSink = std::function<void(std::unique_ptr<PreviewDocument>)>;
    // The system's printers as ForPrinter, but EndDocument hands the pages to `keep`
    // instead of printing them.
    static std::unique_ptr<QtPageSurface> ForPreview(std::string_view paperSize, PreviewSink keep);
    // A PDF file at `path`; there are no printers to choose from.
    static std::unique_ptr<QtPageSurface> ForPdf(std::string path);

    ~QtPageSurface() override;  // a document still open is discarded
    QtPageSurface(const QtPageSurface&) = delete;
    QtPageSurface& operator=(const QtPageSurface&) = delete;

    kartolin::Result<std::vector<std::string>> InstalledPrinters() const override;
    kartolin::Status SelectPrinter(std::size_t index) override;
    kartolin::Result<std::string> DeviceName() const override;
    kartolin::Result<DeviceCaps> DeviceCapabilities() const override;

    kartolin::Status SetScale(SurfaceScale scale) override;
    SurfaceScale Scale() const override { return scale_; }
    double PrintableWidth() const override;
    double PrintableHeight() const override;
    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;

    kartolin::Status SetOrientation(int orientation) override;
    kartolin::Status SetCopies(int copies) override;
    kartolin::Status SetDuplex(int duplex) override;
    kartolin::Status SetPrintQuality(int quality) override;
    kartolin::Status SetPaperBin(int bin) override;

    kartolin::Status SetFontName(std::string_view name) override;
    kartolin::Status SetFontSize(double points) override;
    kartolin::Status SetFontBold(bool bold) override;

    double CurrentX() const override { return xInches_ * UnitsPerInch(); }
    double CurrentY() const override { return yInches_ * UnitsPerInch(); }
    void SetCurrentX(double x) override { xInches_ = x / UnitsPerInch(); }
    void SetCurrentY(double y) override { yInches_ = y / UnitsPerInch(); }

    double TextWidth(std::string_view text) const override;
    double TextHeight(std::string_view text) const override;
    void PrintText(std::string_view text) override;
    void PrintLine(std::string_view text) override;
    void NewPage() override;
    kartolin::Status EndDocument() override;
    void KillDocument() override;
    kartolin::Status status() const override { return status_; }

    // The device resolution in dots per inch.
    int Resolution() const;
    // The number of pages of the current document so far.
    int PageCount() const { return pageCount_; }

private:
    enum class Kind { kPrinter, kPdf };

    QtPageSurface(Kind kind, std::unique_ptr<QPrinter> printer);

    double UnitsPerInch() const;
    double PixelsPerUnit() const { return Resolution() / UnitsPerInch(); }
    uint16_t FontIndex();
    const QFontMetricsF& Metrics() const;
    double InchesOf(const QString& text) const;
    bool Started();  // starts the document at the first text; false once it has failed
    bool BeginPainter();
    void PaintPage(std::size_t index);
    void Fail(std::string message);
    kartolin::Status Refuse(std::string_view what) const;
    void Reset();

    Kind kind_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    mutable std::vector<std::string> printerNames_;  // the list of the last InstalledPrinters()
    std::string pdfPath_;
    QString pdfTemp_;
    bool pdfCopy_ = false;  // the target is a device or pipe: the PDF is copied into it

    SurfaceScale scale_ = SurfaceScale::kDevicePixels;
    QFont font_;
    mutable std::optional<QFontMetricsF> metrics_;  // of font_ on MeasureDevice()
    // The design advances of a fixed-pitch font_'s characters in inches, a table filled as
    // characters come: measuring through Qt's text layout at a fine resolution loads every
    // glyph's outline, which cost most of a printed listing's time.
    struct AdvanceTable;
    mutable std::shared_ptr<AdvanceTable> advances_;
    double xInches_ = 0;
    double yInches_ = 0;

    bool started_ = false;
    PrintedPages pages_;   // finished pages not yet painted, then the current page
    PreviewSink preview_;  // set for a preview: the document goes there instead of the printer
    int pageCount_ = 0;
    kartolin::Status status_;
};

}  // namespace kartolin::printer::qt
