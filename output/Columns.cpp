/*
 * Reads a directory-view column's number through its member pointer and formats it as a size or a
 * grouped count.
 */
#include "output/Columns.h"

#include "text/SizeText.h"

namespace kartolin::output {

std::string ValueText(const DirViewColumn& column, const listing::DirRecord& dir, const listing::RunContext& ctx) {
    const int64_t value = dir.*column.value;
    if (column.kind == DirValue::Size) return text::FormatSize(value, lang::SizeUnits(ctx.messages), ctx.locale);
    return text::FormatGrouped(value, ctx.locale);
}

}  // namespace kartolin::output
