// The lines of a directory too large to hold in memory. The walk reads such a directory in
// runs of a bounded number of entries, sorts each run and formats its lines; the runs go
// to a scratch file, each line with its sort key, and are merged back in listing order
// when the directory is written. The merge is stable like the in-memory sort: of equal
// keys the entry read first comes first, in both directions, so the lines are the lines
// the whole directory sorted at once would give.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "platform/ScratchFile.h"

namespace kartolin::scan {

class EntrySpill {
public:
    explicit EntrySpill(bool ascending) : ascending_(ascending) {}

    // One line of the current run, runs in listing order: its collation key, whether it is
    // a subdirectory the walk may enter, and its formatted bytes.
    void Add(std::string_view key, bool walkable, std::string_view line);
    // Ends the current run. It goes to the scratch file; where that cannot be made or
    // written, the run stays in memory (nothing is lost, only memory is spent).
    void EndRun();

    std::size_t runs() const { return runs_.size(); }
    // The bytes of the runs in the scratch file, and of those held in memory.
    std::uint64_t fileBytes() const { return file_ ? file_->size() : 0; }
    std::size_t memoryBytes() const { return memoryBytes_; }
    // The runs that could not go to the scratch file.
    std::size_t runsInMemory() const {
        return static_cast<std::size_t>(
            std::count_if(runs_.begin(), runs_.end(), [](const Run& run) { return run.inMemory; }));
    }

    struct Line {
        std::string_view key;
        bool walkable = false;
        std::string_view text;
    };

    // Reads the runs back, merged. One merge per spill.
    class Merge {
    public:
        explicit Merge(const EntrySpill& spill);
        // The next line in listing order, valid until the next call; false at the end or
        // when the scratch file cannot be read (error() says why).
        bool Next(Line& line);
        const std::optional<kartolin::Error>& error() const { return error_; }

    private:
        struct Cursor {
            std::uint64_t next = 0;  // in the file: where the unread bytes start
            std::uint64_t end = 0;
            bool inMemory = false;
            std::string_view memory;  // a run held in memory: its unread bytes
            std::string buffer;       // bytes read from the file
            std::size_t at = 0;       // the current line's start in the buffer (or memory)
            Line line;
        };
        bool Advance(Cursor& cursor);                     // to its next line; false at its end or on failure
        bool Fill(Cursor& cursor, std::size_t need);      // at least `need` bytes after `at` in its buffer
        bool Before(std::size_t a, std::size_t b) const;  // cursor a's line comes before b's
        void Push(std::size_t index);
        std::size_t Pop();

        const EntrySpill& spill_;
        std::vector<Cursor> cursors_;
        std::vector<std::size_t> heap_;       // cursor indices, the next line on top
        std::optional<std::size_t> current_;  // the cursor of the line last handed out
        std::optional<kartolin::Error> error_;
    };

private:
    struct Run {
        std::uint64_t begin = 0;  // in the file
        std::uint64_t end = 0;
        std::string memory;  // the run's bytes when it is held in memory
        bool inMemory = false;
    };

    bool ascending_;
    std::string pending_;  // the current run's bytes
    std::vector<Run> runs_;
    std::optional<platform::ScratchFile> file_;
    bool fileFailed_ = false;
    std::size_t memoryBytes_ = 0;
};

}  // namespace kartolin::scan
