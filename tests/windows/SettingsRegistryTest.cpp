// The per-user settings store in the registry: where the values go, that they come back
// exactly, and that a new process (kartolin.exe) reads what a save wrote.
#include <gtest/gtest.h>

#include <string>

#include "platform/Paths.h"
#include "settings/SettingsStore.h"
#include "settings/Storage.h"
#include "tests/support/TempTree.h"
#include "tests/windows/WindowsFixture.h"

using namespace kartolin;

namespace {

using platform::win32::Narrow;
using platform::win32::Widen;

constexpr const wchar_t* kKeyRoot = L"Software\\VB and VBA Program Settings\\";

// The registry's own answer for one value: its type and text.
std::string RegistryValue(const std::string& application, const std::string& section, const std::string& key) {
    const std::wstring subkey = kKeyRoot + Widen(application) + L"\\" + Widen(section);
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), Widen(key).c_str(), RRF_RT_ANY, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return "<missing>";
    std::wstring text(size / sizeof(wchar_t), L'\0');
    RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), Widen(key).c_str(), RRF_RT_ANY, &type, text.data(), &size);
    text.resize(wcsnlen(text.c_str(), text.size()));
    return (type == REG_SZ ? "REG_SZ:" : "other:") + Narrow(text);
}

void DeleteApplication(const std::string& application) {
    RegDeleteTreeW(HKEY_CURRENT_USER, (kKeyRoot + Widen(application)).c_str());
}

TEST(RegistryStore, ValuesAreRegSzTextUnderTheApplicationsKeyAndComeBackExactly) {
    const std::string application = "Kartolin Registry Test";
    DeleteApplication(application);
    const std::string location = platform::SettingsStorePath(application);
    EXPECT_EQ(location, "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Kartolin Registry Test");

    const struct {
        const char* key;
        const char* value;
    } values[] = {
        {"TextViewer", "C:\\Program Files\\Viewer\\view.exe"},
        {"Header", "  blanks around  "},
        {"Quoted", "\"in quotes\""},
        {"Name", "\xC3\x89t\xC3\xA9 \xE2\x82\xAC"},  // Été €
        {"Empty", ""},
    };
    {
        settings::SettingsStore store(location);
        ASSERT_TRUE(store.Load());  // a store that does not exist yet is empty
        EXPECT_FALSE(store.Get("Settings", "TextViewer").has_value());
        for (const auto& v : values) store.Set("Settings", v.key, v.value);
        store.Set("LastTab", "Options", "2");
        ASSERT_TRUE(store.Save());
    }
    for (const auto& v : values)
        EXPECT_EQ(RegistryValue(application, "Settings", v.key), std::string("REG_SZ:") + v.value) << v.key;
    EXPECT_EQ(RegistryValue(application, "LastTab", "Options"), "REG_SZ:2");

    settings::SettingsStore fresh(location);
    ASSERT_TRUE(fresh.Load());
    for (const auto& v : values) EXPECT_EQ(fresh.Get("settings", v.key), std::string(v.value)) << v.key;
    EXPECT_EQ(fresh.Get("LastTab", "OPTIONS"), "2");

    // A changed value replaces the old one; the others stay.
    fresh.Set("Settings", "Header", "new");
    ASSERT_TRUE(fresh.Save());
    EXPECT_EQ(RegistryValue(application, "Settings", "Header"), "REG_SZ:new");
    EXPECT_EQ(RegistryValue(application, "Settings", "Quoted"), "REG_SZ:\"in quotes\"");
    DeleteApplication(application);
}

// The program's own store, written by a save here and read by kartolin.exe: the keys that
// only the store holds (a filter file never does) shape the unattended run.
TEST(RegistryStore, ANewProcessReadsWhatASaveWrote) {
    const std::string application(settings::kStoreApplication);
    DeleteApplication(application);
    testsupport::TempTree tree;
    const int64_t time = testsupport::UtcSeconds(2021, 3, 4, 5, 6);
    tree.Dir("Listed", time);
    tree.Dir("Listed/Empty Folder", time);
    tree.File("Listed/Report.doc", 1500, time);
    tree.File("Only.ktf", std::string("[Kartolin 3.5]\r\nFormat=1\r\n"), time);
    const std::string line = "/f \"" + tree.Path("Only.ktf") + "\" /d \"" + tree.Path("Listed") + "\" /t t /o \"" +
                             tree.Path("out.txt") + "\" /g";

    ASSERT_EQ(testsupport::RunProgram(line).status, 0);
    const std::string before = testsupport::ReadFile(tree.Path("out.txt"));
    // The empty folder is an entry of its parent; its own block comes only with EmptyDirs.
    const std::string emptyBlock = "Listed\\Empty Folder\r\n";
    ASSERT_NE(before.find("Empty Folder"), std::string::npos) << before;
    EXPECT_EQ(before.find(emptyBlock), std::string::npos) << before;

    {
        settings::Settings settings;
        settings::RunState run;
        settings::SettingsStore store(platform::SettingsStorePath(settings::kStoreApplication));
        ASSERT_TRUE(store.Load());
        settings::SettingsStorage storage(settings, run, store, {}, platform::ReadLocaleFormats());
        settings.EmptyDirs = true;
        settings.TextWidth = 100;
        ASSERT_TRUE(storage.SaveAllSettings());
    }
    EXPECT_EQ(RegistryValue(application, "Settings", "EmptyDirs"), "REG_SZ:True");
    EXPECT_EQ(RegistryValue(application, "Settings", "TextWidth"), "REG_SZ:100");

    ASSERT_EQ(testsupport::RunProgram(line).status, 0);
    const std::string after = testsupport::ReadFile(tree.Path("out.txt"));
    EXPECT_NE(after.find(emptyBlock), std::string::npos) << after;
    // The column headings fill the stored width.
    const std::size_t heading = after.find("Name ");
    ASSERT_NE(heading, std::string::npos) << after;
    EXPECT_EQ(after.find("\r\n", heading) - heading, 100u) << after;
    DeleteApplication(application);
}

}  // namespace
