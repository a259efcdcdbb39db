// The PDF file of a run (OutputKind kOutputPdf): the printer writer over a PdfSurface that
// writes the file named by OutputFileName ("-" for standard output), on the sheet of the
// PaperSize setting. Needs no display and no Qt.
#pragma once

#include <memory>

#include "output/Writer.h"
#include "scan/RunContext.h"

namespace kartolin::printer::pdf {

// Null for any other output kind.
std::unique_ptr<mdlPrint::Writer> MakePdfWriter(mdlScan::RunContext& ctx);

}  // namespace kartolin::printer::pdf
