#include "printer/pdf/PdfOutput.h"

#include "printer/PaperSize.h"
#include "printer/PrinterWriter.h"
#include "printer/pdf/PdfSurface.h"
#include "printer/pdf/PdfTarget.h"

namespace kartolin::printer::pdf {

std::unique_ptr<mdlPrint::Writer> MakePdfWriter(mdlScan::RunContext& ctx) {
    if (ctx.run.OutputKind != mdlVars::kOutputPdf) return nullptr;
    auto surface = std::make_unique<PdfSurface>(FileTarget(ctx.run.OutputFileName),
                                                mdlPrintPrinter::ResolvePaper(ctx.settings.PaperSize));
    return std::make_unique<mdlPrintPrinter::PrinterWriter>(ctx, std::move(surface));
}

}  // namespace kartolin::printer::pdf
