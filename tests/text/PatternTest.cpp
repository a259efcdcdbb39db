/*
 * Pins down how file names are matched against patterns, through two matchers of different power.
 * The fuller one also knows "#" for a digit and bracket lists, and ignores case. The simpler one
 * knows just "*" and "?" and is told by its third argument whether to ignore case. Most checks run
 * through one table of names, patterns and expected answers, so a new rule usually needs just a
 * new row. Both matchers must take the whole name, not a part of it, and count characters rather
 * than bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/Pattern.h"

using namespace kartolin;

namespace {

using text::FitsPattern;
using text::FitsWildcard;

struct Case {
    const char* name;
    const char* pattern;
    bool fits;
};

TEST(FitsPattern, Table) {
    const Case cases[] = {
        // Stars and question marks.
        {"readme.txt", "*.txt", true},
        {"readme.txt", "*.*", true},
        {"readme.", "*.*", true},
        {"readme", "*.*", false},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"abc", "a*c", true},
        {"ac", "a*c", true},
        {"abcbc", "a*bc", true},
        {"abcbd", "a*bc", false},
        {"abc", "a**c", true},
        {"abc", "?b?", true},
        {"abc", "??", false},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
        // Case is ignored.
        {"README.TXT", "readme*.*", true},
        {"ReadMe.Txt", "*.TXT", true},
        // Digits.
        {"file1.txt", "file#.txt", true},
        {"fileA.txt", "file#.txt", false},
        {"file12.txt", "file#.txt", false},
        {"file12.txt", "file##.txt", true},
        {"2007", "####", true},
        // Brackets.
        {"b.txt", "[abc].txt", true},
        {"d.txt", "[abc].txt", false},
        {"B.TXT", "[abc].txt", true},
        {"e", "[a-f]", true},
        {"E", "[a-f]", true},
        {"g", "[a-f]", false},
        {"x", "[!abc]", true},
        {"a", "[!abc]", false},
        {"-", "[a-]", true},
        {"-", "[-a]", true},
        {"b", "[a-]", false},
        {"*", "[*]", true},  // no wildcards inside brackets
        {"x", "[*]", false},
        {"?", "[?]", true},
        {"#", "[#]", true},
        {"]", "[]]", true},  // a "]" first in the list belongs to it
        {"]", "[!]]", false},
        {"a", "[!]]", true},
        {"c", "[f-a]", false},  // a reversed range holds nothing
        {"ab", "[a][b]", true},
        {"a7z", "[a-c]#[x-z]", true},
        // An unclosed bracket is an ordinary "[".
        {"a[b", "a[b", true},
        {"ab", "a[b", false},
        {"a[", "a[", true},
        {"[]", "[]", true},
        {"x[", "*[", true},
        {"[!", "[!", true},
        // Characters, not bytes.
        {"äbc", "?bc", true},
        {"日本.txt", "??.txt", true},
        {"日本.txt", "?.txt", false},
        {"ÄPFEL.TXT", "äpfel.*", true},
        {"é", "[äéö]", true},
        {"ü", "[äéö]", false},
        {"É", "[à-ê]", true},
        {"a\xff"
         "b",
         "a?b", true},  // an invalid byte is one character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitsPattern(c.name, c.pattern), c.fits) << '"' << c.name << "\" ~ \"" << c.pattern << '"';
    }
}

// The name needs just 30 of its 200 letters to satisfy the thirty "*a" pairs, so the first match
// succeeds. With "b" at the end no split of the letters can fit, which forces a matcher that
// retries earlier stars through all their combinations before it may answer false.
TEST(FitsPattern, ManyStarsStayFast) {
    // Backtracking over every star would take about 2^30 steps here.
    const std::string name(200, 'a');
    std::string pattern;
    for (int i = 0; i < 30; ++i) pattern += "*a";
    EXPECT_TRUE(FitsPattern(name, pattern));
    EXPECT_FALSE(FitsPattern(name, pattern + "b"));
}

// The last argument true ignores case, also beyond ASCII: "Äpfel" fits "äp*" with it and fails
// without it. Brackets and "#" stand for themselves here, so "[abc]" fits the name "[abc]" but not
// "a".
TEST(FitsWildcard, OnlyStarAndQuestionMark) {
    EXPECT_TRUE(FitsWildcard("File1.TXT", "file?.txt", true));
    EXPECT_FALSE(FitsWildcard("File1.TXT", "file?.txt", false));
    EXPECT_TRUE(FitsWildcard("file1.txt", "file?.txt", false));
    EXPECT_FALSE(FitsWildcard("file1", "file#", true));  // "#" is an ordinary character
    EXPECT_TRUE(FitsWildcard("file#", "file#", true));
    EXPECT_FALSE(FitsWildcard("a", "[abc]", true));
    EXPECT_TRUE(FitsWildcard("[abc]", "[abc]", true));
    EXPECT_TRUE(FitsWildcard("Äpfel", "äp*", true));
    EXPECT_FALSE(FitsWildcard("Äpfel", "äp*", false));
    // HasWildcards goes by the simple rules: "*" or "?" makes it true, while "a[b]#" counts as
    // plain text.
    EXPECT_TRUE(text::HasWildcards("a*"));
    EXPECT_TRUE(text::HasWildcards("a?"));
    EXPECT_FALSE(text::HasWildcards("a[b]#"));
}

}  // namespace
