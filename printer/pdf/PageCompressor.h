// Compresses the content streams of a PDF's pages with zlib on worker threads and hands
// them back in the order they were given, so that the file is written page after page
// while later pages are still being compressed. The number of pages in flight is bounded.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kartolin::printer::pdf {

// zlib's deflate of a whole buffer at `level` (0-9); nullopt when zlib fails.
std::optional<std::string> Deflate(std::string_view data, int level);

class PageCompressor {
public:
    // With no threads every page is compressed when it is given.
    PageCompressor(unsigned threads, int level);
    ~PageCompressor();
    PageCompressor(const PageCompressor&) = delete;
    PageCompressor& operator=(const PageCompressor&) = delete;

    void Submit(std::string data);
    // The next page in order: its compressed bytes (nullopt when zlib failed), or nothing
    // when none was given or, unless `wait`, the next one is not done yet. Without `wait`,
    // it still waits while too many pages are in flight.
    struct Done {
        std::optional<std::string> bytes;
        std::size_t rawSize = 0;
    };
    std::optional<Done> Next(bool wait);
    std::size_t Pending() const;

private:
    struct Job {
        std::string input;
        std::size_t rawSize = 0;
        std::optional<std::string> output;
        bool started = false;
        bool done = false;
    };
    void Work();

    const int level_;
    const std::size_t maxInFlight_;
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable finished_;
    std::deque<std::shared_ptr<Job>> jobs_;  // in order; the front is the next handed back
    bool stopping_ = false;
    std::vector<std::jthread> workers_;
};

}  // namespace kartolin::printer::pdf
