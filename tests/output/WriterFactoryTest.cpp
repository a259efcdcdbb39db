// The file writer of each output kind, and none for the printed kinds or a kind without one.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>

#include "output/WriterFactory.h"
#include "output/html/HtmlWriter.h"
#include "output/json/JsonWriter.h"
#include "output/text/TextWriter.h"
#include "output/xml/XmlWriter.h"
#include "run/Dispatcher.h"
#include "tests/output/OutputFixture.h"

using namespace kartolin;

namespace {

using outputtest::Fixture;

// Pins down which writer type MakeFileWriter chooses for the output kind in the context, and that
// a kind it has no writer for yields a null pointer. The table test compares dynamic types, so
// three kinds may share TextWriter. The second test passes the null result on to a Dispatcher,
// which has to carry a run through without it. A new Fixture per kind keeps the cases from sharing
// settings or collected text.
TEST(MakeFileWriter, TheWriterOfEachOutputKind) {
    struct Case {
        int32_t kind;
        std::optional<std::type_index> writer;  // nullopt: no file writer
    };
    const Case cases[] = {
        {settings::kOutputText, typeid(output::TextWriter)},
        {settings::kOutputTabDelimited, typeid(output::TextWriter)},
        {settings::kOutputCsv, typeid(output::TextWriter)},
        {settings::kOutputHtml, typeid(output::HtmlWriter)},
        {settings::kOutputXml, typeid(output::XmlWriter)},
        {settings::kOutputJson, typeid(output::JsonWriter)},
        {settings::kOutputPrinter, std::nullopt},  // made by the printing code
        {settings::kOutputPdf, std::nullopt},
        {-1, std::nullopt},
        {1000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("OutputKind " + std::to_string(c.kind));
        Fixture f(c.kind);
        const std::unique_ptr<listing::Writer> writer = output::MakeFileWriter(f.ctx);
        if (!c.writer) {
            EXPECT_EQ(writer, nullptr);
            continue;
        }
        ASSERT_NE(writer, nullptr);
        // typeid must see the object, not the smart pointer: through a reference to a polymorphic
        // class it yields the derived type, while typeid(writer) would name the unique_ptr for
        // every kind.
        const listing::Writer& made = *writer;
        EXPECT_EQ(std::type_index(typeid(made)), *c.writer);
    }
}

TEST(MakeFileWriter, UnknownKindProducesNoOutputAndNoError) {
    Fixture f(42);
    // The null writer goes in unchecked, so the Dispatcher itself must treat it as nothing to
    // write, answering Continue with a good status.
    run::Dispatcher d(f.ctx, output::MakeFileWriter(f.ctx));
    EXPECT_EQ(d.BeginDocument(), listing::Flow::Continue);
    EXPECT_EQ(d.PrintDirectoryHeader("/data/Listing"), listing::Flow::Continue);
    EXPECT_EQ(d.EndDocument(), listing::Flow::Continue);
    EXPECT_EQ(f.text(), "");
    EXPECT_TRUE(d.status().ok());
}

}  // namespace
