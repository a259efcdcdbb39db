// The plain, tab-delimited and CSV writer: widths, lines, closing lines and output errors.
// Whole directory blocks are compared byte for byte with the files in golden/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "output/text/TextWriter.h"
#include "platform/Utf8.h"
#include "text/FileRoutines.h"
#include "tests/output/OutputFixture.h"

using namespace kartolin;

namespace {

using output::TextWriter;
using outputtest::File;
using outputtest::Fixture;
using outputtest::Lines;

// A fixed volume for the free-space line: 6 GiB free of 8 GiB.
std::optional<platform::DiskSpace> FixedDisk(const std::string&) {
    // The free bytes come first, then the volume size. In units of 1,048,576 bytes they give 6,144
    // and 8,192, the figures the closing-line test expects.
    return platform::DiskSpace{0x180000000ull, 0x200000000ull};
}

// Column widths are measured in characters, so the layout checks must not use size(): a name with
// umlauts or Japanese letters has more bytes than characters and would seem too wide.
std::size_t Chars(std::string_view text) { return platform::utf8::Count(text); }

// Walks the text one decoded character at a time and takes a one-byte result in the range DC00 to
// DCFF as a byte that is not valid UTF-8. A name cut in the middle of a character would leave such
// a byte behind. The step relies on Decode giving a length of at least 1.
bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto cp = platform::utf8::Decode(text, i);
        if (cp.value >= 0xDC00 && cp.value <= 0xDCFF && cp.length == 1) return false;
        i += cp.length;
    }
    return true;
}

// Golden files are read from the source tree, the same place the update branch in the block test
// writes them to.
std::string ReadGolden(const std::string& name) {
    return testsupport::ReadFile(std::string(KARTOLIN_SOURCE_DIR) + "/tests/output/golden/" + name);
}

// ---------------------------------------------------------------- widths and names

TEST(TextWriter, ColumnWidthsByFormatAndColumns) {
    // Each row gives the settings and the two widths that must follow. At width 80 the default
    // columns leave 80 - 10 (size) - 18 (date/time) = 52 for the name. Turning on the other two
    // columns costs 20 more, of which the attributes take 6, so 32 remain.
    struct Case {
        const char* what;
        int32_t format;
        int32_t textWidth;
        // Column switches by position: 0 is the name, 2 the size and 3 the date and time.
        // Positions 1 and 4 are off by default.
        std::array<bool, 5> fshow;
        // Switches for the directory view in the order Files, Size, T.Files, T.Size. Each one that
        // is on takes 10 characters, so four leave 40 of 80 for the name and two leave 60.
        std::array<bool, 4> tshow;
        float name;
        // Zero for formats without a folder column. In the find lists it is twice the name width:
        // at width 81, 81 - 28 for size and date - 4 for two gaps leaves 49, shared as 16.33 and
        // 32.67.
        float folder;
    };
    const std::array<bool, 5> defaults{true, false, true, true, false};
    const std::array<bool, 5> all{true, true, true, true, true};
    const std::array<bool, 4> four{true, true, true, true};
    const Case cases[] = {
        {"default columns", settings::kIncludeSubdirectories, 80, defaults, four, 52, 0},
        {"all five columns (attributes count 6)", settings::kTreeStyle, 80, all, four, 32, 0},
        {"name only", settings::kNoSubdirectories, 80, {true, false, false, false, false}, four, 80, 0},
        {"find window list", settings::kFindWindowList, 80, defaults, four, 16, 32},
        {"list file, fractional widths", settings::kListFile, 81, defaults, four, 55.0f / 3 - 2, 2 * (55.0f / 3 - 2)},
        {"directory view, four columns", settings::kDirectoryView, 80, defaults, four, 40, 0},
        {"directory view, two columns", settings::kDirectoryView, 80, defaults, {true, false, true, false}, 60, 0},
        {"too narrow: name width clamped to 4", settings::kIncludeSubdirectories, 20, all, four, 4, 0},
        {"too narrow find list: 4 and 8", settings::kListFile, 10, defaults, four, 4, 8},
        {"too narrow directory view: clamped to 9", settings::kDirectoryView, 30, defaults, four, 9, 0},
        {"negative text width", settings::kIncludeSubdirectories, -500, defaults, four, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each row keeps the settings of one case from leaking into the next.
        Fixture f;
        f.settings.Format = static_cast<settings::ListingFormat>(c.format);
        f.settings.TextWidth = c.textWidth;
        f.settings.FShow = c.fshow;
        f.settings.TShow = c.tshow;
        TextWriter w(f.ctx, FixedDisk);
        // The settings are complete before the writer exists, and the widths are read after the
        // document has begun, so the test holds wherever in between the writer works them out.
        w.BeginDocument();
        // The widths are floats and may hold thirds, so they are compared with a rounding
        // tolerance; an exact comparison could fail for width 81.
        EXPECT_FLOAT_EQ(w.TextNameWidth(), c.name);
        EXPECT_FLOAT_EQ(w.TextFolderWidth(), c.folder);
    }
}

// A long name becomes its start, three dots and its extension. For width 12, ".txt" takes 4 and
// the dots 3, which leaves 5 characters: abcde....txt. An extension, its dot included, may use a
// third of the width: at 15 that is 5, so ".extension" turns into ".e..." and the base gets the
// other 10. Below 8 the extension is given up, and at width 2 there is no room even for the dots.
TEST(ShortenName, FitsNamesIntoTheWidth) {
    struct Case {
        const char* text;
        std::ptrdiff_t width;
        const char* expected;
    };
    const Case cases[] = {
        {"abcdefghijklmnopqrstu.txt", 12, "abcde....txt"},  // 25 characters, extension kept whole
        {"exactly12.tx", 12, "exactly12.tx"},
        {"short", 12, "short"},
        {"abcdefghijklmnop", 10, "abcdefg..."},           // no extension
        {"abcdefghij.extension", 15, "abcdefg....e..."},  // extension longer than a third: cut too
        {"a.verylongextension", 12, "a......."},          // short base: shorter than the width
        {"archive.tar.gz", 10, "arch....gz"},             // split at the last "."
        {"ÄÖÜäöüßÄÖÜäöüßÄÖÜ.txt", 12, "ÄÖÜäö....txt"},    // counted in characters, not bytes
        {"abcdef.c", 4, "a..."},                          // below eight: the start of the text
        {"abcdef", 2, "ab"},
        {"abcdef", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string shortened = output::ShortenName(c.text, c.width);
        EXPECT_EQ(shortened, c.expected) << c.text << " to " << c.width;
        // The table compares exact results; this second check holds the general rule that the
        // result fits the width in characters. The lower bound of 0 is there because a length
        // cannot be negative.
        EXPECT_LE(static_cast<std::ptrdiff_t>(Chars(shortened)), std::max<std::ptrdiff_t>(c.width, 0));
    }
}

// Checks rules instead of exact results, over all widths from 0 to 20. This range crosses the
// change of method at width 8 and reaches both names that must be cut and names that fit.
TEST(ShortenName, NeverLongerThanTheWidthNorSplitsACharacter) {
    // The names cover the awkward splits: multi-byte letters in base and extension, an extension
    // longer than its base, no dot at all, a dot at the start (empty base) and a dot at the end
    // (empty extension).
    const std::string names[] = {"日本語のファイル名.テキスト", "x.日本語日本語日本語日本語",
                                 "ééééééééééééééééééééé",       "a.b",
                                 ".hidden-file-name",           "name."};
    for (const std::string& name : names) {
        for (std::ptrdiff_t width = 0; width <= 20; ++width) {
            const std::string s = output::ShortenName(name, width);
            EXPECT_LE(static_cast<std::ptrdiff_t>(Chars(s)), width) << name << " " << width;
            EXPECT_TRUE(ValidUtf8(s)) << name << " " << width;
            // A name that already fits must come back untouched, with no dots added. The Japanese
            // name of 14 characters, for example, has to be unchanged from width 14 upwards.
            if (static_cast<std::ptrdiff_t>(Chars(name)) <= width) {
                EXPECT_EQ(s, name);
            }
        }
    }
}

// Plain text passes through with its padding, since the padding makes the columns. The delimited
// kinds trim spaces and end each field with the separator, so an empty field still yields ";" or a
// TAB and the later columns keep their place. CSV adds quotes when the field holds a semicolon, a
// quote or a line break, and doubles the inner quotes.
TEST(FormatTextField, FieldsOfEachKind) {
    struct Case {
        const char* text;
        int32_t kind;
        const char* expected;
    };
    const Case cases[] = {
        {"  Notes.txt    ", settings::kOutputText, "  Notes.txt    "},
        {"  Notes.txt    ", settings::kOutputTabDelimited, "Notes.txt\t"},
        {"  Notes.txt    ", settings::kOutputCsv, "Notes.txt;"},
        {"", settings::kOutputCsv, ";"},
        {"   ", settings::kOutputTabDelimited, "\t"},
        {" 1,234 b", settings::kOutputCsv, "1,234 b;"},  // commas need no quotes
        {" a;b ", settings::kOutputCsv, "\"a;b\";"},
        {"say \"hi\"", settings::kOutputCsv, "\"say \"\"hi\"\"\";"},
        {"two\r\nlines", settings::kOutputCsv, "\"two\r\nlines\";"},
        {"a;b", settings::kOutputTabDelimited, "a;b\t"},
        {"x", settings::kOutputHtml, "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output::FormatTextField(c.text, c.kind), c.expected) << c.text << " kind " << c.kind;
    }
}

// ---------------------------------------------------------------- whole blocks (golden)

// A listing of two directories with every file-view column on, in the given flavour.
std::string DirectoryBlock(int32_t kind) {
    // The fixture owns the sink that collects the output, so each call starts with an empty text.
    Fixture f(kind);
    f.settings.Format = settings::kIncludeSubdirectories;
    f.settings.FShow = {true, true, true, true, true};
    // Files, directories and bytes for the closing line. The writer prints these figures as given;
    // 13,697,024 bytes is 13.06 Mb and shows as 13 Mb.
    f.ctx.totals = {6, 2, 13697024};
    const std::vector<listing::FileRecord> root{
        File("Projects", "<DIR>   ", "12/11/2023 08:30", "d    "),
        File("Notes.txt", "1,234 b "),
        File("A very long file name that will not fit.document", "12 Mb", "24/12/2023 23:59", " ar  "),
        File("Budget; 2024 \"final\".csv", "987 kb", "01/01/2024 00:00", " a  h"),
        File("Ärger-日本.txt", "0 b ", "15/06/2022 12:00", " a r "),
    };
    // File() has no parameter for a short name and fills it with the long name in lower case, so
    // distinct short names are set afterwards. The indices are positions in root and must follow
    // if records are inserted. File() lowers only A to Z, which is why the name starting with an
    // umlaut is spelled out here too.
    std::vector<listing::FileRecord> rootFiles = root;
    rootFiles[2].ShortName = "averyl~1.doc";
    rootFiles[3].ShortName = "budget~1.csv";
    rootFiles[4].ShortName = "ärger-日本.txt";
    // Deliberately not ascending: record 2, the long name, must be printed last. A writer that
    // ignored the order array would then differ from the golden file.
    const std::vector<int32_t> rootOrder{0, 1, 3, 4, 2};
    const std::vector<listing::FileRecord> sub{File("Plan.md", "10 b ")};
    const std::vector<int32_t> subOrder{0};

    TextWriter w(f.ctx, FixedDisk);
    w.BeginDocument();
    w.PrintDirectory("/data/Listing", rootFiles, rootOrder, "5 files, 13 Mb");
    w.PrintDirectory("/data/Listing/Projects", sub, subOrder, "1 file, 10 b ");
    // The closing lines are written here, so the text must be fetched after this call for the
    // golden file to cover them.
    w.EndDocument();
    EXPECT_TRUE(w.status().ok());
    // Returned by value: text() refers to the sink inside the fixture, which is gone once the
    // function returns.
    return f.text();
}

TEST(TextWriter, DirectoryBlocksMatchTheGoldenFiles) {
    const std::pair<int32_t, const char*> flavours[] = {{settings::kOutputText, "block.txt"},
                                                        {settings::kOutputTabDelimited, "block.tsv"},
                                                        {settings::kOutputCsv, "block.csv"}};
    for (const auto& [kind, name] : flavours) {
        SCOPED_TRACE(name);
        const std::string written = DirectoryBlock(kind);
        // With the variable set, the file is rewritten first and then read back for the
        // comparison, so an update run passes whatever the writer produced. Changes to the output
        // show in the golden files themselves, not in the test result.
        if (std::getenv("KARTOLIN_UPDATE_GOLDEN")) {
            const std::string path = std::string(KARTOLIN_SOURCE_DIR) + "/tests/output/golden/" + name;
            // Binary mode keeps the CR LF line ends as the writer made them, on platforms that
            // translate line ends too.
            std::FILE* out = std::fopen(path.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            std::fwrite(written.data(), 1, written.size(), out);
            std::fclose(out);
        }
        const std::string golden = ReadGolden(name);
        // Stops before the comparison when there is nothing to compare with, so an empty golden
        // file cannot match an empty output.
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(written, golden);
    }
}

TEST(TextWriter, PlainFileLinesAreExactlyTheTextWidth) {
    Fixture f;  // default columns: Name, Size, Date/Time
    TextWriter w(f.ctx, FixedDisk);
    w.BeginDocument();
    // Marks where the document heading ends; the substr below then holds the three file lines and
    // nothing else.
    const std::size_t before = f.text().size();
    w.PrintFileLine("/data/Listing", File("Notes.txt", "1,234 b", "02/01/2023 09:15"));
    w.PrintFileLine("/data/Listing", File(std::string(70, 'n') + ".txt", "99 Gb", "02/01/2023 09:15"));
    w.PrintFileLine("/data/Listing", File("Ärger-日本-Ünïcødé.txt", "12 kb", "02/01/2023 09:15"));
    const auto lines = Lines(f.text().substr(before));
    ASSERT_EQ(lines.size(), 3u);
    // 9 characters of name and 43 spaces fill the name column of 52; the size is right-aligned in
    // 10, and the date takes 2 spaces plus 16 characters: 52 + 10 + 18 = 80.
    EXPECT_EQ(lines[0], "Notes.txt" + std::string(43, ' ') + "   1,234 b  02/01/2023 09:15");
    // The 74 characters of the name are cut to 52: 45 letters, three dots and the extension of 4.
    EXPECT_EQ(lines[1], std::string(45, 'n') + "....txt" + "     99 Gb  02/01/2023 09:15");
    const std::string utf8Name = "Ärger-日本-Ünïcødé.txt";  // 20 characters, 30 bytes
    // The padding of 32 counts characters: 20 + 32 = 52. Padding by bytes would move the size and
    // date columns to the left.
    EXPECT_EQ(lines[2], utf8Name + std::string(32, ' ') + "     12 kb  02/01/2023 09:15");
    for (const std::string& line : lines) EXPECT_EQ(Chars(line), 80u) << line;
}

TEST(TextWriter, TreeStyleIndentsThreeSpacesPerLevel) {
    for (int32_t kind : {settings::kOutputText, settings::kOutputTabDelimited, settings::kOutputCsv}) {
        Fixture f(kind);
        f.settings.Format = settings::kTreeStyle;
        // Only name and size are on, so the name column is 80 - 10 = 70 wide and the empty dates
        // passed below do not matter.
        f.settings.FShow = {true, false, true, false, false};
        TextWriter w(f.ctx, FixedDisk);
        w.BeginDocument();
        const std::size_t before = f.text().size();
        w.PrintFileLine("/data/Listing", File("Sub", "<DIR>   ", "", "d    ", 0));
        w.PrintFileLine("/data/Listing", File("deep.txt", "7 b", "", " a   ", 2));
        w.PrintFileLine("/data/Listing", File(std::string(80, 'x') + ".txt", "7 b", "", " a   ", 1));
        const auto lines = Lines(f.text().substr(before));
        ASSERT_EQ(lines.size(), 3u);
        if (kind == settings::kOutputText) {  // name width 70: indentation and name shortened together
            EXPECT_EQ(lines[0], "Sub" + std::string(67, ' ') + "  <DIR>   ");
            EXPECT_EQ(lines[1], "      deep.txt" + std::string(56, ' ') + "       7 b");
            // The indentation uses up part of the name column: 3 spaces + 60 letters + 3 dots + 4
            // for ".txt" = 70. Were it added after shortening, the line would be 3 characters too
            // long.
            EXPECT_EQ(lines[2], "   " + std::string(60, 'x') + "....txt" + "       7 b");
        } else {
            const std::string sep = kind == settings::kOutputCsv ? ";" : "\t";
            EXPECT_EQ(lines[0], "Sub" + sep + "<DIR>" + sep);
            // Delimited fields are trimmed, yet the indentation must survive because it is what
            // shows the level in the tree. The names also stay whole, as there is no column width
            // to fit.
            EXPECT_EQ(lines[1], "      deep.txt" + sep + "7 b" + sep);
            EXPECT_EQ(lines[2], "   " + std::string(80, 'x') + ".txt" + sep + "7 b" + sep);
        }
    }
}

// ---------------------------------------------------------------- directory view

TEST(TextWriter, DirectoryViewHeadingAndLines) {
    Fixture f;
    f.settings.Format = settings::kDirectoryView;
    f.settings.Header = "Title";
    // Fields are name, full path, level, own files and bytes, then files and bytes of the whole
    // subtree. Each pair differs in the first two rows, so swapped columns would show up.
    const std::vector<listing::DirRecord> dirs{
        {"/data/Listing", "/data/Listing", 0, 3, 12345, 1234, 10485760},
        {"Sub", "/data/Listing/Sub", 1, 1234567, 0, 1234567, 99},
        {std::string(50, 'd'), "/data/Listing/Sub/ddd", 2, 0, 0, 0, 0},
    };
    TextWriter w(f.ctx, FixedDisk);
    w.BeginDocument();
    for (const listing::DirRecord& dir : dirs) w.PrintDirectoryLine(dir);
    const auto lines = Lines(f.text());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Title");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Directory" + std::string(31, ' ') + "     Files      Size   T.Files    T.Size");
    EXPECT_EQ(lines[4], "");
    // Counts get thousands separators and sizes a unit: 12,345 bytes show as 12 kb and 10,485,760
    // as 10 Mb. The name column is 40 wide, followed by four columns of 10.
    EXPECT_EQ(lines[5], "/data/Listing" + std::string(27, ' ') + "         3     12 kb     1,234     10 Mb");
    EXPECT_EQ(lines[6], "   Sub" + std::string(34, ' ') + " 1,234,567      0 b  1,234,567     99 b ");
    // Level 2 indents by 6, so 31 letters and three dots are what is left of the 50-letter name: 6
    // + 31 + 3 = 40.
    EXPECT_EQ(lines[7], "      " + std::string(31, 'd') + "..." + "         0      0 b          0      0 b ");
    // The title and the blank lines after it are not padded, so the width check starts at the
    // column headings and skips the empty line below them.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            EXPECT_EQ(Chars(lines[i]), 80u) << i;
        }
    }
}

TEST(TextWriter, DirectoryViewDelimited) {
    Fixture f(settings::kOutputTabDelimited);
    f.settings.Format = settings::kDirectoryView;
    f.settings.TShow = {true, false, false, true};
    const std::vector<listing::DirRecord> dirs{{"Sub", "/data/Listing/Sub", 1, 12, 0, 1234, 10485760}};
    TextWriter w(f.ctx, FixedDisk);
    w.BeginDocument();
    w.PrintDirectoryLine(dirs[0]);
    const auto lines = Lines(f.text());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "Directory\tFiles\tT.Size\t");
    EXPECT_EQ(lines[5], "   Sub\t12\t10 Mb\t");
}

// ---------------------------------------------------------------- find list

TEST(TextWriter, FindListLayout) {
    Fixture f;
    f.settings.Format = settings::kListFile;
    f.settings.Header = "Title %p";
    const std::string title = "List of /home/user/list.txt";
    const std::vector<listing::FindRecord> rows{
        {"report.txt", "/home/user/docs", "1,234 b", "02/01/2023 10:00"},
        {"a-name-much-too-long.txt", "/home/user/a/folder/far/too/long/for/it", "<DIR>   ", "02/01/2023 10:00"},
    };
    TextWriter w(f.ctx, FixedDisk);
    w.BeginDocument();
    w.PrintFindList(title, rows);
    const auto lines = Lines(f.text());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Title ");  // no root in a find list
    EXPECT_EQ(lines[3], "List of /home/user/list.txt");
    EXPECT_EQ(lines[4], "");
    // Name and folder are 16 and 32 characters wide, each with a gap of 2: 18 + 34 + 10 + 18 = 80.
    EXPECT_EQ(lines[5],
              "Name" + std::string(14, ' ') + "Folder" + std::string(28, ' ') + "      Size  Date/Time       ");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "report.txt" + std::string(8, ' ') + "/home/user/docs" + std::string(19, ' ') + "   1,234 b  " +
                            "02/01/2023 10:00");
    // Both texts are cut to their own column: 9 + 3 + 4 = 16 for the name, which keeps its
    // extension, and 29 + 3 = 32 for the folder, which has none.
    EXPECT_EQ(lines[8], "a-name-mu....txt  " + std::string("/home/user/a/folder/far/too/l...  ") + "  <DIR>     " +
                            "02/01/2023 10:00");
    for (std::size_t i = 5; i < lines.size(); i += (i == 5 ? 2 : 1)) EXPECT_EQ(Chars(lines[i]), 80u) << i;
}

TEST(TextWriter, FindListStopsAfterTheRowDuringWhichCancelWasSet) {
    Fixture f(settings::kOutputCsv);
    f.settings.Format = settings::kFindWindowList;
    const std::string title = "Search results";
    const std::vector<listing::FindRecord> rows{{"one.txt", "/a", "1 b", "d"}, {"two.txt", "/a", "2 b", "d"}};
    // Set before the list starts, yet the first row is still expected: the flag takes effect after
    // a row is written, so a cancelled list ends with a whole line. The 8 lines are 7 of headings
    // and one row.
    f.run.CancelRequested = true;
    TextWriter w(f.ctx, FixedDisk);
    w.BeginDocument();
    w.PrintFindList(title, rows);
    const auto lines = Lines(f.text());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "Search results;");
    EXPECT_EQ(lines[5], "Name;Folder;Size;Date/Time;");
    EXPECT_EQ(lines[7], "one.txt;/a;1 b;d;");
}

// ---------------------------------------------------------------- document end

TEST(TextWriter, ClosingLinesByFormat) {
    // No records are printed in this test, so the totals must come from the context. Tree and
    // directory view put a blank line before them, a listing without subdirectories shows free
    // space alone, and path and find lists close with nothing.
    struct Case {
        int32_t format;
        std::vector<std::string> closing;
    };
    const std::string totals = "6 files in 2 directories, 13 Mb";
    const std::string free = "6,144 Mb free of 8,192 Mb.";
    const Case cases[] = {
        {settings::kNoSubdirectories, {free}},
        {settings::kIncludeSubdirectories, {totals, free}},
        {settings::kTreeStyle, {"", totals, free}},
        {settings::kDirectoryView, {"", totals, free}},
        {settings::kFullPathList, {}},
        {settings::kFindWindowList, {}},
        {settings::kListFile, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Fixture f;
        f.settings.Format = static_cast<settings::ListingFormat>(c.format);
        f.ctx.totals = {6, 2, 13697024};
        TextWriter w(f.ctx, FixedDisk);
        w.BeginDocument();
        const std::size_t before = f.text().size();
        w.EndDocument();
        EXPECT_EQ(Lines(f.text().substr(before)), c.closing);
        EXPECT_TRUE(w.status().ok());
    }
}

TEST(TextWriter, EmptyFreeSpaceLineIsStillWrittenAsAField) {
    const std::pair<int32_t, const char*> flavours[] = {
        {settings::kOutputText, "\r\n"}, {settings::kOutputTabDelimited, "\t\r\n"}, {settings::kOutputCsv, ";\r\n"}};
    for (const auto& [kind, expected] : flavours) {
        Fixture f(kind);
        f.settings.Format = settings::kNoSubdirectories;
        // Stands for a volume that cannot be queried. The line then has no text but is still
        // ended, and in the delimited kinds it keeps its separator, like any other empty field.
        TextWriter w(f.ctx, [](const std::string&) { return std::optional<platform::DiskSpace>(); });
        w.BeginDocument();
        const std::size_t before = f.text().size();
        w.EndDocument();
        EXPECT_EQ(f.text().substr(before), expected);
    }
}

TEST(TextWriter, RealFreeSpaceLineOfTheRoot) {
    // Declared first and so destroyed last: the directory has to exist while the writer asks for
    // the free space of its volume.
    testsupport::TempTree tree;
    Fixture f;
    f.settings.Format = settings::kNoSubdirectories;
    f.settings.Path = tree.root();
    TextWriter w(f.ctx);  // the real volume query
    w.BeginDocument();
    const std::size_t before = f.text().size();
    w.EndDocument();
    const auto lines = Lines(f.text().substr(before));
    ASSERT_EQ(lines.size(), 1u);
    // The figures depend on the machine, so only the fixed words and the closing full stop are
    // checked.
    EXPECT_NE(lines[0].find(" free of "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].back(), '.');
}

TEST(TextWriter, AbortDocumentWritesNothingMore) {
    Fixture f;
    TextWriter w(f.ctx, FixedDisk);
    w.BeginDocument();
    const std::vector<listing::FileRecord> files{File("a.txt", "1 b")};
    const std::vector<int32_t> order{0};
    w.PrintDirectory("/data/Listing", files, order, "1 file, 1 b");
    // Must be a copy: text() returns a reference to the live sink, and comparing that with itself
    // could not show a late write.
    const std::string written = f.text();
    w.AbortDocument();
    // Aborting adds no totals or free-space line; those belong to EndDocument, which after an
    // abort has no effect either.
    EXPECT_EQ(f.text(), written);
    // Nothing reaches the output once it is closed.
    w.PrintFileLine("/data/Listing", files[0]);
    w.PrintDirectory("/data/Listing", files, order, "1 file, 1 b");
    w.EndDocument();
    EXPECT_EQ(f.text(), written);
    // Neither an abort nor the calls dropped after it count as an output error.
    EXPECT_TRUE(w.status().ok());
}

// ---------------------------------------------------------------- full-path list

// Full-path lines are never split into fields: plain and tab-delimited write them as they
// are, CSV encloses a path holding ";" in double quotes (one field).
TEST(TextWriter, FullPathLinesAreOneFieldInEveryFlavour) {
    struct Case {
        int32_t kind;
        const char* expected;
    } cases[] = {
        {settings::kOutputText, "/data/Listing/a.txt\r\n/data/Listing/b;x.txt\r\n/b;x.txt\r\n"},
        {settings::kOutputTabDelimited, "/data/Listing/a.txt\r\n/data/Listing/b;x.txt\r\n/b;x.txt\r\n"},
        {settings::kOutputCsv, "/data/Listing/a.txt\r\n\"/data/Listing/b;x.txt\"\r\n\"/b;x.txt\"\r\n"},
    };
    for (const Case& c : cases) {
        Fixture f(c.kind);
        f.settings.Format = settings::kFullPathList;
        const std::vector<listing::FileRecord> files{File("b;x.txt", "1 b"), File("a.txt", "2 b")};
        // Reversed, so a.txt is expected before b;x.txt although it is stored second.
        const std::vector<int32_t> order{1, 0};
        TextWriter w(f.ctx, FixedDisk);
        w.BeginDocument();
        w.PrintDirectory("/data/Listing", files, order, "2 files, 3 b");
        // The order array also selects: with a single index, one of the two files is printed. The
        // root directory already ends in a slash, and the path must not get a second one.
        w.PrintDirectory("/", files, std::vector<int32_t>{0}, "1 file, 1 b");
        w.EndDocument();
        // The whole output is compared, not just a part after the heading: a full-path list has no
        // title and no closing lines, and its lines carry no separator at the end.
        EXPECT_EQ(f.text(), c.expected) << c.kind;
    }
}

// A field or a line that starts like a spreadsheet formula gets a leading "'"; in CSV it
// is quoted. Plain text stays as it is; a formula character after the start is harmless.
TEST(TextWriter, FormulaPrefixesBecomeText) {
    // The prefix test comes after trimming, as the row with leading spaces shows. Trimming takes
    // spaces but leaves a TAB or CR at the start, so those two are caught as prefixes as well. CSV
    // quotes such a field even when it holds no semicolon, and inner quotes are still doubled.
    struct Case {
        const char* text;
        int32_t kind;
        const char* field;
    } cases[] = {
        {"=1+1", settings::kOutputCsv, "\"'=1+1\";"},
        {"=1+1", settings::kOutputTabDelimited, "'=1+1\t"},
        {"=1+1", settings::kOutputText, "=1+1"},
        {"+cmd", settings::kOutputCsv, "\"'+cmd\";"},
        {"-2", settings::kOutputTabDelimited, "'-2\t"},
        {"@SUM(A1)", settings::kOutputCsv, "\"'@SUM(A1)\";"},
        {"\tx", settings::kOutputTabDelimited, "'\tx\t"},
        {"\rx", settings::kOutputCsv, "\"'\rx\";"},
        {"=HYPERLINK(\"x\";\"y\")", settings::kOutputCsv, "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\";"},
        {"  =trimmed first  ", settings::kOutputCsv, "\"'=trimmed first\";"},
        {"a=1", settings::kOutputCsv, "a=1;"},
        {"a-b", settings::kOutputTabDelimited, "a-b\t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output::FormatTextField(c.text, c.kind), c.field) << c.text << " kind " << c.kind;
    }

    // The same in the lines that are one field: a directory heading, a path, the title.
    for (int32_t kind : {settings::kOutputTabDelimited, settings::kOutputCsv}) {
        Fixture f(kind);
        f.settings.Format = settings::kFullPathList;
        f.settings.Path = "=x";
        const std::vector<listing::FileRecord> files{File("a.txt", "1 b")};
        TextWriter w(f.ctx, FixedDisk);
        w.BeginDocument();
        w.PrintDirectory("=x", files, std::vector<int32_t>{0}, "1 file, 1 b");
        // The helper joins directory and name, so the expected path uses the same joining rule as
        // the code under test. The apostrophe goes before the whole path, not before the file
        // name.
        const std::string path = text::AddBackslash("=x") + "a.txt";
        EXPECT_EQ(f.text(), kind == settings::kOutputCsv ? "\"'" + path + "\"\r\n" : "'" + path + "\r\n") << kind;
    }
}

// ---------------------------------------------------------------- mends

TEST(TextWriter, CsvQuotesFieldsWithSemicolonsAndQuotes) {
    Fixture f(settings::kOutputCsv);
    // The tree style is chosen for its indentation, which puts spaces in front of a name that
    // needs quotes.
    f.settings.Format = settings::kTreeStyle;
    f.settings.FShow = {true, false, true, false, false};
    TextWriter w(f.ctx, FixedDisk);
    w.BeginDocument();
    const std::size_t before = f.text().size();
    w.PrintFileLine("/r", File("a;b.txt", "1 b", "", "", 1));
    w.PrintFileLine("/r", File("say \"hi\".txt", "2 b", "", "", 0));
    w.PrintFileLine("/r", File("plain, with comma.txt", "3 b", "", "", 0));
    const auto lines = Lines(f.text().substr(before));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\"   a;b.txt\";1 b;");  // the indentation goes inside the quotes
    // Each inner quote is doubled and then the whole field is enclosed; a reader that undoes this
    // gets the name back unchanged.
    EXPECT_EQ(lines[1], "\"say \"\"hi\"\".txt\";2 b;");
    EXPECT_EQ(lines[2], "plain, with comma.txt;3 b;");
}

TEST(TextWriter, ControlCharactersInNamesAndPathsBecomeQuestionMarks) {
    // Holds LF, TAB, DEL and CR. Each one is replaced by a single question mark, so the shown name
    // keeps its length; a raw LF would split the line and a raw TAB would add a column.
    const std::string bad = std::string("bad\nname\t\x7f\r.txt");
    const std::string shown = "bad?name???.txt";
    for (int32_t kind : {settings::kOutputText, settings::kOutputTabDelimited, settings::kOutputCsv}) {
        SCOPED_TRACE(kind);
        for (int32_t format : {settings::kIncludeSubdirectories, settings::kFullPathList, settings::kDirectoryView,
                               settings::kListFile}) {
            SCOPED_TRACE(format);
            Fixture f(kind);
            f.settings.Format = static_cast<settings::ListingFormat>(format);
            f.settings.Path = "/data/" + bad;
            f.settings.FShow = {true, true, true, true, true};
            // Puts the path into the title, so the document heading is covered by the check too.
            f.settings.Header = "%p";
            const std::vector<listing::DirRecord> dirs{{bad, "/data/" + bad, 0, 1, 1, 1, 1}};
            const std::string title = "Find " + bad;
            const std::vector<listing::FindRecord> rows{{bad, "/data/" + bad, "1 b", "d"}};
            listing::FileRecord record = File(bad, "1 b");
            record.ShortName = "b\x01.txt";
            const std::vector<listing::FileRecord> files{record};
            const std::vector<int32_t> order{0};
            TextWriter w(f.ctx, FixedDisk);
            w.BeginDocument();
            // All three kinds of content are printed in every format, whether or not a real run
            // would combine them, so each path by which a name reaches the output is tried.
            w.PrintDirectory(f.settings.Path, files, order, "1 file, 1 b");
            w.PrintDirectoryLine(dirs[0]);
            w.PrintFindList(title, rows);
            w.EndDocument();

            std::string rest = f.text();
            // Shows that the characters were replaced; the loop below alone would also pass if the
            // name had been dropped.
            EXPECT_NE(rest.find(shown), std::string::npos);
            // Only CR LF line ends (and the TAB separators) remain as control characters.
            std::string stripped;
            // Removes complete CR LF pairs and, for the tab-delimited kind, TABs. A lone CR or LF
            // stays in stripped and fails the check that follows.
            for (std::size_t i = 0; i < rest.size(); ++i) {
                if (rest.compare(i, 2, "\r\n") == 0) {
                    ++i;
                    continue;
                }
                if (kind == settings::kOutputTabDelimited && rest[i] == '\t') continue;
                stripped += rest[i];
            }
            for (const char c : stripped) {
                // Where char is signed, bytes from 0x80 up are negative and would count as below
                // 0x20 without this cast.
                const auto u = static_cast<unsigned char>(c);
                EXPECT_FALSE(u < 0x20 || u == 0x7F) << "byte " << int(u);
            }
        }
    }
}

TEST(TextWriter, NoOutputConfiguredIsAnError) {
    Fixture f;
    // Cleared before the writer is made. Each operation must then answer Stop without touching the
    // missing sink, and status() must carry the error for the caller.
    f.ctx.sink = nullptr;
    TextWriter w(f.ctx, FixedDisk);
    EXPECT_EQ(w.BeginDocument(), listing::Flow::Stop);
    EXPECT_EQ(w.PrintDirectoryHeader("/data/Listing"), listing::Flow::Stop);
    EXPECT_EQ(w.EndDocument(), listing::Flow::Stop);
    EXPECT_FALSE(w.status().ok());
}

TEST(TextWriter, WriteFailureSurfacesInStatus) {
    // On Linux this device opens normally but refuses every write with "no space left", so the
    // error comes from writing and not from creating the file.
    auto file = platform::OutputFile::Create("/dev/full");
    ASSERT_TRUE(file.ok()) << file.error().message;
    // Declared before the writer, so it outlives it; the context holds just a pointer to it.
    listing::FileSink sink(std::move(file.value()));
    Fixture f;
    f.ctx.sink = &sink;
    TextWriter w(f.ctx, FixedDisk);
    EXPECT_EQ(w.BeginDocument(), listing::Flow::Continue);
    const std::vector<listing::FileRecord> files{File("a.txt", "1 b")};
    const std::vector<int32_t> order{0};
    EXPECT_EQ(w.PrintDirectory("/data/Listing", files, order, "1 file, 1 b"), listing::Flow::Continue);
    EXPECT_TRUE(w.status().ok());                     // still in the buffer
    EXPECT_EQ(w.EndDocument(), listing::Flow::Stop);  // the final write fails
    ASSERT_FALSE(w.status().ok());
    // The message has to name the output file, so that a user can tell where the write failed.
    EXPECT_NE(w.status().error().message.find("/dev/full"), std::string::npos) << w.status().error().message;
}

TEST(TextWriter, WriteFailureShowsDuringALongListing) {
    auto file = platform::OutputFile::Create("/dev/full");
    ASSERT_TRUE(file.ok());
    listing::FileSink sink(std::move(file.value()));
    Fixture f;
    f.ctx.sink = &sink;
    TextWriter w(f.ctx, FixedDisk);
    EXPECT_EQ(w.BeginDocument(), listing::Flow::Continue);
    // One record is printed again and again, since only the amount of output counts. A line is 80
    // characters plus CR LF, 82 bytes, so the 64 KiB buffer is full after about 800 lines, well
    // before the limit of 2,000.
    const listing::FileRecord record = File("a.txt", "1 b");
    // The line whose write fails answers Stop: the run ends there, not at its end.
    int lines = 0;
    while (lines < 2000 && w.PrintFileLine("/data/Listing", record) == listing::Flow::Continue) ++lines;  // 160 kB
    // Reaching the limit would mean that the failed write went unnoticed while the lines were
    // being printed.
    EXPECT_LT(lines, 2000);
    EXPECT_FALSE(w.status().ok());
    w.AbortDocument();
    // Aborting must not clear the error, because the caller may ask for the status after cleaning
    // up.
    EXPECT_FALSE(w.status().ok());
}

}  // namespace
