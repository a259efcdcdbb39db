/*
 * Shows or prints pages that are already laid out. RenderPage and Print both go through
 * PrintedPages::Paint at the printer's resolution, so the preview differs from the printout only
 * in the painter's scaling and its offset on the sheet.
 */
#include "printer/qt/PreviewDocument.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <string>
#include <utility>

namespace kartolin::printer::qt {

PreviewDocument::PreviewDocument(std::unique_ptr<QPrinter> printer, PrintedPages pages)
    : printer_(std::move(printer)), pages_(std::move(pages)) {}

// Defined here because the header only declares QPrinter, and the unique_ptr needs the full type
// to delete it.
PreviewDocument::~PreviewDocument() = default;

QSizeF PreviewDocument::SheetSize() const { return printer_->pageLayout().fullRect(QPageLayout::Point).size(); }

QString PreviewDocument::PrinterName() const { return printer_->printerName(); }

QImage PreviewDocument::RenderPage(int index, double dpi) {
    const QSizeF sheet = SheetSize();
    // A point is 1/72 inch: a width of 612 points at 96 dpi gives 816 pixels.
    const QSize pixels(static_cast<int>(std::lround(sheet.width() * dpi / 72)),
                       static_cast<int>(std::lround(sheet.height() * dpi / 72)));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image claims the printer's resolution, so fonts get the printer's sizes, and the
    // painter scales the printer's pixels down to the image's.
    const int resolution = printer_->resolution();
    const int dotsPerMetre = static_cast<int>(std::lround(resolution / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At 96 dpi for a printer of 1200 the factor is 0.08. The translation follows the scaling, so
    // its offset counts in printer pixels; it moves the origin from the sheet's corner to that of
    // the paintable area.
    painter.scale(dpi / resolution, dpi / resolution);
    painter.translate(printer_->pageLayout().paintRectPixels(resolution).topLeft());
    painter.setPen(Qt::black);
    // An index out of range leaves a blank sheet.
    if (index >= 0) pages_.Paint(painter, static_cast<std::size_t>(index), resolution);
    painter.end();
    return image;
}

kartolin::Status PreviewDocument::Print() {
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        return kartolin::Error{"cannot start the print job on " + printer_->printerName().toStdString(), 0};
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Starting the painter already provides the first page, so a new one is requested only
        // between pages.
        if (i > 0 && !printer_->newPage()) {
            painter.end();
            return kartolin::Error{"cannot print the page " + std::to_string(i + 1), 0};
        }
        pages_.Paint(painter, i, printer_->resolution());
    }
    if (!painter.end()) return kartolin::Error{"the print job failed", 0};
    return {};
}

}  // namespace kartolin::printer::qt
