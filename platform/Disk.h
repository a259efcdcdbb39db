// Volume queries: free space (statvfs) and the volume label of the file system holding
// a path (from /dev/disk/by-label on Linux).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kartolin::platform {

struct DiskSpace {
    uint64_t freeBytes = 0;   // f_bfree * f_frsize
    uint64_t totalBytes = 0;  // f_blocks * f_frsize
};

std::optional<DiskSpace> FreeSpace(const std::string& path);

// The label of the volume that holds `path`; empty when it has none or it cannot be told.
std::string VolumeLabel(const std::string& path);

}  // namespace kartolin::platform
