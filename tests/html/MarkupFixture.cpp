/*
 * Holds the golden-file check, which either replaces the stored file with the actual text or reads
 * it whole and compares the two.
 */
#include "tests/html/MarkupFixture.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace markuptest {

void ExpectGolden(const std::string& name, const std::string& actual) {
    const std::string path = GoldenPath(name);
    const char* update = std::getenv("KARTOLIN_UPDATE_GOLDEN");
    if (update != nullptr && std::string_view(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // ASSERT_TRUE leaves only this function, so the calling test goes on after a missing file.
    ASSERT_TRUE(in.good()) << "missing golden file " << path;
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(expected, actual) << "output differs from " << path;
}

}  // namespace markuptest
