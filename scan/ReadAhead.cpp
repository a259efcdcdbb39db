#include "scan/ReadAhead.h"

#include <algorithm>

namespace kartolin::scan {

ReadAheadScheduler::ReadAheadScheduler(ReadAheadLimits limits, Producer producer, std::function<bool()> cancelled)
    : limits_(limits), producer_(std::move(producer)), cancelled_(std::move(cancelled)) {}

ReadAheadScheduler::~ReadAheadScheduler() {
    Stop();
    workers_.clear();  // joins
    // Take the rest of the tree apart without recursion: a deep chain of nodes would
    // otherwise run out of stack in its destructors.
    std::vector<std::unique_ptr<Node>> doomed;
    if (root_) doomed.push_back(std::move(root_));
    while (!doomed.empty()) {
        std::unique_ptr<Node> node = std::move(doomed.back());
        doomed.pop_back();
        for (auto& child : node->children_) {
            if (child) doomed.push_back(std::move(child));
        }
    }
}

void ReadAheadScheduler::Start(std::unique_ptr<Node> root) {
    root_ = std::move(root);
    // The consumer reads the root itself; the workers start once it has children, so a
    // walk of one directory starts no thread.
    if (limits_.workers > 0) heap_.push_back(root_.get());
}

void ReadAheadScheduler::StartWorkers() {
    if (prepareWorkers_) prepareWorkers_();
    workers_.reserve(limits_.workers);
    for (std::size_t i = 0; i < limits_.workers; ++i) workers_.emplace_back([this, i] { Work(i); });
}

void ReadAheadScheduler::Stop() {
    stop_.store(true, std::memory_order_release);
    {
        // A worker between its last look at stop_ and its wait holds the mutex: taking it
        // here makes sure the notification finds it waiting.
        const std::lock_guard lock(mutex_);
    }
    wake_.notify_all();
    doneSignal_.notify_all();
}

ReadAheadScheduler::Node* ReadAheadScheduler::Next() {
    if (!root_ || Ended()) return nullptr;
    Node* next = nullptr;
    if (!started_) {
        started_ = true;
        next = root_.get();
    } else {
        while (!stack_.empty()) {
            Frame& top = stack_.back();
            if (top.next < top.node->children_.size()) {
                next = top.node->children_[top.next++].get();
                break;
            }
            // The subtree is finished: nothing refers to it any more.
            stack_.pop_back();
            if (!stack_.empty()) {
                Frame& parent = stack_.back();
                parent.node->children_[parent.next - 1].reset();
            }
        }
        if (!next) return nullptr;
    }
    if (!AwaitDone(*next)) return nullptr;
    Consumed(*next);
    stack_.push_back({next, 0});
    return next;
}

bool ReadAheadScheduler::Ended() {
    if (!stopped()) return false;
    const std::lock_guard lock(mutex_);
    if (error_) std::rethrow_exception(error_);
    return true;
}

bool ReadAheadScheduler::AwaitDone(Node& node) {
    if (node.done_.load(std::memory_order_acquire)) return true;
    if (cancelled_ && cancelled_()) {
        Stop();
        return false;
    }
    if (limits_.workers == 0) {
        Produce(node, 0);
        node.done_.store(true, std::memory_order_relaxed);
        return true;
    }
    std::unique_lock lock(mutex_);
    awaited_ = &node;
    // Nobody has begun it: read it here rather than wait for a worker to wake.
    if (!node.done_.load(std::memory_order_relaxed) && !heap_.empty() && heap_.front() == &node) {
        const bool produced = Run(node, limits_.workers, lock);
        if (produced && workers_.empty() && !heap_.empty()) StartWorkers();
        lock.unlock();
        if (!produced) Ended();  // rethrows what the producer threw
        return produced;
    }
    // A worker has it: wait for it (the workers publish under the mutex, so the signal
    // cannot come between the look and the wait).
    consumerWaits_ = true;
    doneSignal_.wait(lock, [&] { return node.done_.load(std::memory_order_relaxed) || stopped(); });
    consumerWaits_ = false;
    const bool done = node.done_.load(std::memory_order_relaxed);
    lock.unlock();
    if (done) return true;
    Ended();  // rethrows what a producer threw
    return false;
}

void ReadAheadScheduler::Consumed(const Node& node) {
    if (limits_.workers == 0) return;
    windowBytes_.fetch_sub(node.bytes_);
    windowNodes_.fetch_sub(1);
    if (throttled_.load() && windowBytes_.load() <= limits_.windowBytes / 2 &&
        windowNodes_.load() <= limits_.windowNodes / 2) {
        {
            const std::lock_guard lock(mutex_);
            throttled_.store(false);
        }
        wake_.notify_all();
    }
}

bool ReadAheadScheduler::Before(const Node* a, const Node* b) {
    // Climb to the same depth; an ancestor comes before its descendants.
    while (a->depth_ > b->depth_) {
        a = a->parent_;
        if (a == b) return false;
    }
    while (b->depth_ > a->depth_) {
        b = b->parent_;
        if (a == b) return true;
    }
    if (a == b) return false;
    // Climb together to the children of the nearest common ancestor.
    while (a->parent_ != b->parent_) {
        a = a->parent_;
        b = b->parent_;
    }
    return a->index_ < b->index_;
}

bool ReadAheadScheduler::WindowFull() const {
    return windowBytes_.load() >= limits_.windowBytes || windowNodes_.load() >= limits_.windowNodes;
}

bool ReadAheadScheduler::Admits(const Node* top) const { return top == awaited_ || !WindowFull(); }

void ReadAheadScheduler::Produce(Node& node, std::size_t worker) {
    Produced produced = producer_(node, worker);
    for (std::size_t i = 0; i < produced.children.size(); ++i) {
        Node& child = *produced.children[i];
        child.parent_ = &node;
        child.index_ = static_cast<uint32_t>(i);
        child.depth_ = node.depth_ + 1;
    }
    node.children_ = std::move(produced.children);
    node.bytes_ = produced.bytes;
}

void ReadAheadScheduler::Work(std::size_t worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopped()) return;
        if (cancelled_ && cancelled_()) {
            lock.unlock();
            Stop();
            return;
        }
        if (heap_.empty()) {
            if (running_ == 0) return;  // the whole tree is produced
            wake_.wait(lock);
            continue;
        }
        Node* top = heap_.front();
        if (!Admits(top)) {
            // Announce the sleep before looking again, so that a consumer draining the
            // window either sees the announcement or has drained before the second look.
            throttled_.store(true);
            if (!Admits(top)) wake_.wait(lock);
            continue;
        }
        if (!Run(*top, worker, lock)) return;
    }
}

bool ReadAheadScheduler::Run(Node& node, std::size_t worker, std::unique_lock<std::mutex>& lock) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    heap_.pop_back();
    ++running_;
    windowNodes_.fetch_add(1);
    lock.unlock();

    try {
        Produce(node, worker);
    } catch (...) {
        lock.lock();
        if (!error_) error_ = std::current_exception();
        --running_;
        lock.unlock();
        Stop();
        lock.lock();
        return false;
    }

    lock.lock();
    for (const auto& child : node.children_) {
        heap_.push_back(child.get());
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    --running_;
    // Idle workers can take the new children only while the window has room (the
    // consumer wakes them for the one it waits for); the last one wakes them to end.
    const bool finished = heap_.empty() && running_ == 0;
    bool wakeOthers = finished;
    if (!node.children_.empty()) {
        if (WindowFull()) {
            throttled_.store(true);  // the consumer wakes them when it has drained the window
        } else {
            wakeOthers = true;
        }
    }
    windowBytes_.fetch_add(node.bytes_);
    // From here on the consumer may take the node and free it: no more access.
    node.done_.store(true, std::memory_order_release);
    const bool consumerWaits = consumerWaits_;
    lock.unlock();
    if (consumerWaits) doneSignal_.notify_one();
    if (wakeOthers) wake_.notify_all();
    lock.lock();
    return true;
}

}  // namespace kartolin::scan
