#include "output/Dispatcher.h"
#include "output/html/HtmlWriter.h"
#include "output/text/TextWriter.h"
#include "output/xml/XmlWriter.h"

namespace mdlPrint {

std::unique_ptr<Writer> MakeFileWriter(mdlScan::RunContext& ctx) {
    switch (ctx.run.OutputKind) {
        case mdlVars::kOutputText:
        case mdlVars::kOutputTabDelimited:
        case mdlVars::kOutputCsv:
            // HTML and XML stay UTF-8, which their documents declare; plain text is read
            // by programs that expect the system's character set.
            if (ctx.sink) ctx.sink->UseSystemCodePage();
            return std::make_unique<mdlPrintText::TextWriter>(ctx);
        case mdlVars::kOutputHtml:
            return std::make_unique<mdlPrintHTML::HtmlWriter>(ctx);
        case mdlVars::kOutputXml:
            return std::make_unique<mdlPrintXML::XmlWriter>(ctx);
        default:  // the printer writer is made by the printing code; any other kind writes nothing
            return nullptr;
    }
}

}  // namespace mdlPrint
