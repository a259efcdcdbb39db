/*
 * Turns the settings and run state into the short texts around a listing. ExpandHeaderFields
 * replaces the field codes one after another and calls VolumeLabel and FilterDescription only when
 * their code occurs in the text. The functions keep no state of their own, and wording comes from
 * the message table.
 */
#include "output/Fields.h"

#include <array>
#include <cstdint>

#include "platform/Disk.h"
#include "platform/Time.h"
#include "text/DateText.h"
#include "text/FileRoutines.h"
#include "text/Names.h"
#include "lang/Msg.h"

namespace kartolin::output {

using lang::Msg;

using text::ReplaceAll;

// The steps run in the order %p, %l, %f, %g, %d, %t, %n, and that order decides the result. With
// the Header "%p %n", the path "a%n" and page 3, the first step gives "a%n %n" and the last one
// "a3 3".
std::string ExpandHeaderFields(const listing::RunContext& ctx, bool header, std::optional<std::string_view> path) {
    const settings::Settings& s = ctx.settings;
    std::string text = header ? s.Header : s.Footer;
    // Find lists have no root, volume or filter: codes 1 to 4 become empty.
    const bool findList = s.Format == settings::kFindWindowList || s.Format == settings::kListFile;

    // Each step works on the result of the one before, so a code inside an inserted value is
    // replaced by a later step, never by an earlier one.
    text = ReplaceAll(text, "%p", findList ? std::string() : path ? std::string(*path) : s.Path);
    if (text.find("%l") != std::string::npos) {  // the label needs a look at the disk
        text = ReplaceAll(text, "%l", findList ? std::string() : VolumeLabel(s, ctx.messages));
    }
    const bool nameFilter = s.Filter[settings::kFilterName];
    text = ReplaceAll(text, "%f", findList || !nameFilter ? std::string() : s.FilterName);
    // The search looks at the text built so far, so a "%g" brought in by a path, label or name
    // pattern is expanded too.
    if (text.find("%g") != std::string::npos) {
        text = ReplaceAll(text, "%g", findList ? std::string() : FilterDescription(s, ctx.messages, ctx.locale));
    }
    // One clock reading serves both codes, so date and time belong to the same moment even when
    // midnight passes in between. A clock set in ctx.now takes precedence over the system's.
    if (text.find("%d") != std::string::npos || text.find("%t") != std::string::npos) {
        const int64_t now = ctx.now ? ctx.now() : platform::NowSeconds();
        const platform::LocalDateTime local = platform::ToLocalTime(now);
        text = ReplaceAll(text, "%d", text::FormatDate(ctx.run.DateFormatString, local, ctx.locale));
        text = ReplaceAll(text, "%t", text::FormatDate("hh:nn", local, ctx.locale));
    }
    text = ReplaceAll(text, "%n", std::to_string(static_cast<int16_t>(ctx.run.PageNumber)));
    return text;
}

// Joins the active filters in the order name, size, date. The pattern "*.txt" with a minimum size
// of 100 first gives "*.txt, >100 " plus the unit and ", ", and the cut at the end drops that last
// separator.
std::string FilterDescription(const settings::Settings& settings, const lang::MessageTable& messages,
                              const platform::LocaleFormats& locale) {
    std::string text;
    if (settings.Filter[settings::kFilterName]) {
        text += settings.FilterName;
        text += ", ";
    }
    if (settings.Filter[settings::kFilterSize]) {
        // FilterSizeMin is a flag that picks the direction; the limit itself is FilterSize.
        text += settings.FilterSizeMin ? ">" : "<";
        text += std::to_string(settings.FilterSize);
        text += ' ';
        text += messages[Msg::FilterSizeUnit];
        text += ", ";
    }
    if (settings.Filter[settings::kFilterDate]) {
        const auto asLocal = [](const settings::CivilDate& d) {
            platform::LocalDateTime t;
            t.year = d.year;
            t.month = d.month;
            t.day = d.day;
            return t;
        };
        text += text::FormatDate(locale.shortDatePattern, asLocal(settings.FilterDateMin), locale);
        text += " - ";
        text += text::FormatDate(locale.shortDatePattern, asLocal(settings.FilterDateMax), locale);
        text += ", ";
    }
    // Every part ends in ", ": cutting before the last comma removes the final separator,
    // also when a name pattern holds commas itself.
    const std::size_t comma = text::LastInStr(text, ",");
    // LastInStr counts from 1 and gives 0 for no match: in "*.txt, " the comma is at 6, so 5
    // characters stay. Without an active filter the text is empty and remains so.
    text.resize(comma > 0 ? comma - 1 : 0);
    return text;
}

// The table is indexed by the Format value, so its entries must stay in the order of those values.
std::optional<Msg> StyleName(int32_t format) {
    static constexpr std::array<Msg, 7> kNames{
        Msg::StyleNoSubdirectories, Msg::StyleWithSubdirectories, Msg::StyleTree,        Msg::StyleDirectoryView,
        Msg::StyleFullPathList,     Msg::StyleFindList,           Msg::StyleTextFileList};
    // Format 6 gets the last name; 7 and -1 give none.
    if (format < 0 || static_cast<std::size_t>(format) >= kNames.size()) return std::nullopt;
    return kNames[static_cast<std::size_t>(format)];
}

std::string VolumeLabel(const settings::Settings& settings, const lang::MessageTable& messages) {
    const std::string label = platform::VolumeLabel(settings.Path);
    if (label.empty()) return messages[Msg::NoVolumeLabel];
    return text::DisplayCase(label);
}

}  // namespace kartolin::output
