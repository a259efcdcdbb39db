// The ordered read-ahead on synthetic trees: the consumer sees exactly the one-thread
// pre-order whatever the number of workers and the window, the window bounds the
// look-ahead, and cancellation, Stop and a failing producer end a run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "scan/ReadAhead.h"

namespace {

using kartolin::scan::ReadAhead;
using kartolin::scan::ReadAheadLimits;

struct Task {
    std::string path;
    int depth = 0;
};

// An uneven tree: most directories have a few subdirectories, some many, some none; the
// shape depends only on the path.
std::size_t ChildCount(const std::string& path, int depth, int maxDepth) {
    if (depth >= maxDepth) return 0;
    uint32_t h = 2166136261u;
    for (char c : path) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    if (depth < 2) return 3 + h % 5;
    if (h % 11 == 0) return 30;
    return h % 4;
}

std::vector<Task> ChildrenOf(const Task& task, int maxDepth) {
    std::vector<Task> children;
    const std::size_t n = ChildCount(task.path, task.depth, maxDepth);
    for (std::size_t i = 0; i < n; ++i) children.push_back({task.path + "/" + std::to_string(i), task.depth + 1});
    return children;
}

std::vector<std::string> SequentialPreOrder(int maxDepth) {
    std::vector<std::string> order;
    std::vector<Task> stack{{"r", 0}};
    while (!stack.empty()) {
        Task task = std::move(stack.back());
        stack.pop_back();
        order.push_back(task.path);
        std::vector<Task> children = ChildrenOf(task, maxDepth);
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(std::move(*it));
    }
    return order;
}

using Engine = ReadAhead<Task, std::string>;

Engine::Output Produce(Task&& task, int maxDepth, std::size_t bytes) {
    Engine::Output out;
    out.children = ChildrenOf(task, maxDepth);
    out.block = std::move(task.path);
    out.bytes = bytes;
    return out;
}

std::vector<std::string> Drain(Engine& engine) {
    std::vector<std::string> seen;
    while (auto block = engine.Next()) seen.push_back(std::move(*block));
    return seen;
}

TEST(ReadAhead, ConsumerSeesThePreOrderOfTheOneThreadWalk) {
    const int maxDepth = 6;
    const std::vector<std::string> expected = SequentialPreOrder(maxDepth);
    ASSERT_GT(expected.size(), 2000u);
    struct Case {
        std::size_t workers, windowBytes, windowNodes;
    } cases[] = {
        {0, 1 << 22, 4096},  // on the consumer's thread
        {1, 1 << 22, 4096},  {4, 1 << 22, 4096},
        {16, 1 << 22, 4096}, {8, 1, 4096},  // the window is full after any block: only the awaited node runs
        {8, 1 << 22, 1},                    // the node backstop at its smallest
        {3, 500, 7},
    };
    for (const Case& c : cases) {
        Engine engine({c.workers, c.windowBytes, c.windowNodes},
                      [&](Task&& task, std::size_t) { return Produce(std::move(task), maxDepth, 100); });
        engine.Start({"r", 0});
        EXPECT_EQ(Drain(engine), expected)
            << c.workers << " workers, window " << c.windowBytes << " bytes, " << c.windowNodes << " nodes";
    }
}

TEST(ReadAhead, DeepChainNeedsNoCallStack) {
    constexpr int kDepth = 100000;
    const auto chain = [](Task&& task, std::size_t) {
        Engine::Output out;
        if (task.depth < kDepth) out.children.push_back({"", task.depth + 1});
        out.block = std::to_string(task.depth);
        return out;
    };
    {
        Engine engine({4, 1 << 22, 4096}, chain);
        engine.Start({"", 0});
        const std::vector<std::string> seen = Drain(engine);
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(kDepth + 1));
        EXPECT_EQ(seen.back(), std::to_string(kDepth));
    }
    {
        // Ended half-way: the engine frees the rest of the chain.
        Engine engine({0, 1 << 22, 4096}, chain);
        engine.Start({"", 0});
        for (int i = 0; i < kDepth / 2; ++i) ASSERT_TRUE(engine.Next().has_value());
        engine.Stop();
        EXPECT_FALSE(engine.Next().has_value());
    }
}

// Blocks produced but not yet consumed never exceed the window plus what the workers had
// begun when it filled (and the one the consumer waits for).
TEST(ReadAhead, WindowBoundsTheLookAhead) {
    const int maxDepth = 6;
    struct Case {
        std::size_t workers, windowBytes, windowNodes, blockBytes;
    } cases[] = {{8, 1000, 4096, 100}, {8, 1 << 22, 16, 100}, {2, 1, 4096, 100}};
    for (const Case& c : cases) {
        std::atomic<long> produced{0};
        std::atomic<long> consumed{0};
        std::atomic<long> most{0};
        Engine engine({c.workers, c.windowBytes, c.windowNodes}, [&](Task&& task, std::size_t) {
            const long ahead = produced.fetch_add(1) + 1 - consumed.load();
            long seen = most.load();
            while (ahead > seen && !most.compare_exchange_weak(seen, ahead)) {
            }
            return Produce(std::move(task), maxDepth, c.blockBytes);
        });
        engine.Start({"r", 0});
        std::size_t count = 0;
        while (auto block = engine.Next()) {
            ++count;
            consumed.fetch_add(1);
        }
        const long byBytes = static_cast<long>(c.windowBytes / c.blockBytes) + 1;
        const long bound = std::min(byBytes, static_cast<long>(c.windowNodes)) + static_cast<long>(c.workers) + 1;
        EXPECT_EQ(count, SequentialPreOrder(maxDepth).size());
        EXPECT_LE(most.load(), bound) << c.workers << " workers, window " << c.windowBytes << "/" << c.windowNodes;
    }
}

TEST(ReadAhead, CancellationAndStopEndTheRun) {
    const std::size_t whole = SequentialPreOrder(8).size();
    for (std::size_t workers : {0u, 1u, 8u}) {
        for (bool viaStop : {false, true}) {
            std::atomic<bool> cancel{false};
            std::atomic<long> calls{0};
            std::atomic<long> callsAfterStop{0};
            Engine engine(
                {workers, 1 << 22, 4096},
                [&](Task&& task, std::size_t) {
                    calls.fetch_add(1);
                    if (cancel.load()) callsAfterStop.fetch_add(1);
                    return Produce(std::move(task), 8, 10);
                },
                [&] { return !viaStop && cancel.load(); });
            engine.Start({"r", 0});
            for (int i = 0; i < 50; ++i) ASSERT_TRUE(engine.Next().has_value());
            cancel.store(true);
            if (viaStop) engine.Stop();
            // The blocks produced before the stop may still come, but the run ends soon and
            // stays ended.
            std::size_t more = 0;
            while (engine.Next()) ++more;
            EXPECT_FALSE(engine.Next().has_value());
            EXPECT_TRUE(engine.stopped()) << workers << " workers";
            EXPECT_LE(callsAfterStop.load(), static_cast<long>(workers) + 1) << workers << " workers";
            EXPECT_LT(calls.load(), static_cast<long>(whole));
            if (viaStop) {
                EXPECT_EQ(more, 0u);
            }
        }
    }
}

TEST(ReadAhead, ProducerFailureReachesTheConsumer) {
    for (std::size_t workers : {0u, 4u}) {
        Engine engine({workers, 1 << 22, 4096}, [](Task&& task, std::size_t) {
            if (task.path == "r/1/0") throw std::runtime_error("unreadable");
            return Produce(std::move(task), 4, 10);
        });
        engine.Start({"r", 0});
        EXPECT_THROW(Drain(engine), std::runtime_error) << workers << " workers";
    }
}

// Indices 0..workers-1 are the workers', index `workers` the consumer's own (it reads the
// directory it waits for when no worker has begun it).
TEST(ReadAhead, EachWorkerIndexIsUsedByOneThreadAtATime) {
    constexpr std::size_t kWorkers = 6;
    std::vector<std::atomic<int>> busy(kWorkers + 1);
    std::atomic<bool> overlap{false};
    Engine engine({kWorkers, 1 << 22, 4096}, [&](Task&& task, std::size_t worker) {
        if (busy.at(worker).fetch_add(1) != 0) overlap.store(true);
        Engine::Output out = Produce(std::move(task), 6, 10);
        busy[worker].fetch_sub(1);
        return out;
    });
    engine.Start({"r", 0});
    EXPECT_EQ(Drain(engine).size(), SequentialPreOrder(6).size());
    EXPECT_FALSE(overlap.load());
}

}  // namespace

// A walk of one directory (a root without children) runs on the consumer's thread alone: no
// worker thread is started for it. A root with children reads them on workers.
TEST(ReadAhead, WorkersStartOnlyWhenTheRootHasChildren) {
    for (const int maxDepth : {0, 3}) {
        Engine engine({8, 1 << 22, 4096},
                      [&](Task&& task, std::size_t) { return Produce(std::move(task), maxDepth, 100); });
        engine.Start({"r", 0});
        EXPECT_EQ(engine.threads(), 0u);
        EXPECT_EQ(Drain(engine), SequentialPreOrder(maxDepth));
        EXPECT_EQ(engine.threads(), maxDepth == 0 ? 0u : 8u);
    }
}
