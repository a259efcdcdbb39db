/*
 * Splits the run's name filter into patterns and turns its two dates into UTC limits once, then
 * tests entries against them. PrepareNamePatterns must run before MatchesFilter, which reads the
 * patterns and limits from the shared run context and changes nothing. The tests are joined by
 * "and": the first switched-on test that fails rejects the entry, and with no test switched on
 * everything passes.
 */
#include "scan/Filter.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/Attributes.h"
#include "platform/Time.h"
#include "text/Pattern.h"

namespace kartolin::scan {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// UTC seconds of a filter date at 00:00 local time.
int64_t LocalMidnight(const settings::CivilDate& date, int64_t fallback) {
    platform::LocalDateTime local;
    local.year = date.year;
    local.month = date.month;
    local.day = date.day;
    return platform::FromLocalTime(local).value_or(fallback);
}

// An entry needs one plain or "+" pattern that fits and no "-" pattern that fits. A list of "-"
// patterns alone therefore matches nothing.
bool NameMatches(const std::vector<std::string>& patterns, std::string_view name) {
    // The default filter "*.*" fits every name (matching names always hold a dot).
    if (patterns.size() == 1 && patterns.front() == "*.*") return true;

    std::string withDot;
    std::string_view matching = name;
    // A name without a dot is matched with one added, so "README" is tested as "README." and can
    // fit patterns that contain a dot.
    if (name.find('.') == std::string_view::npos) {
        withDot.reserve(name.size() + 1);
        withDot.append(name).push_back('.');
        matching = withDot;
    }
    bool matched = false;
    for (const std::string& pattern : patterns) {
        if (!pattern.empty() && pattern.front() == '-') {
            // An exclusion wins wherever it stands in the list, which is why the loop goes on
            // after a match.
            if (text::FitsPattern(matching, std::string_view(pattern).substr(1))) return false;
        } else if (!pattern.empty() && pattern.front() == '+') {
            if (!matched && text::FitsPattern(matching, std::string_view(pattern).substr(1))) matched = true;
        } else if (!matched && text::FitsPattern(matching, pattern)) {
            matched = true;
        }
    }
    return matched;
}

bool AttributesMatch(const std::array<int16_t, 5>& conditions, uint32_t attributes) {
    // In the order of the Attr setting: archive, read-only, hidden, system, directory.
    static constexpr std::array<uint32_t, 5> kBits{platform::kAttrArchive, platform::kAttrReadOnly,
                                                   platform::kAttrHidden, platform::kAttrSystem,
                                                   platform::kAttrDirectory};
    for (std::size_t i = 0; i < kBits.size(); ++i) {
        const int16_t condition = conditions[i];
        // 2 means the attribute does not matter; 1 demands it set and 0 demands it clear.
        if (condition == 2) continue;
        const int16_t state = (attributes & kBits[i]) != 0 ? 1 : 0;
        if (condition != state) return false;
    }
    return true;
}

}  // namespace

void PrepareNamePatterns(listing::RunContext& ctx) {
    const settings::Settings& s = ctx.settings;
    if (s.Filter[settings::kFilterName]) {
        ctx.PatternList.clear();
        std::string_view rest = s.FilterName;
        for (;;) {
            const auto comma = rest.find(',');
            std::string piece(TrimBlanks(rest.substr(0, comma)));
            // A piece without a dot becomes a prefix pattern: "abc" gives "abc*.*" and "-tmp"
            // gives "-tmp*.*". An empty piece, as in "a,,b", becomes "*.*".
            if (piece.find('.') == std::string::npos) piece += "*.*";
            ctx.PatternList.push_back(std::move(piece));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    ctx.FilterDateMinUtc = LocalMidnight(s.FilterDateMin, std::numeric_limits<int64_t>::min());
    ctx.FilterDateMaxUtc = LocalMidnight(s.FilterDateMax, std::numeric_limits<int64_t>::max());
}

bool MatchesFilter(const listing::RunContext& ctx, const platform::DirEntry& entry) {
    const settings::Settings& s = ctx.settings;
    if (s.Filter[settings::kFilterName] && !NameMatches(ctx.PatternList, entry.name)) return false;

    if (s.Filter[settings::kFilterSize]) {
        // 64 bits: no FilterSize can overflow the threshold.
        const int64_t threshold = int64_t{s.FilterSize} * 1024;
        const uint64_t size = entry.size;
        // The sign is tested before the cast, since a negative threshold would turn into a huge
        // unsigned number.
        const bool below = threshold > 0 && size < static_cast<uint64_t>(threshold);
        const bool above = threshold < 0 || size > static_cast<uint64_t>(threshold);
        // A size equal to the threshold passes either way. With FilterSize 10 the threshold is
        // 10240: as a minimum it rejects 10239, as a maximum 10241.
        if (s.FilterSizeMin ? below : above) return false;
    }

    // Local time and UTC seconds keep their order, so the limits (local midnights) are
    // compared in UTC seconds.
    if (s.Filter[settings::kFilterDate] && (entry.mtime < ctx.FilterDateMinUtc || entry.mtime > ctx.FilterDateMaxUtc)) {
        return false;
    }

    if (s.Filter[settings::kFilterAttributes] && !AttributesMatch(s.Attr, entry.attributes)) return false;
    return true;
}

}  // namespace kartolin::scan
