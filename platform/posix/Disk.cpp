/*
 * Looks up the free and total bytes of the file system holding a path, and the label of its
 * volume. The sizes come from statvfs; the label comes from matching the path's device number
 * against the links udev keeps in /dev/disk/by-label. Failures carry no reason: the sizes come
 * back as nullopt and the label as an empty string.
 */
#include "platform/Disk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <string>

namespace kartolin::platform {

std::optional<DiskSpace> FreeSpace(const std::string& path) {
    struct statvfs vfs;
    if (path.empty() || statvfs(path.c_str(), &vfs) != 0) return std::nullopt;
    DiskSpace space;
    // Both counts are in units of f_frsize, and are widened to 64 bits before the product so that
    // it cannot wrap at 32.
    space.freeBytes = static_cast<uint64_t>(vfs.f_bfree) * static_cast<uint64_t>(vfs.f_frsize);
    space.totalBytes = static_cast<uint64_t>(vfs.f_blocks) * static_cast<uint64_t>(vfs.f_frsize);
    return space;
}

namespace {

// udev writes unsafe characters of a label as \xNN.
std::string DecodeLabel(const std::string& encoded) {
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        // Needs both digits to be present: in "My\x20Disk" they sit at i + 2 and i + 3, and the
        // result is "My Disk". An incomplete escape is copied as it stands.
        if (encoded[i] == '\\' && i + 3 < encoded.size() && encoded[i + 1] == 'x') {
            const std::string hex = encoded.substr(i + 2, 2);
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(encoded[i]);
    }
    return out;
}

}  // namespace

std::string VolumeLabel(const std::string& path) {
    struct stat target;
    if (path.empty() || stat(path.c_str(), &target) != 0) return {};
    const std::string byLabel = "/dev/disk/by-label";
    DIR* dir = opendir(byLabel.c_str());
    if (!dir) return {};
    std::string label;
    while (const struct dirent* d = readdir(dir)) {
        if (d->d_name[0] == '.') continue;
        struct stat device;
        const std::string link = byLabel + "/" + d->d_name;
        // stat follows the link to the device node, so st_rdev is the number of the device itself,
        // while the path's st_dev is the device its file system lies on.
        if (stat(link.c_str(), &device) == 0 && S_ISBLK(device.st_mode) && device.st_rdev == target.st_dev) {
            label = DecodeLabel(d->d_name);
            break;
        }
    }
    closedir(dir);
    return label;
}

}  // namespace kartolin::platform
