// The search windows of the desktop shell whose result lists style 5 lists, and the
// reading of such a list. The platform supplies the source; on Linux there are no such
// windows, so style 5 always ends with message 138.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/Dispatcher.h"
#include "scan/RunContext.h"

namespace mdlFind {

struct FindWindow {
    std::string title;
    int64_t handle = 0;  // the window's result list
};

class FindWindowSource {
public:
    virtual ~FindWindowSource() = default;
    // The open search windows, in the order the desktop gives them.
    virtual std::vector<FindWindow> ListWindows() = 0;
    // Rows of a window's result list.
    virtual int32_t RowCount(int64_t handle) = 0;
    // The text of one cell (row, column) of a window's result list.
    virtual std::string ReadCell(int64_t handle, int32_t row, int32_t column) = 0;
};

// The platform's source (on Linux: one that finds no window).
std::unique_ptr<FindWindowSource> MakeFindWindowSource();

// Fills FindList from a window's result list: columns 0 (name), 1 (folder), 2 (size)
// and 4 (date); stops after a row when CancelRequested is set.
void ReadFindWindowList(mdlScan::RunContext& ctx, FindWindowSource& source, int64_t handle);

// Style 5: finds the search windows (ctx.findWindows, else the platform's), lets the user
// choose one when there are several, reads it and prints the find list. With no window,
// message 138 is shown and the run is cancelled; so is a cancelled choice.
void ListFromFindWindow(mdlScan::RunContext& ctx, mdlPrint::Dispatcher& out);

}  // namespace mdlFind
