// What the fuzz targets share: a check that ends the run with a readable reason (libFuzzer
// then saves the input), and a small fixture tree for the targets that look at the disk.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzsupport {

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool condition, const char* what, std::string_view detail = {}) {
    if (!condition) Fail(what, detail);
}

// A directory made once per process under $TMPDIR and made the working directory:
//   beta.txt BETA.TXT dangling -> missing
//   Alpha/ loop -> .  up -> ..
//   Alpha/gamma/ delta.log a*b aXb [x] and names with a newline, a tab, markup and CSV
//                characters, and invalid UTF-8
// Relative inputs are then resolved against it; the directory is left behind for the
// process's lifetime only (removed at exit).
inline const std::string& FixtureTree() {
    static const std::string root = [] {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "kartolin-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Fail("cannot create the fixture tree");
        const fs::path dir(pattern);
        fs::create_directories(dir / "Alpha" / "gamma");
        for (const char* name : {"beta.txt", "BETA.TXT", "Alpha/gamma/delta.log", "Alpha/gamma/a*b", "Alpha/gamma/aXb",
                                 "Alpha/gamma/[x]", "Alpha/gamma/new\nline", "Alpha/gamma/tab\there",
                                 "Alpha/gamma/<b>&amp;\"q';", "Alpha/gamma/\xff\xfe\x01.bin", "Alpha/gamma/ -dash "}) {
            std::FILE* file = std::fopen((dir / name).c_str(), "w");
            if (!file) Fail("cannot create a fixture file", name);
            std::fputs("fixture\n", file);
            std::fclose(file);
        }
        fs::create_directory_symlink(".", dir / "Alpha" / "loop");
        fs::create_directory_symlink("..", dir / "Alpha" / "up");
        fs::create_symlink("missing", dir / "dangling");
        fs::current_path(dir);
        static const std::string keep = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(keep, ignored);
        });
        return pattern;
    }();
    return root;
}

}  // namespace fuzzsupport
