#include "physics/relaxation_threads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

int default_thread_count() {
    if (const char* text = std::getenv("PLEXORUM_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && n > 0) return (int)std::min<long>(n, kMaxRelaxationThreads);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp((int)cores, 1, kMaxDefaultRelaxationThreads);
}

int thread_count = 0;  // 0 until first asked

// A pool of workers. One atomic word holds the state of the current loop: its
// generation, how many workers may join it, its part count and the next part to take.
// A loop publishes its body, then the new state; the caller and the workers claim parts
// by compare-and-swap on that word, so a worker that wakes late, after its loop has
// ended, finds a newer generation (or no part left) and claims nothing; a claimed part
// keeps its loop, and so its body, alive until it is done. The caller returns when every
// part is done; it never waits for a worker that has not started. Workers spin a short
// while before they sleep, as the loops of one step follow each other closely.
class WorkerPool {
  public:
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_.store(true, std::memory_order_release);
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    void run(int parts, int threads, void (*body)(void*, int), void* context) {
        const int helpers = std::min({threads, parts, kMaxRelaxationThreads}) - 1;
        if (helpers <= 0 || parts > kMaxParts) {
            for (int p = 0; p < parts; p++) body(context, p);
            return;
        }
        while ((int)workers_.size() < helpers) {
            const int index = (int)workers_.size();
            workers_.emplace_back([this, index] { work(index); });
        }
        body_ = body;
        context_ = context;
        done_.store(0, std::memory_order_relaxed);
        generation_ = (generation_ + 1) & kGenerationMask;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            state_.store(pack(generation_, helpers, parts, 0), std::memory_order_release);
        }
        wake_.notify_all();
        take_parts(state_.load(std::memory_order_acquire), generation_);
        for (int spin = 0; done_.load(std::memory_order_acquire) < parts; spin++) {
            pause();
            if (spin > kSpins) std::this_thread::yield();
        }
    }

  private:
    static constexpr int kSpins = 20000;
    // How long an idle worker keeps watching for the next loop before it sleeps: the
    // loops of a step, and the steps of a run, follow within this time, and waking a
    // sleeping thread costs far more than a step's loop on a busy machine.
    static constexpr auto kWatch = std::chrono::milliseconds(2);

    // The state once its generation differs from seen, or after kWatch (unchanged). The
    // first stretch only spins: giving the processor away would miss the next loop by a
    // whole time slice on a crowded machine.
    uint64_t wait_briefly(uint64_t seen) const {
        uint64_t s = state_.load(std::memory_order_acquire);
        if (generation_of(s) != seen) return s;
        const auto start = std::chrono::steady_clock::now();
        for (int spin = 1;; spin++) {
            s = state_.load(std::memory_order_acquire);
            if (generation_of(s) != seen) return s;
            pause();
            if (spin % 64 == 0) {
                const auto waited = std::chrono::steady_clock::now() - start;
                if (waited > kWatch) return s;
                if (waited > kWatch / 8) std::this_thread::yield();
            }
        }
    }
    static void pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    static constexpr uint64_t kGenerationMask = (1u << 24) - 1;
    static constexpr int kMaxParts = 0xFFFF;

    static uint64_t pack(uint64_t generation, uint64_t helpers, uint64_t parts, uint64_t next) {
        return generation << 40 | helpers << 32 | parts << 16 | next;
    }
    static uint64_t generation_of(uint64_t s) { return s >> 40; }
    static int helpers_of(uint64_t s) { return (int)(s >> 32 & 0xFF); }
    static int parts_of(uint64_t s) { return (int)(s >> 16 & 0xFFFF); }
    static int next_of(uint64_t s) { return (int)(s & 0xFFFF); }

    // Claims and runs parts of the loop of that generation while any is left.
    void take_parts(uint64_t s, uint64_t generation) {
        for (;;) {
            if (generation_of(s) != generation || next_of(s) >= parts_of(s)) return;
            if (!state_.compare_exchange_weak(s, s + 1, std::memory_order_acq_rel, std::memory_order_acquire))
                continue;
            body_(context_, next_of(s));
            done_.fetch_add(1, std::memory_order_acq_rel);
            s = state_.load(std::memory_order_acquire);
        }
    }

    void work(int index) {
        uint64_t seen = 0;  // the generation last joined or passed over
        for (;;) {
            uint64_t s = wait_briefly(seen);
            if (generation_of(s) == seen) {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] {
                    return stopping_.load(std::memory_order_acquire) ||
                           generation_of(state_.load(std::memory_order_acquire)) != seen;
                });
                s = state_.load(std::memory_order_acquire);
            }
            if (stopping_.load(std::memory_order_acquire)) return;
            seen = generation_of(s);
            if (index < helpers_of(s)) take_parts(s, seen);
        }
    }

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    std::atomic<uint64_t> state_{0};
    std::atomic<int> done_{0};
    uint64_t generation_ = 0;  // the caller's count
    void (*body_)(void*, int) = nullptr;
    void* context_ = nullptr;
};

WorkerPool& pool() {
    static WorkerPool p;
    return p;
}

}  // namespace

int relaxation_thread_count() {
    if (thread_count <= 0) thread_count = default_thread_count();
    return thread_count;
}

void set_relaxation_thread_count(int n) {
    thread_count = n <= 0 ? default_thread_count() : std::min(n, kMaxRelaxationThreads);
}

void run_parts(int parts, void (*body)(void*, int), void* context) {
    if (parts <= 0) return;
    // a child process made by fork has none of the parent's workers: it runs alone
    static const pid_t owner = getpid();
    const int threads = getpid() == owner ? relaxation_thread_count() : 1;
    pool().run(parts, threads, body, context);
}
