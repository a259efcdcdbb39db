// The profile-file engine: how values are found and read, and how writes change a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Directory.h"
#include "settings/ProfileFile.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using settings::ProfileFile;

// An `expected` without a value means that the key is not found. An empty string means that it is
// found with nothing after the equals sign.
struct ReadCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
    // Counts one place for an ending NUL, so a value keeps at most buffer - 1 characters: 259 with
    // this default, and 3 with a buffer of 4. Characters are counted, not bytes.
    std::size_t buffer = 260;
};

// One table for both ways of reading, Get and ForEachKey, so the two cannot drift apart unnoticed.
const std::vector<ReadCase>& ReadCases() {
    using namespace std::string_literals;
    // Blanks are trimmed first, then one matching pair of quotes is removed, then the value is
    // cut: "abcdef" in quotes with a buffer of 4 gives abc. Of two sections with the same name
    // only the first counts, even for a key that just the second one has. The NUL case needs the s
    // suffix, because a plain literal would end at the NUL and lose the rest of the text.
    static const std::vector<ReadCase> cases = {
        {"exact", "[S]\r\nKey=v\r\n", "S", "Key", "v"},
        {"case of section and key", "[Kartolin 3.5]\nFILTERNAME=*.txt\n", "kartolin 3.5", "FilterName", "*.txt"},
        {"blanks around everything", "  [ S ]  \n\t key \t=  v w \t\n", "S", "key", "v w"},
        {"double quotes", "[S]\nk=\"  v  \"\n", "S", "k", "  v  "},
        {"single quotes", "[S]\nk='v'\n", "S", "k", "v"},
        {"one pair only", "[S]\nk=\"\"v\"\"\n", "S", "k", "\"v\""},
        {"unmatched quotes", "[S]\nk=\"v'\n", "S", "k", "\"v'"},
        {"a lone quote", "[S]\nk=\"\n", "S", "k", "\""},
        {"empty value", "[S]\nk=\n", "S", "k", ""},
        {"blank value", "[S]\nk=   \n", "S", "k", ""},
        {"equals in the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"first of two", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"other section", "[T]\nk=1\n", "S", "k", std::nullopt},
        {"after the section", "[S]\n[T]\nk=1\n", "S", "k", std::nullopt},
        {"first section of two", "[S]\nk=1\n[s]\nk=2\nm=3\n", "S", "k", "1"},
        {"second section of a name", "[S]\nk=1\n[s]\nk=2\nm=3\n", "S", "m", std::nullopt},
        {"before any section", "k=1\n[S]\n", "S", "k", std::nullopt},
        {"comment", "[S]\n;k=1\n", "S", "k", std::nullopt},
        {"no equals", "[S]\nk\n", "S", "k", std::nullopt},
        {"CR only", "[S]\rk=v\rm=w", "S", "m", "w"},
        {"mixed line ends", "[S]\r\na=1\nb=2\rc=3\r\n", "S", "b", "2"},
        {"byte order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"cut to buffer - 1", "[S]\nk=abcdef\n", "S", "k", "abc", 4},
        {"cut after quotes", "[S]\nk=\"abcdef\"\n", "S", "k", "abc", 4},
        {"cut by characters", "[S]\nk=\xC3\xA4\xC3\xB6\xC3\xBC\n", "S", "k", "\xC3\xA4\xC3\xB6", 3},
        {"NUL ends the value", "[S]\nk=ab\0cd\n"s, "S", "k", "ab"},
        {"section without bracket", "[S\nk=v\n", "S", "k", "v"},
    };
    return cases;
}

TEST(ProfileFileTest, Reads) {
    for (const ReadCase& c : ReadCases()) {
        EXPECT_EQ(ProfileFile::Parse(c.text).Get(c.section, c.key, c.buffer), c.expected) << c.what;
    }
    EXPECT_EQ(ProfileFile::Parse("[S]\n").Get("S", "k", "fallback", 260), "fallback");
    // The fallback is cut like a value from the file: a buffer of 5 leaves 4 characters.
    EXPECT_EQ(ProfileFile::Parse("[S]\n").Get("S", "k", "fallback", 5), "fall");
}

// A file read once and whole gives the same values as the kept one.
TEST(ProfileFileTest, OnePassReadsWhatGetReads) {
    // Compares without regard to case. The sizes are checked first because std::equal reads as
    // many characters from the second range as the first one has.
    const auto sameKey = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // tolower is undefined for negative values other than EOF, and a plain char
                   // from a UTF-8 byte can be negative, hence the casts.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const ReadCase& c : ReadCases()) {
        std::optional<std::string> first;
        ProfileFile::ForEachKey(c.text, c.section, c.buffer, [&](std::string_view key, std::string_view value) {
            // ForEachKey can report a key twice, as with k=1 and K=2, and Get returns the first,
            // so later ones are ignored here. An empty first value also counts as found, because
            // the optional then holds a value.
            if (!first && sameKey(key, c.key)) first = std::string(value);
        });
        EXPECT_EQ(first, c.expected) << c.what;
    }
}

struct WriteCase {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    // The complete file text after one Set, so a change to any other line fails the case as well.
    std::string after;
};

TEST(ProfileFileTest, Writes) {
    // A changed line keeps the key's spelling but loses the blanks around it: " a = 1 " becomes
    // "a=2". A new key goes below the section's last non-blank line, comments included. A new
    // section is set off by a blank line unless the file was empty. CR and LF in a value turn into
    // one space each, which is why "a  B=evil" has two.
    const WriteCase cases[] = {
        {"new file", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"in place, spelling kept", "[S]\r\nA=1\r\nB=2\r\n", "s", "a", "9", "[S]\r\nA=9\r\nB=2\r\n"},
        {"in place, other sections untouched", "[T]\nA=1\n[S]\n a = 1 \n[U]\nA=1\n", "S", "A", "2",
         "[T]\r\nA=1\r\n[S]\r\na=2\r\n[U]\r\nA=1\r\n"},
        {"append at the end of the section", "[S]\r\nA=1\r\n; note\r\n\r\n[T]\r\nX=1\r\n", "S", "C", "3",
         "[S]\r\nA=1\r\n; note\r\nC=3\r\n\r\n[T]\r\nX=1\r\n"},
        {"append to an empty section", "[S]\n[T]\n", "S", "C", "3", "[S]\r\nC=3\r\n[T]\r\n"},
        {"new section at the end", "x=1\n[S]\nA=1", "T", "K", "v", "x=1\r\n[S]\r\nA=1\r\n\r\n[T]\r\nK=v\r\n"},
        {"commented key is not the key", "[S]\n;A=1\n", "S", "A", "2", "[S]\r\n;A=1\r\nA=2\r\n"},
        {"line breaks cannot plant keys", "", "S", "K", "a\r\nB=evil", "[S]\r\nK=a  B=evil\r\n"},
        {"CR-only file rewritten with CR LF", "[S]\rA=1\r", "S", "A", "1", "[S]\r\nA=1\r\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[S]\nA=1\n", "S", "A", "2", "\xEF\xBB\xBF[S]\r\nA=2\r\n"},
    };
    for (const WriteCase& c : cases) {
        ProfileFile file = ProfileFile::Parse(c.before);
        file.Set(c.section, c.key, c.value);
        EXPECT_EQ(file.Serialize(), c.after) << c.what;
    }
}

TEST(ProfileFileTest, WrittenValuesReadBack) {
    ProfileFile file;
    file.Set("S", "K", "a\r\nB=evil");
    // The value's second line must stay part of K; written as it is, it would be read back as a
    // key of its own.
    EXPECT_EQ(file.Get("S", "B"), std::nullopt);
    file.Set("S", "Blank", "  padded  ");
    // Set adds no quotes, so the outer blanks are lost on reading. A caller that needs them has to
    // pass the quotes as part of the value, as the next case does.
    EXPECT_EQ(file.Get("S", "blank"), "padded");
    file.Set("S", "Q", "\"  padded  \"");
    EXPECT_EQ(file.Get("S", "q"), "  padded  ");
}

TEST(ProfileFileTest, FirstSaveCreatesTheFileAndAFailedSaveKeepsTheOld) {
    testsupport::TempTree tree;
    ProfileFile file;
    file.Set("S", "K", "v");
    ASSERT_TRUE(file.Save(tree.Path("new.ini")));
    EXPECT_EQ(testsupport::ReadFile(tree.Path("new.ini")), "[S]\r\nK=v\r\n");
    EXPECT_EQ(ProfileFile::Load(tree.Path("new.ini")).Get("s", "k"), "v");

    EXPECT_FALSE(file.Save(tree.Path("missing/new.ini")));
    EXPECT_EQ(platform::KindOf(tree.Path("missing")), platform::PathKind::Missing);
    // Load gives an empty profile for a missing file and reports nothing. LoadChecked is the call
    // that tells a missing file, which is fine, from one that exists but cannot be read.
    EXPECT_TRUE(ProfileFile::Load(tree.Path("missing/new.ini")).empty());
    EXPECT_TRUE(ProfileFile::LoadChecked(tree.Path("missing/new.ini")));  // missing is no error
    // A folder exists under the name but has no contents to read as a file, so it stands for the
    // unreadable case.
    tree.Dir("dir.ini", 0);
    EXPECT_FALSE(ProfileFile::LoadChecked(tree.Path("dir.ini")));
}

}  // namespace
