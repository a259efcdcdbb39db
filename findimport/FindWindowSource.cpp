/*
 * Produces the find list from a search window's result list: it picks a window, copies its rows
 * out as text and hands them to the writer. ListFromFindWindow drives this, asking a
 * FindWindowSource for the windows and passing the chosen handle to ReadFindWindowList. Both share
 * ctx, whose CancelRequested flag ends the reading early and also tells the caller that nothing
 * was printed, since Flow::Continue is returned in that case too.
 */
#include "findimport/FindWindowSource.h"
#include "lang/Msg.h"

namespace kartolin::findimport {

using lang::Msg;

namespace {

#ifndef _WIN32
// Linux desktops have no search windows whose result lists could be read. (The Windows
// source is platform/win32/FindWindowSource.cpp.)
class NoFindWindows final : public FindWindowSource {
public:
    std::vector<FindWindow> ListWindows() override { return {}; }
    int32_t RowCount(int64_t) override { return 0; }
    std::string ReadCell(int64_t, int32_t, int32_t) override { return {}; }
};
#endif

void Cancel(listing::RunContext& ctx) { ctx.run.CancelRequested.store(true); }

}  // namespace

#ifndef _WIN32
std::unique_ptr<FindWindowSource> MakeFindWindowSource() { return std::make_unique<NoFindWindows>(); }
#endif

std::vector<listing::FindRecord> ReadFindWindowList(const listing::RunContext& ctx, FindWindowSource& source,
                                                    int64_t handle) {
    // The row count is asked once, before the loop, and a count of 0 gives an empty result. The
    // flag is tested after a row is stored, so a run cancelled beforehand still reads one row if
    // there is one.
    std::vector<listing::FindRecord> rows;
    const int32_t count = source.RowCount(handle);
    for (int32_t row = 0; row < count; ++row) {
        listing::FindRecord record;
        record.Name = source.ReadCell(handle, row, 0);
        record.Folder = source.ReadCell(handle, row, 1);
        record.SizeText = source.ReadCell(handle, row, 2);
        record.DateText = source.ReadCell(handle, row, 4);  // column 3 is not read
        rows.push_back(std::move(record));
        if (ctx.run.CancelRequested.load()) break;
    }
    return rows;
}

listing::Flow ListFromFindWindow(listing::RunContext& ctx, listing::Writer& out) {
    // Owns only the fallback source. A source from ctx.findWindows is borrowed and is not deleted
    // here.
    std::unique_ptr<FindWindowSource> own;
    FindWindowSource* source = ctx.findWindows;
    if (!source) {
        own = MakeFindWindowSource();
        source = own.get();
    }
    const std::vector<FindWindow> windows = source->ListWindows();
    if (windows.empty()) {
        if (ctx.showMessage) ctx.showMessage(ctx.messages[Msg::NoFindWindowOpen]);
        Cancel(ctx);
        return listing::Flow::Continue;
    }
    std::size_t chosen = 0;
    if (windows.size() > 1 && ctx.chooseFindWindow) {
        const std::optional<std::size_t> choice = ctx.chooseFindWindow(windows);
        // A choice beyond the list counts as a cancelled one, which keeps the index below in
        // range.
        if (!choice || *choice >= windows.size()) {
            Cancel(ctx);
            return listing::Flow::Continue;
        }
        chosen = *choice;
    }
    ctx.FindTitle = windows[chosen].title;
    const std::vector<listing::FindRecord> rows = ReadFindWindowList(ctx, *source, windows[chosen].handle);
    // Rows read before a cancel are incomplete, so they are dropped rather than printed.
    if (ctx.run.CancelRequested.load()) return listing::Flow::Continue;
    return out.PrintFindList(ctx.FindTitle, rows);
}

}  // namespace kartolin::findimport
