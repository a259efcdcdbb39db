// The PDF file of a run (OutputKind kOutputPdf): the printer writer over a PdfSurface that
// writes the file named by OutputFileName ("-" for standard output), on the sheet of the
// PaperSize setting. Needs no display and no Qt.
#pragma once

#include <memory>

#include "listing/Writer.h"
#include "listing/RunContext.h"

namespace kartolin::printer::pdf {

// Null for any other output kind.
std::unique_ptr<listing::Writer> MakePdfWriter(listing::RunContext& ctx);

}  // namespace kartolin::printer::pdf
