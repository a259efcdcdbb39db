/*
 * Runs zlib over page contents on worker threads while keeping the order of submission. Submit
 * appends a job to jobs_, a worker claims the first one not started, and Next removes only the
 * front, so a later page that finishes early waits its turn. One mutex guards the queue and the
 * job flags; compression itself runs outside it.
 */
#include "printer/pdf/PageCompressor.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace kartolin::printer::pdf {

std::optional<std::string> Deflate(std::string_view data, int level) {
    // The bound covers the worst case, so the output cannot run out of room; compress2 then
    // replaces size with the real length.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), level) != Z_OK) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

PageCompressor::PageCompressor(unsigned threads, int level)
    : level_(level), maxInFlight_(std::max<std::size_t>(4, std::size_t{threads} * 4)) {
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

PageCompressor::~PageCompressor() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker about to sleep cannot miss it. Jobs not yet started
        // are dropped.
        stopping_ = true;
    }
    work_.notify_all();
    workers_.clear();  // joins
}

void PageCompressor::Submit(std::string data) {
    auto job = std::make_shared<Job>();
    job->rawSize = data.size();
    if (workers_.empty()) {
        job->output = Deflate(data, level_);
        job->done = true;
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        return;
    }
    job->input = std::move(data);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    work_.notify_one();
}

std::optional<PageCompressor::Done> PageCompressor::Next(bool wait) {
    std::unique_lock lock(mutex_);
    if (jobs_.empty()) return std::nullopt;
    // With a limit of 8 and 9 jobs queued, this waits for the front even when wait is false, which
    // holds back a fast producer.
    if (wait || jobs_.size() > maxInFlight_) {
        finished_.wait(lock, [&] { return jobs_.front()->done; });
    } else if (!jobs_.front()->done) {
        return std::nullopt;
    }
    std::shared_ptr<Job> job = std::move(jobs_.front());
    jobs_.pop_front();
    return Done{std::move(job->output), job->rawSize};
}

std::size_t PageCompressor::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void PageCompressor::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [&] {
                if (stopping_) return true;
                for (const auto& j : jobs_) {
                    if (!j->started) return true;
                }
                return false;
            });
            if (stopping_) return;
            for (const auto& j : jobs_) {
                if (!j->started) {
                    // Claimed under the lock, so no other worker takes this job and its input can
                    // be read without the lock.
                    j->started = true;
                    job = j;
                    break;
                }
            }
        }
        std::optional<std::string> output = Deflate(job->input, level_);
        {
            std::lock_guard lock(mutex_);
            job->output = std::move(output);
            job->input = std::string();
            job->done = true;
        }
        finished_.notify_all();
    }
}

}  // namespace kartolin::printer::pdf
