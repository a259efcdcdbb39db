// Golden-file comparison for tests: the actual text against a file next to the test,
// byte for byte. With KARTOLIN_UPDATE_GOLDEN=1 in the environment the file is written
// instead; read the difference carefully before keeping it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace testsupport {

inline bool UpdatingGoldenFiles() {
    const char* update = std::getenv("KARTOLIN_UPDATE_GOLDEN");
    return update != nullptr && std::string_view(update) == "1";
}

inline void ExpectGolden(const std::string& path, const std::string& actual) {
    if (UpdatingGoldenFiles()) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        EXPECT_TRUE(out.good()) << "cannot write golden file " << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing golden file " << path << " (run with KARTOLIN_UPDATE_GOLDEN=1)";
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(expected, actual) << "output differs from " << path;
}

}  // namespace testsupport
