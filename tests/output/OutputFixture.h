// A run context for writer tests: default settings, English texts for the messages the
// writers use, C-locale separators, a fixed clock and a StringSink as output.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "listing/OutputSink.h"
#include "listing/RunContext.h"
#include "tests/support/RunFixture.h"
#include "tests/support/TextLines.h"

using namespace kartolin;

namespace outputtest {

using lang::Msg;

// The texts the writers print beyond testsupport::kWriterTexts.
inline constexpr std::pair<lang::Msg, const char*> kTexts[] = {
    {Msg::FilterSizeUnit, "kb"},
};

struct Fixture : testsupport::RunFixture {
    listing::StringSink sink;

    explicit Fixture(int32_t outputKind = settings::kOutputText) : RunFixture(outputKind, kTexts) { ctx.sink = &sink; }
    const std::string& text() const { return sink.text(); }
};

// A record whose short name is the long name in lower case, as on file systems without
// short names.
inline listing::FileRecord File(std::string name, std::string sizeText, std::string dateText = "02/01/2023 09:15",
                                std::string attrText = " a   ", int32_t level = 0) {
    listing::FileRecord r =
        testsupport::File(std::move(name), std::move(sizeText), std::move(dateText), std::move(attrText), level);
    for (char& c : r.ShortName) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

using testsupport::Lines;

}  // namespace outputtest
