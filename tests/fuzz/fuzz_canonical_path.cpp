// CanonicalPath on arbitrary texts, relative ones taken against a small fixture tree with
// names that differ only in case, names holding wildcard characters, a symlink loop and a
// dangling symlink. The result is empty or an absolute, normalised path, and normalising
// it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/Names.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace kartolin;

using fuzzsupport::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzzsupport::FixtureTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return -1;  // longer than any path the system opens
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = text::CanonicalPath(text);
    if (path.empty()) return 0;

    Check(path.front() == '/', "not absolute", path);
    Check(path == "/" || path.back() != '/', "ends in a separator", path);
    Check(path.find('\0') == std::string::npos, "holds a NUL", path);
    const std::string wrapped = path == "/" ? path : path + "/";
    Check(wrapped.find("//") == std::string::npos, "holds an empty component", path);
    Check(wrapped.find("/./") == std::string::npos, "holds a \".\" component", path);
    Check(wrapped.find("/../") == std::string::npos, "holds a \"..\" component", path);
    Check(text::CanonicalPath(path) == path, "normalising twice changes the path", path);
    return 0;
}
