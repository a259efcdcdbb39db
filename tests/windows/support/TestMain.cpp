// The main() of every Windows test program: the language files come from the source tree,
// temporary fixtures go to the user's temporary directory. Time zone and locale are set by
// the caller (make test-windows runs Wine with TZ=UTC in a fresh prefix).
#include <gtest/gtest.h>

#include <windows.h>

#include <clocale>
#include <string>

#include "platform/win32/WinText.h"

using namespace kartolin;

int main(int argc, char** argv) {
    const std::wstring resources = platform::win32::SystemPath(std::string(KARTOLIN_SOURCE_DIR) + "/resources");
    SetEnvironmentVariableW(L"KARTOLIN_DATA_DIR", resources.c_str());
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
