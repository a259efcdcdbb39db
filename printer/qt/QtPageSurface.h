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
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printer/PageSurface.h"

class QPainter;
class QPrinter;

namespace kartolin::printer::qt {

class QtPageSurface final : public PageSurface {
public:
    // The system's printers; the default printer is current (the first one when the system
    // names no default). Needs a QGuiApplication.
    static std::unique_ptr<QtPageSurface> ForPrinter();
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
    struct TextItem {
        QPointF topLeft;  // device pixels
        QString text;
        uint16_t font;    // index into fonts_
    };
    using Page = std::vector<TextItem>;

    QtPageSurface(Kind kind, std::unique_ptr<QPrinter> printer);

    double UnitsPerInch() const;
    double PixelsPerUnit() const { return Resolution() / UnitsPerInch(); }
    uint16_t FontIndex();
    bool Started();  // starts the document at the first text; false once it has failed
    bool BeginPainter();
    void PaintPage(const Page& page);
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
    std::vector<QFont> fonts_;  // every font used by the document, in first-use order
    double xInches_ = 0;
    double yInches_ = 0;

    bool started_ = false;
    std::vector<Page> pages_;  // finished pages not yet painted, then the current page
    int pageCount_ = 0;
    kartolin::Status status_;
};

}  // namespace kartolin::printer::qt
