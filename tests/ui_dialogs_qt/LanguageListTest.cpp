// The language list of the Options dialog with the shipped language files, and the
// shipped German and Dutch files themselves.
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>

#include <map>
#include <set>

#include "settings/ProfileFile.h"
#include "tests/ui_dialogs_qt/OptionsFixture.h"
#include "ui/widgets/Pictures.h"

using namespace kartolin;

namespace {

using dialogtest::OptionsTest;

// The text has to arrive with its CR LF pairs intact, because HoldsEveryKeyOnceWithCrLfLines
// searches for them.
std::string Shipped(const std::string& file) { return testsupport::ReadFile(dialogtest::kResources + "/" + file); }

// The list is filled from a data folder built for each test, so its contents are known exactly:
// three shipped files and three made-up ones with odd flags or no name.
class LanguageListTest : public OptionsTest {
protected:
    void SetUp() override {
        dataDir = tree.Path("share");
        for (const char* file : {"english.ini", "deutsch.ini", "nederlands.ini"})
            tree.File(std::string("share/") + file, Shipped(file), 0);
        // A flag number above the last picture: ListsNamesWithTheirFlags expects 20 to show
        // picture 14.
        tree.File("share/big.ini", "[Messages]\r\nLanguage=Big flag\r\nFlag=20\r\n", 0);
        // A negative flag number is expected to give an entry without an icon.
        tree.File("share/minus.ini", "[Messages]\r\nLanguage=Minus flag\r\nFlag=-3\r\n", 0);
        // Has a flag and a message but no Language key, so it must stay out of the list.
        tree.File("share/settings.ini", "[Messages]\r\nFlag=3\r\n0=not a language\r\n", 0);
    }
    // Both sides of a comparison are brought to ARGB32, since QImage treats images of different
    // pixel formats as unequal. An entry without an icon gives a null image.
    static QImage IconImage(const QComboBox& list, int i) {
        const QIcon icon = list.itemIcon(i);
        return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // Gives -1 when no entry has that text.
    static int Find(const QComboBox& list, const QString& name) { return list.findText(name); }
};

TEST_F(LanguageListTest, ListsNamesWithTheirFlags) {
    auto dialog = Open();
    auto* list = Control<QComboBox>(*dialog, "cmbLang");
    // Three shipped files plus big.ini and minus.ini make 5.
    EXPECT_EQ(list->count(), 5) << "the file without a Language key is not listed";
    EXPECT_EQ(Find(*list, "(error)"), -1);
    // The expected picture for each name, where 0 means no icon: Flag=20 becomes 14 and Flag=-3
    // becomes 0.
    const std::map<QString, int> pictures = {
        {"English", 2}, {"Deutsch", 7}, {"Nederlands", 3}, {"Big flag", 14}, {"Minus flag", 0}};
    for (const auto& [name, picture] : pictures) {
        const int i = Find(*list, name);
        // Stops here on a missing name: index -1 also yields a null icon, which would pass the
        // check for picture 0.
        ASSERT_GE(i, 0) << name.toStdString();
        if (picture == 0) {
            EXPECT_TRUE(list->itemIcon(i).isNull()) << name.toStdString();
        } else {
            EXPECT_EQ(IconImage(*list, i), ui::FlagPicture(picture).toImage().convertToFormat(QImage::Format_ARGB32))
                << name.toStdString();
        }
    }
}

TEST_F(LanguageListTest, SelectsTheLanguageWithoutRegardToCaseAndOKTakesTheChoice) {
    settings.Language = "DEUTSCH.INI";
    auto dialog = Open();
    auto* list = Control<QComboBox>(*dialog, "cmbLang");
    EXPECT_EQ(list->currentText(), "Deutsch");
    list->setCurrentIndex(Find(*list, "Nederlands"));
    ClickOK(*dialog);
    // OK stores the name as the file has it, in lower case, not in the capitals the setting held
    // before.
    EXPECT_EQ(settings.Language, "nederlands.ini");
    EXPECT_EQ(Stored("Language"), "nederlands.ini");
}

// With no entries there is no choice to take, so OK must leave the setting alone instead of
// emptying it.
TEST_F(LanguageListTest, WithoutLanguageFilesOKKeepsTheLanguage) {
    dataDir = tree.Path("empty");
    tree.Dir("empty", 0);
    settings.Language = "klingon.ini";
    auto dialog = Open();
    EXPECT_EQ(Control<QComboBox>(*dialog, "cmbLang")->count(), 0);
    ClickOK(*dialog);
    EXPECT_EQ(settings.Language, "klingon.ini");
}

// The folder does hold languages here, but klingon.ini is not among them. Falling back to the
// first entry would let OK replace the user's setting without being asked.
TEST_F(LanguageListTest, AnUnlistedLanguageSelectsNothingAndIsKept) {
    settings.Language = "klingon.ini";
    auto dialog = Open();
    EXPECT_EQ(Control<QComboBox>(*dialog, "cmbLang")->currentIndex(), -1);
    ClickOK(*dialog);
    EXPECT_EQ(settings.Language, "klingon.ini");
}

TEST_F(LanguageListTest, TheGermanDialogShowsGermanCaptions) {
    settings.Language = "deutsch.ini";
    // Loaded after Language is set, which selects the file, and before Open, so that the dialog is
    // built with the German texts.
    messages = lang::LoadMessages(settings, dialogtest::kResources).messages;
    auto dialog = Open();
    EXPECT_EQ(Control<QTabWidget>(*dialog, "TabStrip")->tabText(0), "Allgemein");
    EXPECT_EQ(Control<QLabel>(*dialog, "LabelMM1")->text(), "mm");
}

// The shipped translations: complete, well formed, and fit for the places that show them.
class LanguageFileTest : public ::testing::TestWithParam<std::string> {};

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. For "für" the
// bytes are 66 C3 BC 72; BC is skipped, which leaves 3.
std::size_t Chars(const std::string& text) {
    std::size_t n = 0;
    for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// The access key of a caption: the character after a single "&", lower case.
std::optional<QChar> AccessKey(const std::string& text) {
    // Converted first so that a key such as "ü" is one QChar and not the first of two bytes.
    const QString caption = QString::fromStdString(text);
    // Stopping one short of the end keeps caption[i + 1] in range; a lone "&" at the very end
    // names no key.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // "&&" is a literal ampersand. Both characters are passed over, so "A && &B" gives
            // "b".
            if (caption[i + 1] == u'&') {
                ++i;
                continue;
            }
            return caption[i + 1].toLower();
        }
    }
    return std::nullopt;
}

TEST_P(LanguageFileTest, HoldsEveryKeyOnceWithCrLfLines) {
    const std::string text = Shipped(GetParam());
    ASSERT_FALSE(text.empty());
    std::map<std::string, int> count;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        // Finds a bare LF, which the search for CR LF would otherwise leave inside a line.
        ASSERT_EQ(line.find('\n'), std::string::npos);
        if (line.empty() || line[0] == ';' || line[0] == '[') continue;
        const auto eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        ++count[line.substr(0, eq)];
    }
    std::set<std::string> expected = {"Language", "Flag"};
    // Messages 0 to 300 plus the two names make 303 keys; comparing whole sets reports missing
    // keys as well as surplus ones.
    for (int n = 0; n <= 300; ++n) expected.insert(std::to_string(n));
    std::set<std::string> keys;
    for (const auto& [key, n] : count) {
        EXPECT_EQ(n, 1) << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys, expected);
}

TEST_P(LanguageFileTest, TextsFitTheirPlaces) {
    const auto file = settings::ProfileFile::Load(dialogtest::kResources + "/" + GetParam());
    // "**" marks a missing key, so an absent message cannot pass for a short text.
    const auto m = [&](int n) { return file.Get("Messages", std::to_string(n), "**", 300); };
    for (int n = 0; n <= 300; ++n) {
        EXPECT_NE(m(n), "**") << n;
        // This limit is in bytes; the widths below count characters, so an umlaut weighs two here
        // and one there.
        EXPECT_LE(m(n).size(), 299u) << n;
    }
    // Listing words in fixed columns (counted in characters, as the text writer does).
    const std::map<int, std::size_t> widths = {{121, 5}, {122, 4}, {123, 7}, {124, 6}, {127, 5},
                                               {125, 7}, {33, 12}, {35, 16}, {134, 8}};
    for (const auto& [n, width] : widths) EXPECT_LE(Chars(m(n)), width) << n << ": " << m(n);
    EXPECT_EQ(Chars(m(120)), 9u) << m(120);
    for (int u = 128; u <= 132; ++u) EXPECT_LE(Chars(m(u)), 2u) << u;
    EXPECT_NE(m(113), m(114));
    EXPECT_NE(m(116), m(117));
    EXPECT_EQ(m(13), "OK");
}

TEST_P(LanguageFileTest, AccessKeysAreUniqueInEachWindow) {
    const auto file = settings::ProfileFile::Load(dialogtest::kResources + "/" + GetParam());
    const auto m = [&](int n) { return file.Get("Messages", std::to_string(n), "**", 300); };
    // The captions with access keys that one window (or one Options page) shows together,
    // with the buttons below the pages.
    const std::map<std::string, std::vector<int>> windows = {
        {"main window", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"Filter", {43, 44, 48, 51, 60, 62, 63, 13, 42}},
        {"Columns", {32, 33, 34, 35, 36, 38, 39, 40, 41, 29, 13, 42, 15}},
        {"Options General", {73, 4, 74, 76, 78, 80, 81, 82, 83, 140, 13, 42, 15}},
        {"Options Printer", {7, 84, 85, 86, 87, 88, 89, 13, 42, 15}},
        {"Options Font", {90, 143, 13, 42, 15}},
        {"Options Header/Footer", {97, 98, 13, 42, 15}},
        {"Options Language", {133, 13, 42, 15}},
        {"Printer", {105, 106, 108, 109, 110, 13, 42}},
    };
    for (const auto& [window, captions] : windows) {
        // Begun afresh for each window, since two windows may use the same letter.
        std::map<QChar, int> used;
        for (const int n : captions) {
            const auto key = AccessKey(m(n));
            if (!key) continue;
            // emplace keeps the first message that claimed the key, so a failure can name both.
            const auto [it, fresh] = used.emplace(*key, n);
            EXPECT_TRUE(fresh) << window << ": messages " << it->second << " and " << n << " share the key "
                               << QString(*key).toStdString();
        }
    }
    // Without this, a file that had lost its "&" marks would pass the check above.
    for (const int n : {4, 5, 7, 32, 43, 73, 84, 97, 105, 108}) EXPECT_TRUE(AccessKey(m(n))) << n << ": " << m(n);
}

TEST_P(LanguageFileTest, NamesItsLanguageAndFlag) {
    const auto file = settings::ProfileFile::Load(dialogtest::kResources + "/" + GetParam());
    // A file added to the suite below needs an entry here too, because at() throws for an unknown
    // name.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"deutsch.ini", {"Deutsch", "7"}}, {"nederlands.ini", {"Nederlands", "3"}}};
    EXPECT_EQ(file.Get("Messages", "Language", "(error)", 100), expected.at(GetParam()).first);
    EXPECT_EQ(file.Get("Messages", "Flag", "0", 100), expected.at(GetParam()).second);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, ::testing::Values("deutsch.ini", "nederlands.ini"));

}  // namespace
