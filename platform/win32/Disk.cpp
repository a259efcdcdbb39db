// Volume queries on Windows: GetDiskFreeSpaceExW for the free and total bytes of the
// volume that holds a path, GetVolumeInformationW for the label of a drive's root.
#include "platform/Disk.h"

#include "platform/win32/WinText.h"

namespace kartolin::platform {

std::optional<DiskSpace> FreeSpace(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::wstring directory = win32::SystemPath(path);
    if (directory.back() != L'\\') directory += L'\\';
    ULARGE_INTEGER availableToCaller;
    ULARGE_INTEGER total;
    ULARGE_INTEGER totalFree;
    if (!GetDiskFreeSpaceExW(directory.c_str(), &availableToCaller, &total, &totalFree)) return std::nullopt;
    // The whole volume's free space, not what the caller's quota leaves.
    return DiskSpace{totalFree.QuadPart, total.QuadPart};
}

std::string VolumeLabel(const std::string& path) {
    // Only a path with a drive letter ("C:\...") names a drive whose label can be asked for.
    if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return {};
    const std::wstring root = win32::SystemPath(path.substr(0, 3));
    wchar_t label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) return {};
    return win32::Narrow(label);
}

}  // namespace kartolin::platform
