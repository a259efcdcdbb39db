/*
 * Keeps one status line up to date on a terminal. ShowPath and SetProgress store the new state and
 * call Draw, which composes the text with Line and sends it to output_ unless the last drawing is
 * too recent. Clear and Finish erase the line; after Finish nothing is drawn, and the destructor
 * calls it too.
 */
#include "app/TerminalProgress.h"

#include <algorithm>
#include <vector>

#include "text/Names.h"
#include "text/TextMeasure.h"
#include "platform/Utf8.h"

namespace kartolin::app {

namespace {

constexpr int kBarWidth = 20;
constexpr std::string_view kReturnAndClear = "\r\x1b[K";

// Control characters (C0, DEL, C1) and invalid bytes would move the cursor or start an
// escape sequence on the terminal: each is shown as "?".
std::string TerminalSafe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const platform::utf8::CodePoint c = platform::utf8::Decode(text, pos);
        // Decode gives an undecodable byte as a value in DC00..DCFF with length 1; the test of the
        // byte itself confirms it.
        const bool invalid = c.value >= 0xDC00 && c.value <= 0xDCFF && c.length == 1 &&
                             static_cast<unsigned char>(text[pos]) >= 0x80;
        if (c.value < 0x20 || c.value == 0x7F || (c.value >= 0x80 && c.value <= 0x9F) || invalid) {
            safe += '?';
        } else {
            safe.append(text.substr(pos, c.length));
        }
        pos += c.length;
    }
    return safe;
}

// The last `count` characters of the text after "...", for a path whose last component
// alone is wider than the room.
std::string KeepEnd(std::string_view text, std::size_t count) {
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size(); pos += platform::utf8::LengthAt(text, pos)) starts.push_back(pos);
    if (starts.size() <= count) return std::string(text);
    // Without this, count - 3 would be 0 or wrap around and index past the starts. With 12
    // characters and a count of 8, the result is "..." and the last 5.
    if (count <= 3) return std::string(count, '.');
    return "..." + std::string(text.substr(starts[starts.size() - (count - 3)]));
}

}  // namespace

TerminalProgress::TerminalProgress(int columns, Output output, Clock clock)
    : columns_(columns), output_(std::move(output)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

TerminalProgress::~TerminalProgress() { Finish(); }

void TerminalProgress::ShowPath(std::string_view path) {
    path_.assign(path);
    Draw();
}

void TerminalProgress::SetProgress(listing::Share share) {
    // Shares are increments that add up, not totals.
    done_ = listing::AddShare(done_, share);
    Draw();
}

void TerminalProgress::Clear() {
    if (drawn_ && !finished_) output_(kReturnAndClear);
    // Lets the next Draw through without waiting for the interval.
    drawn_ = false;
}

void TerminalProgress::Finish() {
    if (finished_) return;
    finished_ = true;
    if (drawn_) output_(kReturnAndClear);
}

void TerminalProgress::Draw() {
    if (finished_) return;
    const auto now = clock_();
    // A skipped redraw is not made up for later; the stored state appears with the next call that
    // draws.
    if (drawn_ && now - lastDraw_ < kRedrawInterval) return;
    lastDraw_ = now;
    drawn_ = true;
    std::string bytes(kReturnAndClear);
    bytes += Line(listing::Percent(done_), path_, columns_);
    output_(bytes);
}

std::string TerminalProgress::Line(int percent, std::string_view path, int columns) {
    // The clamp also keeps the number within three digits, which the padding below needs to stay
    // non-negative.
    percent = std::clamp(percent, 0, 100);
    const int filled = percent * kBarWidth / 100;
    std::string line = "[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    line += "] ";
    const std::string number = std::to_string(percent);
    line.append(3 - number.size(), ' ');
    line += number;
    line += '%';

    const int usable = std::max(columns - 1, 0);
    // Bar and percentage take 27 characters, so 80 columns leave 51 for the path, and below 37
    // columns it is left out.
    const int room = usable - static_cast<int>(line.size()) - 1;  // one blank before the path
    if (room < 8 || path.empty()) {
        if (static_cast<int>(line.size()) > usable) line.resize(static_cast<std::size_t>(usable));
        return line;
    }
    const std::string safe = TerminalSafe(path);
    const text::FixedPitchMeasure measure;
    // ShortenPath keeps a text strictly narrower than the width it is given.
    std::string shown = text::ShortenPath(safe, room + 1, measure);
    if (platform::utf8::Count(shown) > static_cast<std::size_t>(room)) {
        shown = KeepEnd(shown, static_cast<std::size_t>(room));
    }
    line += ' ';
    line += shown;
    return line;
}

}  // namespace kartolin::app
