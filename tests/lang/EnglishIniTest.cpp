// The shipped English language file: complete, well formed, and with texts that fit the
// columns the listings give them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/ProfileFile.h"
#include "tests/lang/LangFixture.h"
#include "tests/support/TempTree.h"
#include "lang/LanguageList.h"
#include "lang/Messages.h"
#include "lang/Msg.h"

using namespace kartolin;
using lang::Msg;

namespace {

// Checks the English language file under the source tree's resources directory, from its raw bytes
// up to the loaded message table. The first test reads it as plain text, because a lookup by key
// would hide a duplicate key or a stray line end. The later tests go through ProfileFile,
// LoadMessages and ListLanguages. They share only these path constants, so they can run in any
// order.
const std::string kResources = KARTOLIN_SOURCE_DIR "/resources";
const std::string kEnglishPath = kResources + "/english.ini";

// The file's lines, split at CR LF; fails the test on any other line end.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // After the last CR LF, start equals the text's size, so the loop ends without adding an
        // empty line.
        const auto end = text.find("\r\n", start);
        // The unfinished tail is reported but not added. Without the break, npos + 2 would wrap
        // round to 1 and the loop would split the same text again.
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line does not end in CR LF";
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // The split looks only for the pair, so a lone CR or LF is still inside its line here.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in: " << line;
    }
    return lines;
}

TEST(EnglishIniTest, HoldsExactlyKeys0To300AndTheLanguageKeys) {
    const std::string text = testsupport::ReadFile(kEnglishPath);
    ASSERT_FALSE(text.empty()) << kEnglishPath;
    const auto lines = CrLfLines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().starts_with(";")) << "the file starts with a comment line";

    std::vector<std::string> sections;
    // Counted rather than put in a set, which would merge duplicates unseen.
    std::map<std::string, int> keyCount;
    for (const auto& line : lines) {
        if (line.empty() || line.starts_with(";")) continue;
        if (line.starts_with("[")) {
            sections.push_back(line);
            continue;
        }
        // Only the first "=" ends the key, so a text may hold more of them. The key is not
        // trimmed: "5 =x" would count as the unexpected key "5 ".
        const auto eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        ++keyCount[line.substr(0, eq)];
    }
    EXPECT_EQ(sections, std::vector<std::string>{"[Messages]"});

    // Comparing whole sets finds surplus keys as well as missing ones: 301 numbers and two names,
    // 303 in all.
    std::set<std::string> expected = {"Language", "Flag"};
    for (int n = 0; n <= 300; ++n) expected.insert(std::to_string(n));
    std::set<std::string> actual;
    for (const auto& [key, count] : keyCount) {
        EXPECT_EQ(count, 1) << "key " << key << " appears " << count << " times";
        actual.insert(key);
    }
    EXPECT_EQ(actual, expected);
}

TEST(EnglishIniTest, EveryTextIsPresentAndReadsBackUnchanged) {
    const auto file = settings::ProfileFile::Load(kEnglishPath);
    EXPECT_EQ(file.Get("Messages", "Language", "(error)", 100), "English");
    EXPECT_EQ(file.Get("Messages", "Flag", "0", 100), "2");
    for (int n = 0; n <= 300; ++n) {
        const std::string text = file.Get("Messages", std::to_string(n), "**", 300);
        EXPECT_FALSE(text.empty()) << n;
        EXPECT_NE(text, "**") << n;
        EXPECT_LE(text.size(), 299u) << n;
    }
}

TEST(EnglishIniTest, ListingWordsFitTheirColumns) {
    settings::Settings settings;
    const auto loaded = lang::LoadMessages(settings, kResources);
    const auto& m = loaded.messages;
    // Directory-view headings: 120 is padded as if 9 characters long; 121..124 follow 5, 6,
    // 3 and 4 spaces in 10-character columns.
    const std::map<Msg, std::size_t> widths = {{Msg::DirHeadingDirectory, 9}, {Msg::DirHeadingFiles, 5},
                                               {Msg::DirHeadingSize, 4},      {Msg::DirHeadingTotalFiles, 7},
                                               {Msg::DirHeadingTotalSize, 6}, {Msg::DirectorySizeMarker, 5},
                                               {Msg::HeadingAttributes, 7}};
    // size() counts bytes, which equals columns only while these texts keep to one-byte
    // characters.
    for (const auto& [n, width] : widths) EXPECT_LE(m[n].size(), width) << static_cast<int>(n) << ": " << m[n];
    EXPECT_EQ(m[Msg::DirHeadingDirectory].size(), 9u) << "the heading lines up with the names only at 9 characters";
    // Size units are cut to two characters after two blanks are added.
    const std::vector<std::string> units = {"b ", "kb", "Mb", "Gb", "Tb"};
    const auto shownUnits = lang::SizeUnits(m);
    // "b" becomes "b" and two blanks, cut to "b "; "kb" loses both added blanks again. A longer
    // unit would lose its tail.
    for (std::size_t u = 0; u < units.size(); ++u) EXPECT_EQ((shownUnits[u] + "  ").substr(0, 2), units[u]);
    // Singular and plural differ.
    EXPECT_NE(m[Msg::FileSingular], m[Msg::FilesPlural]);
    EXPECT_NE(m[Msg::DirectorySingular], m[Msg::DirectoriesPlural]);
}

TEST(EnglishIniTest, AloneItGivesEveryTextAndOneSelectedLanguage) {
    testsupport::TempTree tree;
    // The copy stands alone in its directory, so no other language file can supply a text or a
    // list item.
    tree.File("english.ini", testsupport::ReadFile(kEnglishPath), langtest::kTime);
    const auto file = settings::ProfileFile::Load(kEnglishPath);

    settings::Settings settings;
    settings.Language = "english.ini";
    const auto loaded = lang::LoadMessages(settings, tree.root());
    for (int n = 0; n <= 300; ++n) {
        // A key missing from the file fails here: Get then returns "**", while the table would
        // hold a placeholder with the number in it, such as "**57**".
        EXPECT_EQ(loaded.messages[n], file.Get("Messages", std::to_string(n), "**", 300)) << n;
    }
    EXPECT_EQ(loaded.messages[Msg::OkButton], "OK");
    EXPECT_EQ(loaded.messages[Msg::BrowseButton], "&Browse");

    const auto list = lang::ListLanguages(tree.root(), settings.Language);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].key, "K0");
    EXPECT_EQ(list.items[0].name, "English");
    EXPECT_EQ(list.items[0].picture, 2);
    EXPECT_EQ(list.items[0].file, "english.ini");
    EXPECT_EQ(list.selected, 0);
}

}  // namespace
