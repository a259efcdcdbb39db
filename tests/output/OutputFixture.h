// A run context for writer tests: default settings, English texts for the messages the
// writers use, C-locale separators, a fixed clock and a StringSink as output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/OutputSink.h"
#include "scan/RunContext.h"
#include "tests/support/TempTree.h"

namespace outputtest {

inline const std::vector<std::pair<int, const char*>> kTexts{
    {32, "Name"},      {33, "MS-DOS name"}, {35, "Date/Time"}, {47, "kb"},
    {113, "file"},     {114, "files"},      {115, "in"},       {116, "directory"},
    {117, "directories"}, {118, "free of"}, {119, "(no label)"}, {120, "Directory"},
    {121, "Files"},    {122, "Size"},       {123, "T.Files"},  {124, "T.Size"},
    {125, "Attr."},    {126, "Directory"},  {127, "<DIR>"},    {128, "b"},
    {129, "kb"},       {130, "Mb"},         {131, "Gb"},       {132, "Tb"},
    {134, "Size"},     {137, "Folder"},
};

struct Fixture {
    mdlVars::Settings settings;
    mdlVars::RunState run;
    mdlVars::MessageTable messages;
    platform::LocaleFormats locale{",", ".", "/", ":", "mm/dd/yy"};
    mdlPrint::StringSink sink;
    mdlScan::RunContext ctx{settings, run, messages, locale};

    explicit Fixture(int32_t outputKind = mdlVars::kOutputText) {
        for (const auto& [n, text] : kTexts) messages.at(n) = text;
        settings.Path = "/data/Listing";
        run.OutputKind = outputKind;
        run.DateFormatString = "dd/mm/yyyy";
        ctx.sink = &sink;
        ctx.now = [] { return testsupport::UtcSeconds(2024, 3, 5, 14, 7, 30); };
    }
    const std::string& text() const { return sink.text(); }
};

inline mdlScan::FileRecord File(std::string name, std::string sizeText, std::string dateText = "02/01/2023 09:15",
                                std::string attrText = " a   ", int32_t level = 0) {
    mdlScan::FileRecord r;
    r.ShortName = name;  // the long name in lower case, as on file systems without short names
    for (char& c : r.ShortName) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    r.Name = std::move(name);
    r.SizeText = std::move(sizeText);
    r.DateText = std::move(dateText);
    r.AttrText = std::move(attrText);
    r.Level = level;
    return r;
}

// The lines of a listing, split at CR LF (a final CR LF ends the last line).
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace outputtest
