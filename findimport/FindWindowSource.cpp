#include "findimport/FindWindowSource.h"

namespace kartolin::findimport {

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

void ReadFindWindowList(listing::RunContext& ctx, FindWindowSource& source, int64_t handle) {
    auto& rows = ctx.lists.FindList;
    rows.clear();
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
}

void ListFromFindWindow(listing::RunContext& ctx, listing::Writer& out) {
    std::unique_ptr<FindWindowSource> own;
    FindWindowSource* source = ctx.findWindows;
    if (!source) {
        own = MakeFindWindowSource();
        source = own.get();
    }
    const std::vector<FindWindow> windows = source->ListWindows();
    if (windows.empty()) {
        if (ctx.showMessage) ctx.showMessage(ctx.messages[138]);
        Cancel(ctx);
        return;
    }
    std::size_t chosen = 0;
    if (windows.size() > 1 && ctx.chooseFindWindow) {
        const std::optional<std::size_t> choice = ctx.chooseFindWindow(windows);
        if (!choice || *choice >= windows.size()) {
            Cancel(ctx);
            return;
        }
        chosen = *choice;
    }
    ctx.lists.FindTitle = windows[chosen].title;
    ReadFindWindowList(ctx, *source, windows[chosen].handle);
    if (!ctx.run.CancelRequested.load()) out.PrintFindList();
}

}  // namespace kartolin::findimport
