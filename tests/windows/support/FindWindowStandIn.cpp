// A stand-in for the shell's search window, for the tests of the Find-window source: a
// top-level "#32770" window with the search window's style bits, titled by its first
// argument, holding a "SHELLDLL_DefView" with a report-style "SysListView32" of the
// columns Name, In Folder, Size, Type and Modified. Its rows are the lines of the file
// named by the second argument, cells separated by TAB (UTF-8). It runs until closed.
#include <windows.h>

#include <commctrl.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW view{};
    view.lpfnWndProc = ViewProcedure;
    view.hInstance = GetModuleHandleW(nullptr);
    view.lpszClassName = L"SHELLDLL_DefView";
    RegisterClassW(&view);

    const DWORD searchStyle = 0x00CF0064;
    HWND top = CreateWindowExW(0, L"#32770", argv[1], searchStyle, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
    HWND defView = CreateWindowExW(0, L"SHELLDLL_DefView", L"", WS_CHILD | WS_VISIBLE, 0, 0, 580, 380, top, nullptr,
                                   nullptr, nullptr);
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 560, 360, defView,
                                nullptr, nullptr, nullptr);
    if (!top || !defView || !list) return 1;
    const wchar_t* headings[] = {L"Name", L"In Folder", L"Size", L"Type", L"Modified"};
    for (int c = 0; c < 5; ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 100;
        column.pszText = const_cast<wchar_t*>(headings[c]);
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    std::ifstream rows(argv[2], std::ios::binary);
    std::string line;
    for (int row = 0; std::getline(rows, line); ++row) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::wstring> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(Wide(cell));
        for (int c = 0; c < static_cast<int>(cells.size()) && c < 5; ++c) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.iSubItem = c;
            item.pszText = cells[static_cast<std::size_t>(c)].data();
            SendMessageW(list, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    ShowWindow(top, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (!IsWindow(top)) break;
    }
    return 0;
}
