// Ordered parallel read-ahead: worker threads produce the blocks of a tree (one block per
// directory: read, filtered, sorted) ahead of one consumer, which takes them in exactly the
// pre-order of a one-thread depth-first walk.
//
// Each node's place in the output is the path of child indices from the root; nodes waiting
// to be produced sit in a min-heap by that path, so the workers work just ahead of the
// consumer. The look-ahead is bounded by a window of produced bytes (and a large backstop
// of directories); the node the consumer waits for is always admitted, so a full window
// never deadlocks. Workers sleep when the window is full and wake when it has drained to
// half. The consumer's fast path takes no lock: it reads an atomic done flag per node, and
// takes the mutex only when it has to wait.
//
// With zero workers every block is produced on the consumer's thread when it is asked for:
// the one-thread walk, in the same order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace kartolin::scan {

struct ReadAheadLimits {
    std::size_t workers = 0;                         // 0: produce on the consumer's thread
    std::size_t windowBytes = std::size_t{4} << 20;  // produced, not yet consumed
    std::size_t windowNodes = 4096;                  // backstop: produced or in production
};

// The scheduling part, independent of what a node carries.
class ReadAheadScheduler {
public:
    class Node {
    public:
        virtual ~Node() = default;

    private:
        friend class ReadAheadScheduler;
        // The place in the output: the path of child indices from the root, kept as a link
        // to the parent (alive as long as any node below it waits), so a deep tree costs
        // no more than its nodes.
        Node* parent_ = nullptr;
        uint32_t index_ = 0;  // among the parent's children
        uint32_t depth_ = 0;
        std::vector<std::unique_ptr<Node>> children_;
        std::size_t bytes_ = 0;
        std::atomic<bool> done_{false};
    };

    struct Produced {
        std::vector<std::unique_ptr<Node>> children;  // in output order
        std::size_t bytes = 0;                        // the block's weight in the window
    };
    // Produces one node's block (stored in the node by the caller's own type) and returns
    // its children. Called on worker threads, several at once, never twice for a node.
    // `worker` is 0 .. workers-1 on the workers, and `workers` on the consumer's thread,
    // which reads the directory it waits for itself when no worker has begun it.
    using Producer = std::function<Produced(Node& node, std::size_t worker)>;

    ReadAheadScheduler(ReadAheadLimits limits, Producer producer, std::function<bool()> cancelled);
    ~ReadAheadScheduler();
    ReadAheadScheduler(const ReadAheadScheduler&) = delete;
    ReadAheadScheduler& operator=(const ReadAheadScheduler&) = delete;

    void Start(std::unique_ptr<Node> root);
    // Called on the consumer's thread just before the worker threads start (they start
    // only once the root has children), to make what the workers need. Before Start.
    void OnWorkersStart(std::function<void()> prepare) { prepareWorkers_ = std::move(prepare); }

    // The next produced node in pre-order, or null at the end of the tree or after Stop
    // (or cancellation). The node stays valid until the next call. Rethrows what a producer
    // threw.
    Node* Next();

    // Stops the workers after the nodes they are producing; Next returns null from now on.
    // Any thread may call it.
    void Stop();

    bool stopped() const { return stop_.load(std::memory_order_acquire); }
    // The worker threads started so far (none until the root has children). Consumer only.
    std::size_t threads() const { return workers_.size(); }

private:
    struct Frame {
        Node* node;
        std::size_t next;  // the next child to hand out
    };
    static bool Before(const Node* a, const Node* b);  // a comes first in pre-order
    struct Later {                                     // heap order: the first in pre-order on top
        bool operator()(const Node* a, const Node* b) const { return Before(b, a); }
    };

    void Work(std::size_t worker);
    bool Admits(const Node* top) const;
    bool WindowFull() const;
    void Produce(Node& node, std::size_t worker);
    // Takes `node`, the top of the heap, and produces it on this thread; called and returns
    // with the lock held. False when the producer threw (the run is stopped then).
    bool Run(Node& node, std::size_t worker, std::unique_lock<std::mutex>& lock);
    bool AwaitDone(Node& node);
    void StartWorkers();  // under the mutex
    bool Ended();         // stopped; rethrows a producer's exception
    void Consumed(const Node& node);

    const ReadAheadLimits limits_;
    const Producer producer_;
    const std::function<bool()> cancelled_;
    std::function<void()> prepareWorkers_;

    std::unique_ptr<Node> root_;
    std::vector<Frame> stack_;  // the consumer's path; only the consumer touches it
    bool started_ = false;

    // Shared with the workers. The heap, awaited_, running_, consumerWaits_ and error_
    // under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Node*> heap_;
    const Node* awaited_ = nullptr;
    std::size_t running_ = 0;
    std::exception_ptr error_;
    std::atomic<std::size_t> windowBytes_{0};
    std::atomic<std::size_t> windowNodes_{0};
    std::atomic<bool> throttled_{false};  // a worker sleeps on a full window
    std::atomic<bool> stop_{false};
    std::condition_variable doneSignal_;  // a node is done, for a consumer that waits
    bool consumerWaits_ = false;

    std::vector<std::jthread> workers_;  // last: joined before the rest goes
};

// The typed front: Task is what a worker needs to produce a node's block; the producer
// turns a Task into the Block and the children's tasks.
template <class Task, class Block>
class ReadAhead {
public:
    struct Output {
        Block block;
        std::vector<Task> children;  // in output order
        std::size_t bytes = 0;
    };
    using Producer = std::function<Output(Task&& task, std::size_t worker)>;

    ReadAhead(ReadAheadLimits limits, Producer producer, std::function<bool()> cancelled = {})
        : producer_(std::move(producer)),
          scheduler_(
              limits, [this](ReadAheadScheduler::Node& node, std::size_t worker) { return Run(node, worker); },
              std::move(cancelled)) {}

    void Start(Task root) { scheduler_.Start(std::make_unique<Node>(std::move(root))); }
    void OnWorkersStart(std::function<void()> prepare) { scheduler_.OnWorkersStart(std::move(prepare)); }

    // The next block in pre-order; nullopt at the end or once stopped.
    std::optional<Block> Next() {
        ReadAheadScheduler::Node* node = scheduler_.Next();
        if (!node) return std::nullopt;
        return std::move(*static_cast<Node&>(*node).block);
    }

    void Stop() { scheduler_.Stop(); }
    bool stopped() const { return scheduler_.stopped(); }
    std::size_t threads() const { return scheduler_.threads(); }

private:
    struct Node : ReadAheadScheduler::Node {
        explicit Node(Task t) : task(std::move(t)) {}
        Task task;
        std::optional<Block> block;
    };

    ReadAheadScheduler::Produced Run(ReadAheadScheduler::Node& base, std::size_t worker) {
        Node& node = static_cast<Node&>(base);
        Output output = producer_(std::move(node.task), worker);
        node.task = Task{};  // whatever the task held (a parent's descriptor) goes now
        ReadAheadScheduler::Produced produced;
        produced.bytes = output.bytes;
        produced.children.reserve(output.children.size());
        for (Task& child : output.children) produced.children.push_back(std::make_unique<Node>(std::move(child)));
        node.block.emplace(std::move(output.block));
        return produced;
    }

    Producer producer_;
    ReadAheadScheduler scheduler_;  // last: its workers stop before producer_ goes
};

}  // namespace kartolin::scan
