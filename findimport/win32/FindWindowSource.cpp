// The Find-window source of Windows: the shell's search windows (top-level dialogs of class
// "#32770" with the style bits 0x00CF0064) and the result list of each, the
// "SysListView32" inside its "SHELLDLL_DefView". A cell is read across the process
// boundary: the list-view item request and its text buffer are placed in the list's own
// process (VirtualAllocEx, WriteProcessMemory), the list fills them in answer to
// LVM_GETITEMW, and the text is read back (ReadProcessMemory). A 32-bit shell process
// gets the 32-bit layout of the request.
#include <windows.h>

#include <commctrl.h>

#include <cstring>

#include "findimport/FindWindowSource.h"
#include "platform/win32/WinText.h"

namespace kartolin::findimport {

namespace {

constexpr LONG kSearchWindowStyle = 0x00CF0064;
constexpr int kTextCapacity = 260;       // characters, the terminating NUL included
constexpr UINT kAnswerTimeoutMs = 5000;  // a hung shell window does not hang the run

// LVITEMW as a 32-bit process lays it out (all fields 32-bit, 40 bytes as far as used).
struct ListViewItem32 {
    uint32_t mask;
    int32_t iItem;
    int32_t iSubItem;
    uint32_t state;
    uint32_t stateMask;
    uint32_t pszText;
    int32_t cchTextMax;
    int32_t iImage;
    uint32_t lParam;
    int32_t iIndent;
    int32_t iGroupId;
    uint32_t cColumns;
    uint32_t puColumns;
    uint32_t piColFmt;
    int32_t iGroup;
};

std::wstring ClassOf(HWND window) {
    wchar_t name[256];
    const int n = GetClassNameW(window, name, 256);
    return n > 0 ? std::wstring(name, static_cast<std::size_t>(n)) : std::wstring();
}

std::string TitleOf(HWND window) {
    wchar_t title[256];
    const int n = GetWindowTextW(window, title, 256);
    return n > 0 ? platform::win32::Narrow(std::wstring_view(title, static_cast<std::size_t>(n))) : std::string();
}

bool IsSearchWindow(HWND window) {
    return ClassOf(window) == L"#32770" &&
           (GetWindowLongW(window, GWL_STYLE) & kSearchWindowStyle) == kSearchWindowStyle;
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
    return parent ? FindWindowExW(parent, nullptr, className, nullptr) : nullptr;
}

HWND ResultListOf(HWND searchWindow) {
    return ChildOfClass(ChildOfClass(searchWindow, L"SHELLDLL_DefView"), L"SysListView32");
}

HWND WindowOf(int64_t handle) { return reinterpret_cast<HWND>(static_cast<intptr_t>(handle)); }

std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Memory in the list view's process for one request and its text.
class RemoteBuffer {
public:
    RemoteBuffer() = default;
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    ~RemoteBuffer() { Release(); }

    bool Attach(HWND list) {
        if (list == list_ && memory_) return true;
        Release();
        DWORD processId = 0;
        if (!GetWindowThreadProcessId(list, &processId) || processId == 0) return false;
        process_.reset(OpenProcess(
            PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, FALSE, processId));
        if (!process_.valid()) return false;
        BOOL wow64 = FALSE;
        wow64_ = IsWow64Process(process_.get(), &wow64) && wow64;
        memory_ = static_cast<char*>(
            VirtualAllocEx(process_.get(), nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!memory_ || (wow64_ && reinterpret_cast<uintptr_t>(memory_) > 0xFFFFFFFFu)) {
            Release();
            return false;
        }
        list_ = list;
        return true;
    }

    // The cell's text, or empty when the list does not answer.
    std::string ReadCell(int32_t row, int32_t column) {
        char* remoteText = memory_ + kTextOffset;
        if (!WriteRequest(row, column, remoteText)) return {};
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory_), SMTO_ABORTIFHUNG,
                                 kAnswerTimeoutMs, &answer) ||
            answer == 0)
            return {};
        wchar_t text[kTextCapacity] = {};
        SIZE_T read = 0;
        if (!ReadProcessMemory(process_.get(), remoteText, text, sizeof text, &read)) return {};
        text[kTextCapacity - 1] = L'\0';
        return Trimmed(platform::win32::Narrow(std::wstring_view(text, wcsnlen(text, kTextCapacity))));
    }

private:
    static constexpr SIZE_T kTextOffset = 128;  // beyond either layout of the request
    static constexpr SIZE_T kSize = kTextOffset + kTextCapacity * sizeof(wchar_t);

    bool WriteRequest(int32_t row, int32_t column, char* remoteText) {
        SIZE_T written = 0;
        if (wow64_) {
            ListViewItem32 item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.iSubItem = column;
            item.pszText = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(remoteText));
            item.cchTextMax = kTextCapacity;
            return WriteProcessMemory(process_.get(), memory_, &item, sizeof item, &written) && written == sizeof item;
        }
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = column;
        item.pszText = reinterpret_cast<LPWSTR>(remoteText);
        item.cchTextMax = kTextCapacity;
        return WriteProcessMemory(process_.get(), memory_, &item, sizeof item, &written) && written == sizeof item;
    }

    void Release() {
        if (memory_ && process_.valid()) VirtualFreeEx(process_.get(), memory_, 0, MEM_RELEASE);
        memory_ = nullptr;
        process_.reset();
        list_ = nullptr;
    }

    HWND list_ = nullptr;
    platform::win32::Handle process_;
    char* memory_ = nullptr;  // an address in the other process, never dereferenced here
    bool wow64_ = false;
};

class ShellFindWindows final : public FindWindowSource {
public:
    std::vector<FindWindow> ListWindows() override {
        std::vector<FindWindow> windows;
        // Top-level windows in Z order, as the desktop holds them.
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
            if (!IsSearchWindow(window)) continue;
            // A search window without a result list (closing meanwhile) cannot be listed.
            const HWND list = ResultListOf(window);
            if (!list) continue;
            windows.push_back(FindWindow{TitleOf(window), static_cast<int64_t>(reinterpret_cast<intptr_t>(list))});
        }
        return windows;
    }

    int32_t RowCount(int64_t handle) override {
        DWORD_PTR count = 0;
        if (!SendMessageTimeoutW(WindowOf(handle), LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &count))
            return 0;
        return static_cast<int32_t>(count);
    }

    std::string ReadCell(int64_t handle, int32_t row, int32_t column) override {
        if (!remote_.Attach(WindowOf(handle))) return {};
        return remote_.ReadCell(row, column);
    }

private:
    RemoteBuffer remote_;
};

}  // namespace

std::unique_ptr<FindWindowSource> MakeFindWindowSource() { return std::make_unique<ShellFindWindows>(); }

}  // namespace kartolin::findimport
