// The search windows of the desktop shell whose result lists style 5 lists: what a run
// needs to know of them. The platform's source lives in findimport/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kartolin::listing {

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

}  // namespace kartolin::listing
