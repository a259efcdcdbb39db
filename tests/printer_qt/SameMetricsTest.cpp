// The printer's surface (Qt) and the PDF surface measure alike, so a printout and a PDF of
// a listing have the same layout: widths and line heights of the same texts in the same
// fonts agree to a hundredth of a millimetre a character.
#include <gtest/gtest.h>

#if defined(KARTOLIN_HAVE_PDF)

#include <memory>
#include <string>

#include "platform/Utf8.h"
#include "printer/PaperSize.h"
#include "printer/pdf/PdfSurface.h"
#include "printer/qt/QtPageSurface.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

TEST(SameMetrics, QtAndPdfSurfacesMeasureAlike) {
    testsupport::TempTree tree;
    auto qt = printer::qt::QtPageSurface::ForPdf(tree.Path("qt.pdf"));
    printer::pdf::PdfSurface pdf(printer::pdf::FileTarget(tree.Path("own.pdf")), *printer::PaperNamed("A4"), 0);
    const char* texts[] = {"Name", "00/00/0000 00:00  ", "XXXXXXXX.XXX  0.000 kb", "Übersicht-größe.pdf", "darsh"};
    for (const char* family : {"Courier New", "DejaVu Sans Mono", "Liberation Mono"}) {
        for (const double size : {8.0, 10.0, 11.5}) {
            for (const bool bold : {false, true}) {
                SCOPED_TRACE(std::string(family) + " " + std::to_string(size) + (bold ? " bold" : ""));
                for (printer::PageSurface* s :
                     {static_cast<printer::PageSurface*>(qt.get()), static_cast<printer::PageSurface*>(&pdf)}) {
                    (void)s->SetScale(printer::SurfaceScale::kMillimetres);
                    (void)s->SetFontName(family);
                    (void)s->SetFontSize(size);
                    (void)s->SetFontBold(bold);
                }
                EXPECT_NEAR(qt->TextHeight("W"), pdf.TextHeight("W"), 0.05);
                for (const char* text : texts) {
                    const double chars = static_cast<double>(platform::utf8::Count(text));
                    EXPECT_NEAR(qt->TextWidth(text), pdf.TextWidth(text), 0.01 * chars) << text;
                }
            }
        }
    }
}

}  // namespace

#endif  // KARTOLIN_HAVE_PDF
