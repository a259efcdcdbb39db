// Loading the message table: the chosen language file, the English fallback per text,
// placeholders, value cutting and trimming, and the choice of the help file.
#include "lang/Messages.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/lang/LangFixture.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using lang::kMessageCount;
using lang::LoadMessages;
using langtest::kTime;
using langtest::LanguageFile;
using langtest::Numbered;

// Checks how LoadMessages fills the message table: each text comes from the chosen language file,
// else from english.ini, else it stays a numbered placeholder. The fixture's english.ini holds "E"
// plus the key for keys 0 to 300, so a result shows both the file and the key it came from. Tests
// add a second file or replace english.ini, and only then call Load. Loading can also change
// settings.Language, which the fixture keeps so that tests can look at it afterwards. The help
// file is chosen by that final language.
class LoadMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { tree.File("english.ini", LanguageFile("English", "2", Numbered("E", 0, 300)), kTime); }
    lang::LoadedMessages Load(const std::string& language) {
        settings.Language = language;
        return LoadMessages(settings, tree.root());
    }
    testsupport::TempTree tree;
    settings::Settings settings;
};

TEST(MessageTableTest, StartsWithPlaceholders) {
    // A table nobody has filled already has a text for each of these entries, naming its own
    // number.
    const lang::MessageTable table;
    EXPECT_EQ(table[0], "**0**");
    EXPECT_EQ(table[57], "**57**");
    EXPECT_EQ(table[300], "**300**");
}

TEST_F(LoadMessagesTest, EnglishAloneGivesEveryEnglishText) {
    const auto loaded = Load("english.ini");
    EXPECT_EQ(settings.Language, "english.ini");
    for (int n = 0; n < kMessageCount; ++n) EXPECT_EQ(loaded.messages[n], "E" + std::to_string(n));
}

TEST_F(LoadMessagesTest, ChosenFileWinsOverEnglish) {
    // Both ends of the key range are filled, so neither 0 nor 300 may come from English.
    tree.File("nederlands.ini", LanguageFile("Nederlands", "3", Numbered("D", 0, 300)), kTime);
    const auto loaded = Load("nederlands.ini");
    EXPECT_EQ(settings.Language, "nederlands.ini");
    EXPECT_EQ(loaded.messages[0], "D0");
    EXPECT_EQ(loaded.messages[300], "D300");
}

TEST_F(LoadMessagesTest, MissingLanguageFileFallsBackToEnglish) {
    const auto loaded = Load("klingon.ini");
    // The fallback rewrites the setting itself, not just the texts.
    EXPECT_EQ(settings.Language, "english.ini");
    EXPECT_EQ(loaded.messages[42], "E42");
}

TEST_F(LoadMessagesTest, EmptyLanguageFallsBackToEnglish) {
    // An empty setting counts as no file at all and is replaced like an unknown name.
    const auto loaded = Load("");
    EXPECT_EQ(settings.Language, "english.ini");
    EXPECT_EQ(loaded.messages[1], "E1");
}

TEST_F(LoadMessagesTest, AnyEntryOfThatNameKeepsTheLanguage) {
    // A directory is not a readable language file, but its name exists: the setting stays
    // and every text comes from English.
    tree.Dir("odd.ini", kTime);
    const auto loaded = Load("odd.ini");
    EXPECT_EQ(settings.Language, "odd.ini");
    EXPECT_EQ(loaded.messages[7], "E7");
}

TEST_F(LoadMessagesTest, KeysMissingFromTheLanguageComeFromEnglish) {
    // Keys 0 to 99 are present, so 99 is the last text from this file and 100 the first from
    // English.
    tree.File("part.ini", LanguageFile("Part", "1", Numbered("P", 0, 99)), kTime);
    const auto loaded = Load("part.ini");
    EXPECT_EQ(loaded.messages[0], "P0");
    EXPECT_EQ(loaded.messages[99], "P99");
    EXPECT_EQ(loaded.messages[100], "E100");
    EXPECT_EQ(loaded.messages[300], "E300");
}

TEST_F(LoadMessagesTest, DoubleStarCountsAsMissing) {
    auto english = Numbered("E", 0, 300);
    english[12] = "**";
    // Replaces the file SetUp wrote; key 12 is now missing from English too.
    tree.File("english.ini", LanguageFile("English", "2", english), kTime);
    // Key 11 shows that blanks are trimmed before the comparison with "**", as it falls back to
    // "E11".
    tree.File("x.ini", LanguageFile("X", "1", {{10, "**"}, {11, "   **   "}, {12, "**"}, {13, "***"}}), kTime);
    const auto loaded = Load("x.ini");
    EXPECT_EQ(loaded.messages[10], "E10");
    EXPECT_EQ(loaded.messages[11], "E11");
    EXPECT_EQ(loaded.messages[12], "**12**");  // "**" in both files
    EXPECT_EQ(loaded.messages[13], "***");     // only exactly "**" is missing
}

TEST_F(LoadMessagesTest, ValuesAreCutTo299CharactersAndTrimmed) {
    // 400 characters in two letters: the cut to 299 keeps all 150 of "a" and the first 149 of "b",
    // which shows that the end is what goes.
    const std::string longText = std::string(150, 'a') + std::string(250, 'b');
    tree.File("x.ini", LanguageFile("X", "1", {{0, longText}, {1, "   padded text   "}}), kTime);
    const auto loaded = Load("x.ini");
    EXPECT_EQ(loaded.messages[0], longText.substr(0, 299));
    EXPECT_EQ(loaded.messages[1], "padded text");
    EXPECT_EQ(loaded.messages[3], "E3");
}

TEST_F(LoadMessagesTest, EnglishValuesAreCutAndTrimmedToo) {
    auto english = Numbered("E", 0, 300);
    english[5] = std::string(400, 'z');
    english[6] = "  six  ";
    tree.File("english.ini", LanguageFile("English", "2", english), kTime);
    // Holds no numbered texts, so each one is taken from English, where the same limits apply: 400
    // characters become 299.
    tree.File("x.ini", LanguageFile("X", "1", {}), kTime);
    const auto loaded = Load("x.ini");
    EXPECT_EQ(loaded.messages[5], std::string(299, 'z'));
    EXPECT_EQ(loaded.messages[6], "six");
}

TEST_F(LoadMessagesTest, KeysAreDecimalWithoutLeadingZeros) {
    // Keys are matched as text, not as numbers, so "07" does not answer for 7. LanguageFile writes
    // its keys from integers and cannot produce such spellings; the lines are therefore appended,
    // and still belong to [Messages].
    tree.File("x.ini", LanguageFile("X", "1", {}) + "07=zero-seven\r\n+8=plus-eight\r\n-0=minus\r\n", kTime);
    const auto loaded = Load("x.ini");
    EXPECT_EQ(loaded.messages[7], "E7");
    EXPECT_EQ(loaded.messages[8], "E8");
    EXPECT_EQ(loaded.messages[0], "E0");
}

// The first of a key counts, "**" too (then English's text); a second [Messages] section
// is not read.
TEST_F(LoadMessagesTest, TheFirstOfAKeyInTheFirstSectionCounts) {
    tree.File("x.ini",
              LanguageFile("X", "1", {{20, "first"}, {21, "**"}}) +
                  "20=second\r\n21=later\r\n[messages]\r\n22=other section\r\n",
              kTime);
    const auto loaded = Load("x.ini");
    EXPECT_EQ(loaded.messages[20], "first");
    // The search in x.ini ends at the first key 21. Its "**" sends the lookup to English, and
    // "later" is not tried.
    EXPECT_EQ(loaded.messages[21], "E21");
    EXPECT_EQ(loaded.messages[22], "E22");
}

TEST(LoadMessagesNoFilesTest, NeitherFileGivesPlaceholders) {
    testsupport::TempTree tree;
    settings::Settings settings;
    settings.Language = "nederlands.ini";
    const auto loaded = LoadMessages(settings, tree.root());
    // The setting becomes english.ini even though that file does not exist here either.
    EXPECT_EQ(settings.Language, "english.ini");
    for (int n = 0; n < kMessageCount; ++n) {
        EXPECT_EQ(loaded.messages[n], "**" + std::to_string(n) + "**");
    }
    EXPECT_EQ(loaded.messages[57], "**57**");
    // The default help path is given without the file being there, so a caller cannot take it as
    // proof that the file exists.
    EXPECT_EQ(loaded.helpFile, tree.root() + "/kartol40.html");
}

TEST(LoadMessagesNoFilesTest, MissingDataDirectoryGivesPlaceholders) {
    testsupport::TempTree tree;
    settings::Settings settings;
    // An absent directory is handled like an empty one: placeholders and a default help path
    // inside it.
    const auto loaded = LoadMessages(settings, tree.Path("absent"));
    EXPECT_EQ(loaded.messages[0], "**0**");
    EXPECT_EQ(loaded.helpFile, tree.Path("absent") + "/kartol40.html");
}

struct HelpCase {
    const char* language;
    const char* present;   // an extra entry in the data directory ("" for none; "dir:" prefix: a folder)
    const char* expected;  // help file name in the data directory
};

class HelpFileTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpFileTest, ChoosesTheLanguagesHelpElseTheDefault) {
    const HelpCase& c = GetParam();
    testsupport::TempTree tree;
    tree.File("english.ini", LanguageFile("English", "2", {}), kTime);
    // The two dots tell the first from the last: the help name is what stands before the first
    // dot, so this language needs "my.html", not "my.lang.html".
    tree.File("my.lang.ini", LanguageFile("Mine", "1", {}), kTime);
    tree.File("nederlands.ini", LanguageFile("Nederlands", "3", {}), kTime);
    // Without a dot the whole name is used, which gives "noext.html".
    tree.File("noext", LanguageFile("No extension", "1", {}), kTime);
    const std::string present = c.present;
    // The prefix is 4 characters long, hence substr(4). A folder with the right name must not be
    // taken for the help file.
    if (present.starts_with("dir:")) {
        tree.Dir(present.substr(4), kTime);
    } else if (!present.empty()) {
        tree.File(present, "<html></html>", kTime);
    }
    settings::Settings settings;
    settings.Language = c.language;
    // Must run before HelpFileFor below, which needs the language as loading left it:
    // "missing.ini" has become "english.ini" by then.
    const auto loaded = LoadMessages(settings, tree.root());
    EXPECT_EQ(loaded.helpFile, tree.root() + "/" + c.expected);
    // The same rule on its own, with a data directory that already ends in "/".
    EXPECT_EQ(lang::HelpFileFor(settings.Language, tree.root() + "/"), tree.root() + "/" + c.expected);
}

// The "Nederlands.html" row needs a file system that tells case apart, since the help name must
// match exactly. The two "missing.ini" rows show that the help of the replaced language is not
// looked for.
INSTANTIATE_TEST_SUITE_P(Cases, HelpFileTest,
                         ::testing::Values(HelpCase{"nederlands.ini", "nederlands.html", "nederlands.html"},
                                           HelpCase{"nederlands.ini", "", "kartol40.html"},
                                           HelpCase{"nederlands.ini", "dir:nederlands.html", "kartol40.html"},
                                           HelpCase{"nederlands.ini", "Nederlands.html", "kartol40.html"},
                                           HelpCase{"my.lang.ini", "my.html", "my.html"},
                                           HelpCase{"my.lang.ini", "my.lang.html", "kartol40.html"},
                                           HelpCase{"my.lang.ini", "", "kartol40.html"},
                                           HelpCase{"noext", "noext.html", "noext.html"},
                                           // the missing language has become english.ini before the help is chosen
                                           HelpCase{"missing.ini", "english.html", "english.html"},
                                           HelpCase{"missing.ini", "missing.html", "kartol40.html"}));

TEST(HelpFileForTest, HiddenHelpFileDoesNotCount) {
    testsupport::TempTree tree;
    // Cutting ".ini" at its first dot leaves nothing, so the help name would be ".html". That file
    // exists here, and the default must still be chosen.
    tree.File(".html", "<html></html>", kTime);
    EXPECT_EQ(lang::HelpFileFor(".ini", tree.root()), tree.root() + "/kartol40.html");
}

}  // namespace
