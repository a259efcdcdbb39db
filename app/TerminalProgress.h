// The progress of an unattended run on a terminal: one line on standard error with a bar,
// the percentage and the directory being scanned, redrawn in place at most ten times a
// second and cleared when the run ends. Used only when standard error is a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "listing/Progress.h"

namespace kartolin::app {

class TerminalProgress final : public listing::ProgressSink {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Output = std::function<void(std::string_view)>;

    // `columns`: the terminal's width. `output` receives the bytes for the terminal;
    // `clock` paces the redraws (the steady clock when empty).
    TerminalProgress(int columns, Output output, Clock clock = {});
    ~TerminalProgress() override;

    void ShowPath(std::string_view path) override;
    void SetProgress(listing::Share share) override;

    // Removes the line so that a message can be written; the next change draws it again.
    void Clear();
    // Removes the line (once); nothing more is drawn afterwards.
    void Finish();

    // The line for a percentage and a path, at most `columns` - 1 characters wide (the
    // last column is left free so the terminal never wraps).
    static std::string Line(int percent, std::string_view path, int columns);

    static constexpr std::chrono::milliseconds kRedrawInterval{100};

private:
    void Draw();

    int columns_;
    Output output_;
    Clock clock_;
    listing::Share done_ = 0;
    std::string path_;
    bool drawn_ = false;
    bool finished_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace kartolin::app
