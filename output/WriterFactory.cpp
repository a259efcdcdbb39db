#include "output/WriterFactory.h"

#include "listing/OutputSink.h"
#include "output/html/HtmlWriter.h"
#include "output/json/JsonWriter.h"
#include "output/text/TextWriter.h"
#include "output/xml/XmlWriter.h"

namespace kartolin::output {

std::unique_ptr<listing::Writer> MakeFileWriter(listing::RunContext& ctx) {
    switch (ctx.run.OutputKind) {
        case settings::kOutputText:
        case settings::kOutputTabDelimited:
        case settings::kOutputCsv:
            // HTML and XML stay UTF-8, which their documents declare; plain text is read
            // by programs that expect the system's character set.
            if (ctx.sink) ctx.sink->UseSystemCodePage();
            return std::make_unique<output::TextWriter>(ctx);
        case settings::kOutputHtml: return std::make_unique<output::HtmlWriter>(ctx);
        case settings::kOutputXml: return std::make_unique<output::XmlWriter>(ctx);
        case settings::kOutputJson: return std::make_unique<output::JsonWriter>(ctx);
        default:  // the printer writer is made by the printing code; any other kind writes nothing
            return nullptr;
    }
}

}  // namespace kartolin::output
