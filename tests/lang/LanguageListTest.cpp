// The language list of the Options dialog: which files are listed, their flag pictures,
// keys, order and the selected item.
#include "lang/LanguageList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Directory.h"
#include "tests/lang/LangFixture.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using lang::ListLanguages;
using langtest::kTime;
using langtest::LanguageFile;

// Checks which entries of a data directory ListLanguages offers, in what order, and how a Flag
// text becomes a picture number. The fixture fills a new directory for each test with six language
// files and four entries that must be left out; some tests add a file whose spelling matters
// before they list. Find looks items up by file name, since their position depends on the
// directory. It returns null when nothing matches, and otherwise a pointer into the given list,
// which must outlive it.
const lang::LanguageItem* Find(const lang::LanguageList& list, const std::string& file) {
    for (const auto& item : list.items) {
        if (item.file == file) return &item;
    }
    return nullptr;
}

TEST(FlagPictureTest, ClampsAndTreatsNonNumbersAsZero) {
    // Results stay within 0 to 14, so "15" gives 14 and "-3" gives 0. The whole text must be a
    // number: "12abc" is 0, not 12. Digits too many for an integer still clamp by their sign.
    const std::map<std::string, int> cases = {
        {"0", 0},
        {"1", 1},
        {"2", 2},
        {"14", 14},
        {"15", 14},
        {"20", 14},
        {"-3", 0},
        {"+5", 5},
        {"", 0},
        {"abc", 0},
        {"12abc", 0},
        {"3.5", 0},
        {"99999999999999999999", 14},
        {"-99999999999999999999", 0},
    };
    for (const auto& [text, picture] : cases) EXPECT_EQ(lang::FlagPicture(text), picture) << text;
}

class LanguageListTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.File("english.ini", LanguageFile("English", "2", {{0, "x"}}), kTime);
        tree.File("big.ini", LanguageFile("Big flag", "20", {}), kTime);
        tree.File("negative.ini", LanguageFile("Negative flag", "-3", {}), kTime);
        // nullopt leaves the Flag line out altogether; the picture is then 0, as for a word.
        tree.File("noflag.ini", LanguageFile("No flag", std::nullopt, {}), kTime);
        tree.File("word.ini", LanguageFile("Word flag", "seven", {}), kTime);
        // Blanks around both values are dropped: the item is named "Spaced" and has picture 7.
        tree.File("blanks.ini", LanguageFile("  Spaced  ", "  7  ", {}), kTime);
        // not languages: no Language key, a wrong section, not an .ini name, a folder
        tree.File("settings.ini", "[Settings]\r\nLanguage=english.ini\r\n", kTime);
        tree.File("other.ini", LanguageFile(std::nullopt, "3", {{0, "x"}}), kTime);
        tree.File("readme.txt", LanguageFile("Text file", "2", {}), kTime);
        tree.Dir("folder.ini", kTime);
    }
    testsupport::TempTree tree;
};

TEST_F(LanguageListTest, ListsLanguageFilesWithTheirPictures) {
    const auto list = ListLanguages(tree.root(), "english.ini");
    // The loop below only finds what is expected; this count is what shows that none of the other
    // four entries was listed.
    ASSERT_EQ(list.items.size(), 6u);
    const std::map<std::string, std::pair<std::string, int>> expected = {
        {"english.ini", {"English", 2}}, {"big.ini", {"Big flag", 14}},  {"negative.ini", {"Negative flag", 0}},
        {"noflag.ini", {"No flag", 0}},  {"word.ini", {"Word flag", 0}}, {"blanks.ini", {"Spaced", 7}},
    };
    for (const auto& [file, nameAndPicture] : expected) {
        const auto* item = Find(list, file);
        ASSERT_NE(item, nullptr) << file;
        EXPECT_EQ(item->name, nameAndPicture.first) << file;
        EXPECT_EQ(item->picture, nameAndPicture.second) << file;
    }
}

TEST_F(LanguageListTest, KeysNumberTheItemsInDirectoryOrder) {
    const auto list = ListLanguages(tree.root(), "english.ini");
    // The order the directory delivers, not a sorted one.
    std::vector<std::string> directoryOrder;
    // A second reading of the unchanged directory supplies the expected order.
    auto reader = platform::DirectoryReader::Open(tree.root());
    ASSERT_TRUE(reader.ok());
    platform::DirEntry entry;
    while (reader->Next(entry)) {
        // Entries that are not languages are skipped, so the remaining names should match the
        // items one for one.
        if (Find(list, entry.name)) directoryOrder.push_back(entry.name);
    }
    // Equal sizes make directoryOrder[k] valid for each k below.
    ASSERT_EQ(directoryOrder.size(), list.items.size());
    for (std::size_t k = 0; k < list.items.size(); ++k) {
        EXPECT_EQ(list.items[k].key, "K" + std::to_string(k));
        EXPECT_EQ(list.items[k].file, directoryOrder[k]);
    }
}

TEST_F(LanguageListTest, SelectsTheLanguageSettingWithoutRegardToCase) {
    for (const char* language : {"english.ini", "ENGLISH.INI", "English.Ini"}) {
        const auto list = ListLanguages(tree.root(), language);
        // This must stop the test at -1, because the cast below would turn it into a huge index.
        ASSERT_GE(list.selected, 0) << language;
        EXPECT_EQ(list.items[static_cast<std::size_t>(list.selected)].file, "english.ini") << language;
    }
    // An unknown language selects nothing; the list does not fall back to English as LoadMessages
    // does.
    EXPECT_EQ(ListLanguages(tree.root(), "klingon.ini").selected, -1);
    // A file that is not listed cannot be selected.
    EXPECT_EQ(ListLanguages(tree.root(), "settings.ini").selected, -1);
}

TEST_F(LanguageListTest, ExactSpellingWinsWhenBothCasesExist) {
    // Needs a file system that tells upper and lower case apart, or the two names would be one
    // file.
    tree.File("ENGLISH.INI", LanguageFile("ENGLISH", "2", {}), kTime);
    for (const char* language : {"english.ini", "ENGLISH.INI"}) {
        const auto list = ListLanguages(tree.root(), language);
        ASSERT_GE(list.selected, 0) << language;
        // Taking the first match without regard to case would fail for one of the two spellings,
        // whichever file the directory delivers first.
        EXPECT_EQ(list.items[static_cast<std::size_t>(list.selected)].file, language);
    }
}

TEST_F(LanguageListTest, IniExtensionMatchesWithoutRegardToCase) {
    tree.File("DEUTSCH.INI", LanguageFile("Deutsch", "7", {}), kTime);
    const auto list = ListLanguages(tree.root(), "deutsch.ini");
    const auto* item = Find(list, "DEUTSCH.INI");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->picture, 7);
    // Comparing addresses shows that the selected index leads to the very item Find returned,
    // though the setting is spelled in small letters.
    EXPECT_EQ(&list.items[static_cast<std::size_t>(list.selected)], item);
}

TEST(LanguageListEmptyTest, NoLanguagesGivesAnEmptyList) {
    testsupport::TempTree tree;
    tree.File("settings.ini", "[Settings]\r\nx=1\r\n", kTime);
    const auto list = ListLanguages(tree.root(), "english.ini");
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.selected, -1);
    // A directory that does not exist gives the same result as one without languages: no items and
    // -1.
    const auto missing = ListLanguages(tree.Path("absent"), "english.ini");
    EXPECT_TRUE(missing.items.empty());
    EXPECT_EQ(missing.selected, -1);
}

}  // namespace
