// A printed document kept for the print preview instead of being printed: its pages as the
// printer's surface laid them out, on that printer with its settings (copies, duplex,
// paper). The preview shows images of the pages; Print sends exactly those pages.
#pragma once

#include <QImage>
#include <QSizeF>

#include <memory>

#include "platform/Result.h"
#include "printer/qt/PrintedPages.h"

class QPrinter;

namespace kartolin::printer::qt {

class PreviewDocument {
public:
    PreviewDocument(std::unique_ptr<QPrinter> printer, PrintedPages pages);
    ~PreviewDocument();
    PreviewDocument(const PreviewDocument&) = delete;
    PreviewDocument& operator=(const PreviewDocument&) = delete;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The whole sheet, in points.
    QSizeF SheetSize() const;
    // Page `index` (from 0) as a picture of the whole sheet at `dpi` dots per inch, white
    // paper, the strips the printer cannot reach included.
    QImage RenderPage(int index, double dpi);
    // Prints the pages on the printer; the first failure.
    kartolin::Status Print();
    QString PrinterName() const;

private:
    std::unique_ptr<QPrinter> printer_;
    PrintedPages pages_;
};

}  // namespace kartolin::printer::qt
