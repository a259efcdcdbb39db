/*
 * Keeps sorted runs of formatted lines and merges them back into one ordered stream. Add packs
 * lines into a pending buffer, and EndRun moves that buffer to one scratch file, or keeps it in
 * memory once the file has failed. Merge gives each run a cursor and holds the cursors in a heap
 * by their current line. Lines must be added in listing order within a run, and the last run
 * ended, before a Merge is built.
 */
#include "scan/EntrySpill.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kartolin::scan {

namespace {

// A line's bytes in a run: key length, text length, flags, key, text.
constexpr std::size_t kHeader = 2 * sizeof(std::uint32_t) + 1;
// What each run's cursor reads from the file at a time.
constexpr std::size_t kReadBytes = std::size_t{16} << 10;

void AppendNumber(std::string& out, std::uint32_t value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

std::uint32_t NumberAt(const char* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The bytes of the line whose header starts at `bytes`.
std::size_t LineBytes(const char* bytes) { return kHeader + NumberAt(bytes) + NumberAt(bytes + sizeof(std::uint32_t)); }

}  // namespace

// A key of 3 bytes and a text of 20 take 9 + 3 + 20 = 32 bytes, the length LineBytes works out
// again when reading. Both lengths must fit in 32 bits.
void EntrySpill::Add(std::string_view key, bool walkable, std::string_view line) {
    AppendNumber(pending_, static_cast<std::uint32_t>(key.size()));
    AppendNumber(pending_, static_cast<std::uint32_t>(line.size()));
    pending_.push_back(walkable ? '\1' : '\0');
    pending_.append(key);
    pending_.append(line);
}

void EntrySpill::EndRun() {
    Run run;
    // Once fileFailed_ is set it stays set, so later runs skip the file; runs written earlier are
    // still read from it.
    if (!file_ && !fileFailed_) {
        kartolin::Result<platform::ScratchFile> file = platform::ScratchFile::Create();
        if (file) {
            file_.emplace(std::move(*file));
        } else {
            fileFailed_ = true;
        }
    }
    if (file_ && !fileFailed_) {
        run.begin = file_->size();
        if (file_->Append(pending_)) {
            run.end = file_->size();
            pending_.clear();
            runs_.push_back(std::move(run));
            return;
        }
        fileFailed_ = true;  // the disk is full: the rest stays in memory
    }
    run.inMemory = true;
    memoryBytes_ += pending_.size();
    run.memory = std::move(pending_);
    pending_ = {};
    runs_.push_back(std::move(run));
}

EntrySpill::Merge::Merge(const EntrySpill& spill) : spill_(spill), cursors_(spill.runs_.size()) {
    heap_.reserve(cursors_.size());
    for (std::size_t i = 0; i < cursors_.size(); ++i) {
        const Run& run = spill.runs_[i];
        Cursor& cursor = cursors_[i];
        if (run.inMemory) {
            cursor.inMemory = true;
            // This is a view into the spill's own string, so the spill must outlive the merge and
            // take no new runs meanwhile.
            cursor.memory = run.memory;
        } else {
            cursor.next = run.begin;
            cursor.end = run.end;
        }
        if (Advance(cursor)) Push(i);
        if (error_) return;
    }
}

bool EntrySpill::Merge::Fill(Cursor& cursor, std::size_t need) {
    if (cursor.buffer.size() - cursor.at >= need) return true;
    // Dropping the used bytes invalidates the views of the line handed out before, which is why
    // Next advances a cursor only on the following call.
    cursor.buffer.erase(0, cursor.at);
    cursor.at = 0;
    const std::uint64_t left = cursor.end - cursor.next;
    if (cursor.buffer.size() + left < need) return false;  // a run cut short: its end
    // With 5 bytes left over, 9 needed and plenty in the file, this asks for 16384 bytes rather
    // than 4; near the run's end it asks only for what is left, never for bytes of the next run.
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, std::max(need - cursor.buffer.size(), kReadBytes)));
    const std::size_t had = cursor.buffer.size();
    cursor.buffer.resize(had + want);
    kartolin::Result<std::size_t> read = spill_.file_->ReadAt(cursor.next, cursor.buffer.data() + had, want);
    if (!read) {
        error_ = read.error();
        return false;
    }
    cursor.buffer.resize(had + *read);
    cursor.next += *read;
    return cursor.buffer.size() >= need;
}

bool EntrySpill::Merge::Advance(Cursor& cursor) {
    const char* bytes = nullptr;
    if (cursor.inMemory) {
        // A run in memory: its bytes are all there.
        cursor.memory.remove_prefix(std::min(cursor.at, cursor.memory.size()));
        cursor.at = 0;
        if (cursor.memory.size() < kHeader || cursor.memory.size() < LineBytes(cursor.memory.data())) return false;
        bytes = cursor.memory.data();
        cursor.at = LineBytes(bytes);
    } else {
        // The header must be in the buffer before its lengths can be read, and the second Fill can
        // move the line, so bytes is taken only after both.
        if (!Fill(cursor, kHeader) || !Fill(cursor, LineBytes(cursor.buffer.data() + cursor.at))) return false;
        bytes = cursor.buffer.data() + cursor.at;
        cursor.at += LineBytes(bytes);
    }
    const std::size_t keySize = NumberAt(bytes);
    const std::size_t textSize = NumberAt(bytes + sizeof(std::uint32_t));
    cursor.line.walkable = bytes[2 * sizeof(std::uint32_t)] != '\0';
    cursor.line.key = std::string_view(bytes + kHeader, keySize);
    cursor.line.text = std::string_view(bytes + kHeader + keySize, textSize);
    return true;
}

bool EntrySpill::Merge::Before(std::size_t a, std::size_t b) const {
    const std::string_view keyA = cursors_[a].line.key;
    const std::string_view keyB = cursors_[b].line.key;
    const int compared = spill_.ascending_ ? keyA.compare(keyB) : keyB.compare(keyA);
    if (compared != 0) return compared < 0;
    return a < b;  // equal keys: the earlier run was read first
}

void EntrySpill::Merge::Push(std::size_t index) {
    heap_.push_back(index);
    // The standard heap puts its greatest element on top, so the arguments are swapped to bring
    // the earliest line there; Pop must use the same order.
    std::push_heap(heap_.begin(), heap_.end(), [this](std::size_t a, std::size_t b) { return Before(b, a); });
}

std::size_t EntrySpill::Merge::Pop() {
    std::pop_heap(heap_.begin(), heap_.end(), [this](std::size_t a, std::size_t b) { return Before(b, a); });
    const std::size_t index = heap_.back();
    heap_.pop_back();
    return index;
}

bool EntrySpill::Merge::Next(Line& line) {
    if (current_) {
        // The line handed out last time is written: its run moves on.
        const std::size_t index = *current_;
        current_.reset();
        if (Advance(cursors_[index])) Push(index);
    }
    // After a read error the merge stops even if other runs still have lines, since the failed
    // run's lines would be missing among them.
    if (error_ || heap_.empty()) return false;
    const std::size_t index = Pop();
    current_ = index;
    line = cursors_[index].line;
    return true;
}

}  // namespace kartolin::scan
