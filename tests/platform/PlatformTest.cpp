// The POSIX platform layer on real files: attribute mapping, links, times, atomic writes,
// the private temporary directory and the locale's conventions.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>

#include "platform/Attributes.h"
#include "platform/Directory.h"
#include "platform/Disk.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/Time.h"
#include "tests/support/TempTree.h"

using namespace kartolin;

namespace {

using testsupport::TempTree;
using testsupport::UtcSeconds;

// Checks the platform layer against the real system: directory entries, time zones, file
// replacement, private paths, locale and disk space. Expected values come from files laid out in a
// TempTree or from the plain conversion that a cache has to match. The time zone, environment
// variables and locale belong to the whole process, so tests that change them put a value back at
// the end. ReadAll gathers a directory into a map by name, which makes the checks independent of
// the order in which the system lists entries.
std::map<std::string, platform::DirEntry> ReadAll(const std::string& path) {
    auto reader = platform::DirectoryReader::Open(path);
    EXPECT_TRUE(reader.ok());
    std::map<std::string, platform::DirEntry> entries;
    platform::DirEntry entry;
    while (reader->Next(entry)) entries[entry.name] = entry;
    // The loop ends when Next gives no further entry; error() then has to confirm that the listing
    // was complete and not broken off.
    EXPECT_FALSE(reader->error().has_value());
    return entries;
}

TEST(DirectoryReader, MapsEntriesOntoAttributes) {
    TempTree tree;
    const int64_t t = UtcSeconds(2007, 4, 9, 8, 0, 0);
    tree.File("plain.txt", uint64_t{1234}, t);
    tree.File(".hidden", uint64_t{1}, t);
    tree.File("locked.txt", uint64_t{5}, t);
    chmod(tree.Path("locked.txt").c_str(), 0444);
    tree.Dir("sub", t);
    ASSERT_EQ(symlink("sub", tree.Path("link-to-dir").c_str()), 0);
    ASSERT_EQ(symlink("plain.txt", tree.Path("link-to-file").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", tree.Path("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0644), 0);

    const auto entries = ReadAll(tree.root());
    // Three files, one directory, three links and the FIFO make eight; the dot entries must not be
    // among them.
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries.count("."), 0u);
    EXPECT_EQ(entries.count(".."), 0u);

    // Links carry their target's attributes and size with the link flag on top: link-to-file
    // reports 1234 bytes like plain.txt. The dangling one has no target to ask, so it falls into
    // the system class with size 0, as the FIFO does without the flag. Directories report size 0
    // whatever the file system says.
    struct Case {
        const char* name;
        uint32_t attributes;
        uint64_t size;
        bool link;
    } cases[] = {
        {"plain.txt", 0, 1234, false},
        {".hidden", platform::kAttrHidden, 1, false},
        {"locked.txt", platform::kAttrReadOnly, 5, false},
        {"sub", platform::kAttrDirectory, 0, false},
        {"link-to-dir", platform::kAttrDirectory, 0, true},
        {"link-to-file", 0, 1234, true},
        {"dangling", platform::kAttrSystem, 0, true},
        {"fifo", platform::kAttrSystem, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& e = entries.at(c.name);
        EXPECT_EQ(e.attributes, c.attributes);
        EXPECT_EQ(e.size, c.size);
        EXPECT_EQ(e.isSymlink, c.link);
        EXPECT_TRUE(e.shortName.empty());
    }
    EXPECT_EQ(entries.at("plain.txt").mtime, t);
    EXPECT_EQ(entries.at("link-to-file").mtime, t);  // the target's time
}

TEST(DirectoryReader, SocketIsSystemAndMissingDirectoryFails) {
    TempTree tree;
    const std::string sock = tree.Path("s");
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path is a small fixed array. A longer path would be cut off by snprintf, and the socket
    // would then be bound under another name than the one looked up below.
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Closing the descriptor does not remove the name that bind created, so the entry is still
    // there to be listed.
    close(fd);
    EXPECT_EQ(ReadAll(tree.root()).at("s").attributes, platform::kAttrSystem);

    auto missing = platform::DirectoryReader::Open(tree.Path("nope"));
    ASSERT_FALSE(missing.ok());
    // The message has to name the path that failed, since it is what a user gets to see.
    EXPECT_NE(missing.error().message.find("nope"), std::string::npos);
    EXPECT_EQ(platform::KindOf(tree.Path("nope")), platform::PathKind::Missing);
    EXPECT_EQ(platform::KindOf(tree.root()), platform::PathKind::Directory);
}

// A subdirectory opened for the walk: only the directory that the parent's enumeration saw
// is entered; a link, a file or another directory in its place is refused as replaced.
TEST(DirectoryReader, OpenChildEntersOnlyTheDirectoryThatWasListed) {
    TempTree tree;
    tree.File("real/inside.txt", uint64_t{1}, UtcSeconds(2020, 1, 1));
    tree.File("other/elsewhere.txt", uint64_t{1}, UtcSeconds(2020, 1, 1));
    tree.File("file.txt", uint64_t{1}, UtcSeconds(2020, 1, 1));
    ASSERT_EQ(symlink("real", tree.Path("link").c_str()), 0);

    // What the enumeration of the root saw of each entry.
    std::map<std::string, platform::FileIdentity> listed;
    {
        auto root = platform::DirectoryReader::Open(tree.root());
        ASSERT_TRUE(root.ok());
        platform::DirEntry entry;
        while (root->Next(entry)) listed[entry.name] = entry.identity;
        EXPECT_TRUE(listed.at("real").known);
        EXPECT_EQ(listed.at("link"), listed.at("real"));  // a link is seen as what it leads to
        EXPECT_NE(listed.at("other"), listed.at("real"));
    }
    auto root = platform::DirectoryReader::Open(tree.root());
    ASSERT_TRUE(root.ok());
    struct stat st;
    ASSERT_EQ(stat(tree.root().c_str(), &st), 0);
    // An identity is the device and inode pair as stat reports it, with the known flag set, so it
    // stays the same whatever path leads to the directory.
    EXPECT_EQ(root->identity(),
              (platform::FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true}));
    const platform::DirectoryHandle kept = root->Keep();
    ASSERT_FALSE(kept.empty());
    const platform::DirectoryHandle byPath;  // no handle: the same checks on the whole path

    // The link row is the subtle one: the link's listed identity equals that of its target, so
    // comparing identities would let it pass. It has to be refused for being a link. The second
    // row pair is the reverse, a real directory whose identity is not the expected one.
    struct Case {
        const char* name;
        const char* identityOf;  // whose listed identity the walk expects
        bool enters;
        const char* reason;  // in the message when refused
    } cases[] = {
        {"real", "real", true, ""},
        {"link", "real", false, "replaced"},   // never through a link
        {"real", "other", false, "replaced"},  // another directory than the one listed
        {"file.txt", "real", false, "replaced"},
        {"gone", "real", false, "No such file"},
    };
    // Every case runs twice, once relative to the kept handle and once by the full path, and both
    // ways must give the same answers.
    for (const platform::DirectoryHandle* parent : {&kept, &byPath}) {
        for (const Case& c : cases) {
            const platform::FileIdentity expected =
                listed.count(c.identityOf) ? listed.at(c.identityOf) : platform::FileIdentity{};
            auto child = platform::DirectoryReader::OpenChild(*parent, c.name, tree.Path(c.name), expected);
            const std::string how = std::string(c.name) + (parent == &kept ? " from the handle" : " by path");
            ASSERT_EQ(child.ok(), c.enters) << how;
            if (child.ok()) {
                platform::DirEntry entry;
                ASSERT_TRUE(child->Next(entry)) << how;
                EXPECT_EQ(entry.name, "inside.txt") << how;
                EXPECT_EQ(child->identity(), expected) << how;
            } else {
                EXPECT_NE(child.error().message.find(c.reason), std::string::npos)
                    << how << ": " << child.error().message;
                // Even when the child is opened from the handle by its bare name, the message must
                // show the full path, which is why OpenChild is given both.
                EXPECT_NE(child.error().message.find(tree.Path(c.name)), std::string::npos) << how;
            }
        }
    }
}

TEST(LocalTimeCache, AgreesWithFullConversionAcrossDaylightSavingChanges) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    for (const char* zone : {"Europe/Berlin", "Asia/Kolkata", "Australia/Lord_Howe", "UTC"}) {
        setenv("TZ", zone, 1);
        tzset();
        // A new cache for each zone: offsets remembered under one zone would be wrong after TZ
        // changes.
        platform::LocalTimeCache cache;
        // Walk through 2021 in steps of 7 minutes 13 seconds, both directions of DST.
        for (int64_t t = UtcSeconds(2021, 3, 27); t < UtcSeconds(2021, 4, 5); t += 433) {
            ASSERT_EQ(cache.Convert(t), platform::ToLocalTime(t)) << zone << " " << t;
        }
        for (int64_t t = UtcSeconds(2021, 10, 30); t < UtcSeconds(2021, 11, 8); t += 433) {
            ASSERT_EQ(cache.Convert(t), platform::ToLocalTime(t)) << zone << " " << t;
        }
    }
    setenv("TZ", saved.c_str(), 1);
    tzset();
    // Local time is expected to equal UTC here, so the zone put back above must have offset zero;
    // the test run has to be started with such a zone. The way back through FromLocalTime must
    // then give the same second.
    const auto utc = platform::ToLocalTime(UtcSeconds(1999, 12, 31, 23, 59, 58));
    EXPECT_EQ(utc, (platform::LocalDateTime{1999, 12, 31, 23, 59, 58}));
    EXPECT_EQ(platform::FromLocalTime(utc), UtcSeconds(1999, 12, 31, 23, 59, 58));
}

// Times all over the calendar, in no order: the cache keeps many stretches, each from one
// offset change to the next, and must agree with the full conversion at every second,
// including the seconds next to each change.
TEST(LocalTimeCache, AgreesWithFullConversionForTimesInAnyOrder) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    for (const char* zone :
         {"Europe/Berlin", "America/Sao_Paulo", "Africa/Casablanca", "Australia/Lord_Howe", "Asia/Kolkata", "UTC"}) {
        setenv("TZ", zone, 1);
        tzset();
        platform::LocalTimeCache cache;
        // A fixed seed gives the same times on every run, and in every zone since it is set inside
        // the loop, so a failure can be repeated. It must not be zero, because the shifts and XORs
        // below would then yield zero forever.
        uint64_t state = 88172645463325252ull;
        for (int i = 0; i < 20000; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // The remainder is taken unsigned, so the offset is never negative. The range is about
            // 71 years, into 2040, and goes beyond 2,147,483,647, the largest signed 32-bit second
            // count.
            const int64_t t = UtcSeconds(1970, 1, 1) + static_cast<int64_t>(state % uint64_t{2240000000});
            ASSERT_EQ(cache.Convert(t), platform::ToLocalTime(t)) << zone << " " << t;
        }
        // Each side of the changes of 2021 (Berlin's), second by second.
        for (int64_t change : {UtcSeconds(2021, 3, 28, 1), UtcSeconds(2021, 10, 31, 1)}) {
            for (int64_t t = change - 3; t <= change + 3; ++t) {
                ASSERT_EQ(cache.Convert(t), platform::ToLocalTime(t)) << zone << " " << t;
            }
        }
    }
    setenv("TZ", saved.c_str(), 1);
    tzset();
}

TEST(Files, AtomicWriteReplacesOrLeavesThePreviousFile) {
    TempTree tree;
    const std::string path = tree.Path("store.ini");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "first"));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "second"));
    EXPECT_EQ(testsupport::ReadFile(path), "second");
    // One entry means that only store.ini is left, after two writes that each had to replace or
    // create it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 1);  // no temporaries left

    // A target that cannot be replaced (a directory) fails and leaves nothing behind.
    tree.Dir("dir.ini", 0);
    EXPECT_FALSE(platform::WriteFileAtomically(tree.Path("dir.ini"), "x"));
    EXPECT_FALSE(platform::WriteFileAtomically(tree.Path("missing/x.ini"), "x"));
    // Two entries are store.ini and dir.ini: neither failed write left a temporary file, and the
    // missing parent directory was not created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 2);
}

TEST(Files, OutputFileReportsWriteFailures) {
    // Opening /dev/full succeeds, but writing to it fails for lack of space. A single byte must
    // already make Write fail, so the error may not wait in a buffer until the file is closed.
    auto full = platform::OutputFile::Create("/dev/full");
    ASSERT_TRUE(full.ok());
    EXPECT_FALSE(full->Write("x"));
    auto missing = platform::OutputFile::Create("/nonexistent-dir/x.txt");
    EXPECT_FALSE(missing.ok());
}

TEST(Paths, PrivateTemporaryDirectoryIsOwnedAndClosed) {
    auto dir = platform::PrivateTempDirectory();
    ASSERT_TRUE(dir.ok()) << dir.error().message;
    struct stat st;
    // lstat looks at the entry itself; stat would follow a link and accept a directory somewhere
    // else.
    ASSERT_EQ(lstat(dir->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A symlink planted where the directory should be is refused.
    TempTree tree;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = runtime ? runtime : "";
    tree.Dir("elsewhere", 0);
    // The link leads to a proper directory, so the refusal can only come from its being a link.
    // Its name, kartolin, is the one looked for under XDG_RUNTIME_DIR.
    ASSERT_EQ(symlink(tree.Path("elsewhere").c_str(), tree.Path("kartolin").c_str()), 0);
    setenv("XDG_RUNTIME_DIR", tree.root().c_str(), 1);
    // The second call in the same process must look at the changed variable, so the directory
    // found earlier may not simply be returned again.
    EXPECT_FALSE(platform::PrivateTempDirectory().ok());
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

// kartolin-gui learns from the environment which launcher started it, and takes the note
// away, so that the viewers and browsers its windows start do not inherit it. In a fresh
// process of its own: the path is found once per process.
TEST(PathsDeathTest, TheLaunchersPathIsTakenOutOfTheEnvironment) {
    // In this style the child starts the test program anew for this test alone. A plain fork would
    // inherit a path that an earlier test in this process may already have looked up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations made in the child would not reach the parent, so the three results travel in
    // the exit code. The order matters: the first call takes the variable away, and the second
    // must return the same path from memory, as the environment no longer has it.
    EXPECT_EXIT(
        {
            setenv("KARTOLIN_LAUNCHER", "/opt/kartolin/bin/kartolin", 1);
            const bool taken = platform::ExecutablePath() == "/opt/kartolin/bin/kartolin";
            const bool removed = std::getenv("KARTOLIN_LAUNCHER") == nullptr;
            const bool kept = platform::ExecutablePath() == "/opt/kartolin/bin/kartolin";
            std::_Exit(taken && removed && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Paths, SettingsStoreFollowsXdgConfigHome) {
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    // The store's name is used as it stands, blank and dot included, with .ini added, inside the
    // kartolin directory.
    EXPECT_EQ(platform::SettingsStorePath("Kartolin 3.0"), config + "/kartolin/Kartolin 3.0.ini");
}

TEST(Locale, SeparatorsOfTheUsersLocale) {
    // The short date pattern uses a slash as a placeholder whatever the real separator is: German
    // dates are dd/mm/yyyy with a dot reported separately, Dutch ones dd/mm/yy with a hyphen. The
    // C locale defines no thousands separator, so the comma in its row is a default.
    struct Case {
        const char* locale;
        const char* thousands;
        const char* decimal;
        const char* date;
        const char* shortDate;
    } cases[] = {
        {"C.UTF-8", ",", ".", "/", "mm/dd/yy"},
        {"de_DE.UTF-8", ".", ",", ".", "dd/mm/yyyy"},
        {"en_US.UTF-8", ",", ".", "/", "mm/dd/yyyy"},
        {"nl_NL.UTF-8", ".", ",", "-", "dd/mm/yy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // setlocale returns null and changes nothing when the locale is not installed. That counts
        // as a failure, but the remaining rows still run instead of being checked against the
        // previous locale.
        if (!std::setlocale(LC_ALL, c.locale)) {
            ADD_FAILURE() << "locale missing: " << c.locale;
            continue;
        }
        const auto f = platform::ReadLocaleFormats();
        EXPECT_EQ(f.thousandsSeparator, c.thousands);
        EXPECT_EQ(f.decimalSeparator, c.decimal);
        EXPECT_EQ(f.dateSeparator, c.date);
        EXPECT_EQ(f.shortDatePattern, c.shortDate);
        EXPECT_EQ(f.timeSeparator, ":");
    }
    // The locale is process-wide, so it goes back to C.UTF-8 before other tests format or sort
    // anything.
    std::setlocale(LC_ALL, "C.UTF-8");
}

TEST(Locale, CaseMappingAndCollation) {
    EXPECT_EQ(platform::ToLower("README.TXT"), "readme.txt");
    EXPECT_EQ(platform::ToUpper("straße"), "STRAßE");    // no one-to-many mapping
    EXPECT_EQ(platform::ToLower("ÄÖÜ\xff"), "äöü\xff");  // an invalid byte is kept

    // Under en_US letters come before case, so apple sorts ahead of Banana and ä sorts near a. The
    // keys depend on the locale at the time of the call, so keys made under different locales must
    // not be compared.
    ASSERT_TRUE(std::setlocale(LC_ALL, "en_US.UTF-8"));
    EXPECT_LT(platform::CollationKey("apple"), platform::CollationKey("Banana"));
    EXPECT_LT(platform::CollationKey("äpfel"), platform::CollationKey("zebra"));
    std::setlocale(LC_ALL, "C.UTF-8");
    // By code point B is 0x42 and a is 0x61, which turns the order of the first comparison around.
    EXPECT_LT(platform::CollationKey("Banana"), platform::CollationKey("apple"));  // code points
    // Unlike the case mapping, which keeps an invalid byte, the key replaces it by the three UTF-8
    // bytes of U+FFFD.
    EXPECT_EQ(platform::CollationKey("a\xff"), "a\xEF\xBF\xBD");
}

TEST(Disk, FreeSpaceOfAnExistingDirectory) {
    const auto space = platform::FreeSpace("/");
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->totalBytes, 0u);
    EXPECT_LE(space->freeBytes, space->totalBytes);
    // A path that does not exist gives no value at all, which keeps it apart from a full disk with
    // zero bytes free; the label has no such distinction and is just empty.
    EXPECT_FALSE(platform::FreeSpace("/nonexistent-dir").has_value());
    EXPECT_EQ(platform::VolumeLabel("/nonexistent-dir"), "");
}

}  // namespace
