#include "printer/pdf/PdfOutput.h"

#include "printer/PaperSize.h"
#include "printer/PrinterWriter.h"
#include "printer/pdf/PdfSurface.h"
#include "printer/pdf/PdfTarget.h"

namespace kartolin::printer::pdf {

std::unique_ptr<listing::Writer> MakePdfWriter(listing::RunContext& ctx) {
    if (ctx.run.OutputKind != settings::kOutputPdf) return nullptr;
    // The title is the listing's, not the file's: a PDF to standard output is the same file.
    auto surface =
        std::make_unique<PdfSurface>(FileTarget(ctx.run.OutputFileName), printer::ResolvePaper(ctx.settings.PaperSize),
                                     PdfSurface::DefaultThreads(), ctx.settings.Path);
    return std::make_unique<printer::PrinterWriter>(ctx, std::move(surface));
}

}  // namespace kartolin::printer::pdf
