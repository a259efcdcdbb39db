#include "output/Fields.h"

#include <cstdint>

#include "platform/Disk.h"
#include "platform/Time.h"
#include "scan/DateText.h"
#include "scan/FileRoutines.h"
#include "scan/Names.h"

namespace mdlPrint {

using mdlFileRoutines::ReplaceAll;

std::string ExpandHeaderFields(const mdlScan::RunContext& ctx, bool header, std::optional<std::string_view> path) {
    const mdlVars::Settings& s = ctx.settings;
    std::string text = header ? s.Header : s.Footer;
    // Find lists have no root, volume or filter: codes 1 to 4 become empty.
    const bool findList = s.Format == mdlVars::kFindWindowList || s.Format == mdlVars::kListFile;

    // Each step works on the result of the one before, so a code inside an inserted value is
    // replaced by a later step, never by an earlier one.
    text = ReplaceAll(text, "%p", findList ? std::string() : path ? std::string(*path) : s.Path);
    if (text.find("%l") != std::string::npos) {  // the label needs a look at the disk
        text = ReplaceAll(text, "%l", findList ? std::string() : VolumeLabel(s, ctx.messages));
    }
    const bool nameFilter = s.Filter[mdlVars::kFilterName];
    text = ReplaceAll(text, "%f", findList || !nameFilter ? std::string() : s.FilterName);
    if (text.find("%g") != std::string::npos) {
        text = ReplaceAll(text, "%g", findList ? std::string() : FilterDescription(s, ctx.messages, ctx.locale));
    }
    if (text.find("%d") != std::string::npos || text.find("%t") != std::string::npos) {
        const int64_t now = ctx.now ? ctx.now() : platform::NowSeconds();
        const platform::LocalDateTime local = platform::ToLocalTime(now);
        text = ReplaceAll(text, "%d", mdlScan::FormatDate(ctx.run.DateFormatString, local, ctx.locale));
        text = ReplaceAll(text, "%t", mdlScan::FormatDate("hh:nn", local, ctx.locale));
    }
    text = ReplaceAll(text, "%n", std::to_string(static_cast<int16_t>(ctx.run.PageNumber)));
    return text;
}

std::string FilterDescription(const mdlVars::Settings& settings, const mdlVars::MessageTable& messages,
                              const platform::LocaleFormats& locale) {
    std::string text;
    if (settings.Filter[mdlVars::kFilterName]) {
        text += settings.FilterName;
        text += ", ";
    }
    if (settings.Filter[mdlVars::kFilterSize]) {
        text += settings.FilterSizeMin ? ">" : "<";
        text += std::to_string(settings.FilterSize);
        text += ' ';
        text += messages[47];
        text += ", ";
    }
    if (settings.Filter[mdlVars::kFilterDate]) {
        const auto asLocal = [](const mdlVars::CivilDate& d) {
            platform::LocalDateTime t;
            t.year = d.year;
            t.month = d.month;
            t.day = d.day;
            return t;
        };
        text += mdlScan::FormatDate(locale.shortDatePattern, asLocal(settings.FilterDateMin), locale);
        text += " - ";
        text += mdlScan::FormatDate(locale.shortDatePattern, asLocal(settings.FilterDateMax), locale);
        text += ", ";
    }
    // Every part ends in ", ": cutting before the last comma removes the final separator,
    // also when a name pattern holds commas itself.
    const std::size_t comma = mdlFileRoutines::LastInStr(text, ",");
    text.resize(comma > 0 ? comma - 1 : 0);
    return text;
}

std::string VolumeLabel(const mdlVars::Settings& settings, const mdlVars::MessageTable& messages) {
    const std::string label = platform::VolumeLabel(settings.Path);
    if (label.empty()) return messages[119];
    return mdlScan::DisplayCase(label);
}

}  // namespace mdlPrint
