// Attribute bits of a directory entry, with the values the listing logic uses on every
// platform (they are the Windows values; the POSIX layer maps its modes onto them).
#pragma once

#include <cstdint>

namespace kartolin::platform {

inline constexpr uint32_t kAttrReadOnly = 1;
inline constexpr uint32_t kAttrHidden = 2;
inline constexpr uint32_t kAttrSystem = 4;
inline constexpr uint32_t kAttrDirectory = 16;
inline constexpr uint32_t kAttrArchive = 32;

}  // namespace kartolin::platform
