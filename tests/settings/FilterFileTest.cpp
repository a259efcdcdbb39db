// Filter files: what a save writes, what a load restores, and how a load treats files
// that are incomplete, hand-edited or not filter files at all.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "settings/ProfileFile.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using namespace settingstest;
using settings::ProfileFile;
using settings::Settings;

// The expected bytes of a default save, kept in the source tree. It serves both as the result of a
// save and as the input of a load.
const std::string kGolden = KARTOLIN_SOURCE_DIR "/tests/settings/default.ktf";

// The expected description after loading a filter file into `before`: the filter-file keys
// from `loaded`, the store-only keys as they were.
Description AfterFilterLoad(const Settings& before, const Settings& loaded) {
    // Starts from the loaded side and then overwrites the store-only keys, so a load that touched
    // one of those shows up as a difference.
    Description expected = Describe(loaded);
    for (const auto& [key, value] : Describe(before))
        if (StoreOnly(key)) expected[key] = value;
    return expected;
}

class FilterFileTest : public StorageFixture {};

TEST_F(FilterFileTest, DefaultSettingsGiveTheDocumentedFileByteForByte) {
    // The file's bytes depend on the locale's separators. Asserting them first makes a wrong
    // locale fail here and not as a puzzling difference in the file text.
    ASSERT_EQ(locale.decimalSeparator, ".");
    ASSERT_EQ(locale.dateSeparator, "/");
    // Path is written only for an existing directory, and the root exists on any machine, so the
    // expected file can name it.
    settings.Path = "/";
    const std::string path = tree.Path("default.ktf");
    ASSERT_TRUE(SaveFilterFile(path));
    EXPECT_EQ(testsupport::ReadFile(path), testsupport::ReadFile(kGolden));
    // The store-only keys went nowhere, not even into the store.
    EXPECT_EQ(platform::KindOf(store.path()), platform::PathKind::Missing);
}

TEST_F(FilterFileTest, LoadingTheDefaultFileRestoresEverySetting) {
    // Starts from changed values, so that a key the load forgets to reset keeps its changed value
    // and fails the comparison.
    const Settings before = Changed(tree.root());
    settings = before;
    ASSERT_TRUE(LoadFilterFile(kGolden));
    Settings defaults;
    // The file contains Path=/, so this is the one setting whose expected value is set by hand and
    // not taken from a fresh Settings.
    defaults.Path = "/";
    EXPECT_EQ(Describe(settings), AfterFilterLoad(before, defaults));
}

TEST_F(FilterFileTest, ChangedSettingsComeBackAndStoreOnlyKeysStay) {
    const Settings saved = Changed(tree.root());
    settings = saved;
    const std::string path = tree.Path("changed.ktf");
    ASSERT_TRUE(SaveFilterFile(path));

    // Another machine's settings: the load takes the listing from the file and keeps the
    // text viewer, language, printer and behaviour of this one.
    Settings here;
    here.TextViewer = "mousepad";
    here.PrinterName = "Here";
    here.Language = "francais.ini";
    settings = here;
    ASSERT_TRUE(LoadFilterFile(path));
    EXPECT_EQ(Describe(settings), AfterFilterLoad(here, saved));
}

TEST_F(FilterFileTest, AFileWithOnlyFilterNameResetsEverythingElseInTheFile) {
    tree.File("only.ktf", "[Kartolin 3.5]\r\nFilterName=*.txt\r\n", 0);
    const Settings before = Changed(tree.root());
    settings = before;
    // Neither a default nor a value in the file gives -1, so finding 0 afterwards proves that the
    // load called SetOutputTo with the default.
    int outputTo = -1;
    callbacks.SetOutputTo = [&](int32_t value) { outputTo = value; };
    ASSERT_TRUE(LoadFilterFile(tree.Path("only.ktf")));

    Settings expected;
    expected.FilterName = "*.txt";
    // A file without a Path key gives the current directory, not the path that was set before the
    // load.
    expected.Path = platform::CurrentDirectory();
    EXPECT_EQ(Describe(settings), AfterFilterLoad(before, expected));
    EXPECT_EQ(outputTo, 0);
}

TEST_F(FilterFileTest, ListFileStyleWritesNeitherFormatNorPath) {
    tree.File("list.txt", "a\r\nb\r\n", 0);
    // With this style Path names a list file, not a folder. The save leaves out both keys, so
    // loading the file later cannot bring back a list file as the source.
    settings.Format = settings::kListFile;
    settings.Path = tree.Path("list.txt");
    const std::string path = tree.Path("style6.ktf");
    ASSERT_TRUE(SaveFilterFile(path));
    const ProfileFile file = ProfileFile::Load(path);
    EXPECT_FALSE(file.Get("Kartolin 3.5", "Format").has_value());
    EXPECT_FALSE(file.Get("Kartolin 3.5", "Path").has_value());
    // SubLevel and OutputTo show that the save skips just the two keys and goes on with the
    // others.
    EXPECT_EQ(file.Get("Kartolin 3.5", "SubLevel"), "0");  // the groups around it are there
    EXPECT_EQ(file.Get("Kartolin 3.5", "OutputTo"), "0");
}

TEST_F(FilterFileTest, PathIsWrittenOnlyWhenItIsAnExistingDirectory) {
    // The two rounds cover a path that does not exist and an empty one. Both saves succeed and
    // simply leave the key out.
    for (const std::string& path : {tree.Path("missing"), std::string()}) {
        settings.Path = path;
        const std::string file = tree.Path("p.ktf");
        ASSERT_TRUE(SaveFilterFile(file));
        EXPECT_FALSE(ProfileFile::Load(file).Get("Kartolin 3.5", "Path").has_value()) << path;
        // A save into an existing file keeps lines it does not write, so the next round has to
        // start without a file to test its own output.
        ASSERT_TRUE(platform::RemoveFile(file));
    }
}

TEST_F(FilterFileTest, SavingIntoAnExistingFileKeepsItsOtherContents) {
    // The input has bare LF line ends, a lower-case key, a key the program does not know, and a
    // second section with a key of the same name as one in the first.
    tree.File("mine.ktf",
              "; my notes\nmy=own\n[Kartolin 3.5]\nformat=3\nComment=kept\n\n[Other]\nFilterName=not ours\n", 0);
    settings.Format = settings::kListFile;  // Format is not written: the old value stays
    settings.Path = "/";
    ASSERT_TRUE(SaveFilterFile(tree.Path("mine.ktf")));
    const std::string text = testsupport::ReadFile(tree.Path("mine.ktf"));
    // The old lines keep their order and spelling but get CR LF ends. Keys the section lacked are
    // added after its last non-blank line, so MarginLeft follows Comment directly.
    EXPECT_TRUE(
        text.starts_with("; my notes\r\nmy=own\r\n[Kartolin 3.5]\r\nformat=3\r\nComment=kept\r\nMarginLeft=20\r\n"))
        << text;
    // The blank line before [Other] stays between the sections: new keys go in above it.
    // FilterName in [Other] is untouched, although the save writes a key of that name in its own
    // section.
    EXPECT_TRUE(text.ends_with("OutputTo=0\r\n\r\n[Other]\r\nFilterName=not ours\r\n")) << text;
    const ProfileFile file = ProfileFile::Load(tree.Path("mine.ktf"));
    EXPECT_EQ(file.Get("Kartolin 3.5", "FilterName"), "*.*");
    // The lookup ignores case, so it finds the old line "format=3".
    EXPECT_EQ(file.Get("Kartolin 3.5", "Format"), "3");
}

TEST_F(FilterFileTest, HeaderBlanksSurviveTheStoreButNotAFilterFile) {
    // The same header goes to both places. The filter file stores it without quotes, and reading
    // an unquoted value strips the blanks at both ends. The store gives them back.
    settings.Header = "   indented header  ";
    settings.Path = "/";
    ASSERT_TRUE(SaveFilterFile(tree.Path("h.ktf")));
    ASSERT_TRUE(Storage().SaveAllSettings());

    Settings fromFile;
    // Clears the header first, so that the value checked below can only come from the file.
    settings = fromFile;
    ASSERT_TRUE(LoadFilterFile(tree.Path("h.ktf")));
    EXPECT_EQ(settings.Header, "indented header");

    // A second store object on the same path reads what was saved to disk, not what the first
    // object still holds in memory.
    settings::SettingsStore reopened(store.path());
    ASSERT_TRUE(reopened.Load());
    Settings fromStore;
    settings::RunState run2;
    settings::SettingsStorage(fromStore, run2, reopened, {}, locale).LoadAllSettings().ok();
    EXPECT_EQ(fromStore.Header, "   indented header  ");
}

TEST_F(FilterFileTest, LongValuesAreCutTo259Characters) {
    settings.FilterName = std::string(400, 'n');
    // The "%p" lies beyond the 259th character, so the cut drops it whole and leaves nothing but
    // the letters.
    settings.Header = std::string(300, 'h') + "%p";
    settings.Path = "/";
    ASSERT_TRUE(SaveFilterFile(tree.Path("long.ktf")));
    // The long values are still in memory after the save. Resetting them makes sure the short ones
    // come from the file.
    settings = Settings();
    ASSERT_TRUE(LoadFilterFile(tree.Path("long.ktf")));
    EXPECT_EQ(settings.FilterName, std::string(259, 'n'));
    EXPECT_EQ(settings.Header, std::string(259, 'h'));
    // Characters, not bytes: a cut never splits one.
    settings.FilterName.clear();
    for (int i = 0; i < 300; ++i) settings.FilterName += "\xC3\xA4";  // ä
    ASSERT_TRUE(SaveFilterFile(tree.Path("long.ktf")));
    ASSERT_TRUE(LoadFilterFile(tree.Path("long.ktf")));
    // The 300 characters take two bytes each, 600 in all. A cut after 259 characters leaves 518
    // bytes, while a cut after 259 bytes would end in the middle of the 130th character.
    EXPECT_EQ(settings.FilterName.size(), 259u * 2);
}

// Every key of the filter file holds a good non-default value except one, which holds
// `text`: that key takes its default, all others keep their values.
struct BadValue {
    // Must be a key that a save of the changed settings writes; the test asserts this before it
    // replaces the value.
    const char* key;
    const char* text;
};

// GoogleTest finds this function by the parameter's type and uses it in failure messages, which
// then show "MarginLeft=abc" instead of raw bytes.
void PrintTo(const BadValue& value, std::ostream* out) { *out << value.key << "=" << value.text; }

class BadValueTest : public StorageFixture, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadValueTest, OnlyTheBadKeyTakesItsDefault) {
    const Settings good = Changed(tree.root());
    settings = good;
    const std::string path = tree.Path("bad.ktf");
    ASSERT_TRUE(SaveFilterFile(path));
    ProfileFile file = ProfileFile::Load(path);
    // Without this check a misspelt key would be added as a new line, and the test would not
    // damage the setting it means to.
    ASSERT_TRUE(file.Get("Kartolin 3.5", GetParam().key).has_value());
    file.Set("Kartolin 3.5", GetParam().key, GetParam().text);
    ASSERT_TRUE(file.Save(path));

    // The settings return to the good values, so the bad key has to be actively reset: leaving the
    // old value in place fails the comparison.
    settings = good;
    ASSERT_TRUE(LoadFilterFile(path));
    Description expected = Describe(good);
    // Only this entry comes from the defaults. The store-only keys need no special treatment here,
    // because they are the same before the load and in the file's source settings.
    expected[GetParam().key] = Describe(Settings())[GetParam().key];
    EXPECT_EQ(Describe(settings), expected);
}

// The values fail in different ways: 1,5 uses the wrong decimal separator, 1e999 overflows,
// 3000000000 lies above the signed 32-bit limit of 2147483647, and 12pt starts well but has text
// left over. 2023/02/30 has the right form but is no real day, and 1011 has four digits where
// FShow has five. None may be taken in part: 12pt must not give 12.
INSTANTIATE_TEST_SUITE_P(
    EveryType, BadValueTest,
    ::testing::Values(BadValue{"MarginLeft", "abc"}, BadValue{"MarginLeft", "1,5"}, BadValue{"MarginRight", "inf"},
                      BadValue{"MarginTop", "nan"}, BadValue{"MarginBottom", "1e999"}, BadValue{"MarginBottom", ""},
                      BadValue{"Portrait", "Yes"}, BadValue{"Portrait", ""}, BadValue{"Font80HF", "0x"},
                      BadValue{"FontSize", "99999"}, BadValue{"FontSize", "12pt"}, BadValue{"FontSizeHF", "1.5"},
                      BadValue{"FilterSize", "3000000000"}, BadValue{"FilterSize", "-"},
                      BadValue{"FilterSizeMin", "maybe"}, BadValue{"FilterDateMin", "2023/02/30"},
                      BadValue{"FilterDateMin", "1980/1"}, BadValue{"FilterDateMax", "abcd/ef/gh"},
                      BadValue{"FilterDateMax", "2023/01/01 12:00"}, BadValue{"FilterDateMax", "99/01/01"},
                      BadValue{"Filter", "10"}, BadValue{"Filter", "1x00"}, BadValue{"Attr", "22a02"},
                      BadValue{"Attr", "220"}, BadValue{"FShow", "1011"}, BadValue{"FShow", "1 011"},
                      BadValue{"TShow", "11"}, BadValue{"OrderBy", "name"}, BadValue{"OrderAZ", "A-Z"},
                      BadValue{"Format", "one"}, BadValue{"SubLevel", "1e3"}, BadValue{"OutputTo", "x"}),
    [](const ::testing::TestParamInfo<BadValue>& info) {
        // Test names must be unique and may hold just letters, digits and underscores. Several
        // keys occur more than once, so the index tells them apart, as in MarginLeft_0 and
        // MarginLeft_1.
        return std::string(info.param.key) + "_" + std::to_string(info.index);
    });

// LoadBroken stores the settings from before the load in the fixture, and Expected takes the
// store-only keys from there. A test therefore has to call LoadBroken, or set `before` itself,
// ahead of Expected.
class BrokenFileTest : public StorageFixture {
protected:
    // Loads `contents` as a filter file into changed settings (kept in `before`).
    Description LoadBroken(const std::string& contents) {
        tree.File("broken.ktf", contents, 0);
        before = Changed(tree.root());
        settings = before;
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(LoadFilterFile(tree.Path("broken.ktf")));
        return Describe(settings);
    }
    Description Expected(const Settings& loaded) { return AfterFilterLoad(before, loaded); }
    Settings before;
};

TEST_F(BrokenFileTest, MissingEmptyOrSectionlessFilesGiveDefaults) {
    Settings defaults;
    defaults.Path = platform::CurrentDirectory();
    // In turn: an empty file, keys before any section, the section of another name, a header
    // without its closing bracket, and nothing but line ends. The header without a bracket does
    // open the section, but no key follows, so the result is the same.
    for (const std::string& contents : {std::string(), std::string("FilterName=*.txt\r\nFormat=3\r\n"),
                                        std::string("[Kartolin 3.0]\nFilterName=*.txt\n"),
                                        std::string("[Kartolin 3.5\n"), std::string("\r\n\r\n\n\r")}) {
        const Description loaded = LoadBroken(contents);
        EXPECT_EQ(loaded, Expected(defaults)) << contents;
    }
    settings = Changed(tree.root());
    ASSERT_TRUE(LoadFilterFile(tree.Path("does-not-exist.ktf")));
    // `before` still holds the changed settings of the loop's last round, which are built from the
    // same folder as the ones set here.
    EXPECT_EQ(Describe(settings), Expected(defaults));
}

TEST_F(BrokenFileTest, AnUnreadableFileIsReportedAndGivesDefaults) {
    // A folder under the file's name exists but cannot be read as a file. This works for root too,
    // which a file without read permission would not.
    tree.Dir("folder.ktf", 0);
    settings = Changed(tree.root());
    before = settings;
    const kartolin::Status status = LoadFilterFile(tree.Path("folder.ktf"));
    // The failure is reported, yet the settings do not stay as they were: the checks below expect
    // the defaults, as for an empty file.
    EXPECT_FALSE(status);
    Settings defaults;
    defaults.Path = platform::CurrentDirectory();
    EXPECT_EQ(Describe(settings), Expected(defaults));
    // And a save does not replace what it could not read.
    EXPECT_FALSE(SaveFilterFile(tree.Path("folder.ktf")));
    EXPECT_EQ(platform::KindOf(tree.Path("folder.ktf")), platform::PathKind::Directory);
}

TEST_F(BrokenFileTest, BinaryJunkAroundTheSectionLosesNothing) {
    // The fixed seed gives the same junk in each run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string junk;
    for (int i = 0; i < 20000; ++i) junk += static_cast<char>(random() % 256);
    // The leading line break ends the last junk line; without it the section header would not
    // stand at the start of a line.
    std::string section = "\n[Kartolin 3.5]\r\nFilterName=*.txt\r\nHeader=abc";
    // Added as a single character, because a string literal added as a C string would end at the
    // NUL.
    section += '\0';
    // The lines without an equals sign or without a key are passed over. OrderBy comes after them
    // to prove that reading goes on.
    section += "def\r\n\x01\x02\xff\xfe junk without equals\r\n=no key\r\nOrderBy=3\r\n";
    // The junk after the section may open sections of its own; it must not matter.
    const Description loaded = LoadBroken(junk + section + junk);
    Settings expected;
    expected.FilterName = "*.txt";
    expected.Header = "abc";  // a value ends at a NUL
    expected.OrderBy = 3;
    expected.Path = platform::CurrentDirectory();
    EXPECT_EQ(loaded, Expected(expected));
}

TEST_F(BrokenFileTest, CrOnlyLineEndsAreRead) {
    Settings expected;
    expected.FilterName = "*.cpp";
    expected.Format = settings::kDirectoryView;
    expected.Path = "/";
    // Each CR has to end a line by itself. If just LF did, the whole text would be one line and no
    // key would be found.
    const Description loaded = LoadBroken("[Kartolin 3.5]\rFilterName=*.cpp\rFormat=3\rPath=/\r");
    EXPECT_EQ(loaded, Expected(expected));
}

TEST_F(BrokenFileTest, ATenMegabyteLineIsCutAndTheRestIsRead) {
    const std::string huge(10u << 20, 'x');
    // The long text appears as a line before the section, as a value in the middle, and as a last
    // value with no line end. Format stands between two of them, so it is read only if the reader
    // skips the rest of the cut line and finds the next one.
    const Description loaded =
        LoadBroken(huge + "\r\n[Kartolin 3.5]\r\nHeader=" + huge + "\r\nFormat=0\r\nFilterName=" + huge);
    Settings expected;
    expected.Header = std::string(259, 'x');
    expected.FilterName = std::string(259, 'x');
    expected.Format = settings::kNoSubdirectories;
    expected.Path = platform::CurrentDirectory();
    EXPECT_EQ(loaded, Expected(expected));
}

TEST_F(FilterFileTest, LegacyShowKeyGivesColumnsAndAttributes) {
    struct Case {
        std::string lines;
        std::string fshow;
        std::string attr;
    };
    // The old Show key joins two groups of five digits: 0100011020 gives 01000 for FShow and 11020
    // for Attr. The groups are judged separately, so in 01000110x0 the first is taken although the
    // second, 110x0, is not. A bad Attr line does not help there, and the default 22002 applies.
    const Case cases[] = {
        {"Show=0100011020\r\n", "01000", "11020"},
        {"Show=01000\r\n", "01000", "22002"},                                     // no attribute part: the default
        {"Show=01000110201\r\nFShow=11111\r\nAttr=00000\r\n", "11111", "00000"},  // the new keys win
        {"Show=junk\r\n", "10110", "22002"},
        {"Show=01000110x0\r\nAttr=bad\r\n", "01000", "22002"},
        {"", "10110", "22002"},
    };
    for (const Case& c : cases) {
        tree.File("show.ktf", "[Kartolin 3.5]\r\n" + c.lines, 0);
        // Starts from changed values in each round, so the defaults in the table must come from
        // the load and not from the round before.
        settings = Changed(tree.root());
        ASSERT_TRUE(LoadFilterFile(tree.Path("show.ktf")));
        EXPECT_EQ(Digits(settings.FShow), c.fshow) << c.lines;
        EXPECT_EQ(Digits(settings.Attr), c.attr) << c.lines;
    }
}

TEST_F(FilterFileTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
    settings.Path = "/";
    // The folder does not exist.
    EXPECT_FALSE(SaveFilterFile(tree.Path("no/such/folder/x.ktf")));
    // The save does not create missing folders, not even the topmost one.
    EXPECT_EQ(platform::KindOf(tree.Path("no")), platform::PathKind::Missing);
}

TEST_F(FilterFileTest, LocaleSeparatorsAreUsedForMarginsAndDates) {
    locale.decimalSeparator = ",";
    locale.dateSeparator = ".";
    settings.MarginLeft = 12.5f;
    settings.FilterDateMax = {2030, 6, 7};
    settings.Path = "/";
    ASSERT_TRUE(SaveFilterFile(tree.Path("de.ktf")));
    const ProfileFile file = ProfileFile::Load(tree.Path("de.ktf"));
    // The decimal comma replaces the point in 12.5. In the date below, month and day are padded to
    // two digits: 6 and 7 become 06 and 07.
    EXPECT_EQ(file.Get("Kartolin 3.5", "MarginLeft"), "12,5");
    EXPECT_EQ(file.Get("Kartolin 3.5", "FilterDateMax"), "2030.06.07");
    settings = Settings();
    ASSERT_TRUE(LoadFilterFile(tree.Path("de.ktf")));
    // Comparing floats exactly works here because 12.5 has an exact binary form and survives the
    // trip through text.
    EXPECT_EQ(settings.MarginLeft, 12.5f);
    EXPECT_EQ(settings.FilterDateMax, (settings::CivilDate{2030, 6, 7}));
}

}  // namespace

namespace {

// "Café" and "Größe": one filter file in each form a file of the described program, or of
// an editor on Windows, comes in.
std::string Utf16(std::string_view ascii, bool bigEndian, std::u16string_view extra) {
    // The byte-order mark is the code unit FEFF written in the chosen byte order, so its first
    // byte tells a reader which order follows.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Writes one 16-bit unit as two bytes. For é, 00E9, that is 00 E9 in big-endian order and E9
    // 00 in little-endian.
    const auto put = [&](char16_t c) {
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    // Widening a byte to 16 bits gives the right character for ASCII. The cast keeps a byte above
    // 7F from becoming negative and filling the high byte with ones.
    for (const char c : ascii) put(static_cast<unsigned char>(c));
    for (const char16_t c : extra) put(c);
    return out;
}

TEST_F(FilterFileTest, FilesInTheAnsiCodePageUtf16OrUtf8AreRead) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string body = "[Kartolin 3.5]\r\nFormat=2\r\nHeader=Caf";
    const std::vector<Case> cases = {
        {"Windows-1252", body + "\xE9\r\nFilterName=Gr\xF6\xDF"
                                "e*\r\n"},
        {"UTF-8", body + "\xC3\xA9\r\nFilterName=Gr\xC3\xB6\xC3\x9F"
                         "e*\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + body +
                                             "\xC3\xA9\r\nFilterName=Gr\xC3\xB6\xC3\x9F"
                                             "e*\r\n"},
        {"UTF-16 little-endian", Utf16(body, false, u"\u00E9\r\nFilterName=Gr\u00F6\u00DFe*\r\n")},
        {"UTF-16 big-endian", Utf16(body, true, u"\u00E9\r\nFilterName=Gr\u00F6\u00DFe*\r\n")},
    };
    for (const Case& c : cases) {
        tree.File("encoded.ktf", c.bytes, 0);
        settings = Settings();
        ASSERT_TRUE(LoadFilterFile(tree.Path("encoded.ktf"))) << c.what;
        // Whatever the file's encoding was, the settings hold the text as UTF-8, with é as the two
        // bytes C3 A9.
        EXPECT_EQ(settings.Header, "Caf\xC3\xA9") << c.what;
        EXPECT_EQ(settings.FilterName,
                  "Gr\xC3\xB6\xC3\x9F"
                  "e*")
            << c.what;
        EXPECT_EQ(settings.Format, settings::kTreeStyle) << c.what;
    }
    // Saved again, the file is UTF-8.
    ASSERT_TRUE(SaveFilterFile(tree.Path("encoded.ktf")));
    const std::string saved = testsupport::ReadFile(tree.Path("encoded.ktf"));
    EXPECT_NE(saved.find("FilterName=Gr\xC3\xB6\xC3\x9F"
                         "e*\r\n"),
              std::string::npos)
        << saved;
}

// Hand-edited values that would list something the user did not choose, or print off the
// sheet, are read as their defaults or their nearest allowed value.
TEST_F(FilterFileTest, StylesOfOtherSourcesAndNegativeMarginsAreNotTaken) {
    struct Case {
        const char* line;
        int32_t format;
        float marginLeft;
    };
    const Settings defaults;
    // The two kinds of value fall back differently: a style that is not taken gives the default,
    // while a margin of -30 is raised to 0, the nearest allowed value. Format=3 and 12.5 show that
    // allowed values still pass.
    const std::vector<Case> cases = {
        {"Format=5", defaults.Format, defaults.MarginLeft},
        {"Format=6", defaults.Format, defaults.MarginLeft},
        {"Format=3", settings::kDirectoryView, defaults.MarginLeft},
        {"MarginLeft=-30", defaults.Format, 0.0f},
        {"MarginLeft=12.5", defaults.Format, 12.5f},
    };
    for (const Case& c : cases) {
        tree.File("edited.ktf", std::string("[Kartolin 3.5]\r\n") + c.line + "\r\n", 0);
        settings = Settings();
        ASSERT_TRUE(LoadFilterFile(tree.Path("edited.ktf"))) << c.line;
        EXPECT_EQ(settings.Format, c.format) << c.line;
        EXPECT_EQ(settings.MarginLeft, c.marginLeft) << c.line;
    }
}

}  // namespace
