#include "physics/relaxation_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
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

// A pool of workers. A loop publishes its body and hands a new ticket to each of the
// first `helpers` workers (the others sleep on); everyone (the caller included) takes
// parts from one counter until none is left, and the caller returns once each ticketed
// worker has left the loop, so no worker still holds a body when the next loop starts.
// Workers spin a short while before they sleep, as the loops of one step follow each
// other closely.
class WorkerPool {
  public:
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            for (auto& t : tickets_) t.fetch_add(1, std::memory_order_release);
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    void run(int parts, int threads, void (*body)(void*, int), void* context) {
        const int helpers = std::min({threads, parts, kMaxRelaxationThreads}) - 1;
        if (helpers <= 0) {
            for (int p = 0; p < parts; p++) body(context, p);
            return;
        }
        while ((int)workers_.size() < helpers) {
            const int index = (int)workers_.size();
            workers_.emplace_back([this, index] { work(index); });
        }
        body_ = body;
        context_ = context;
        parts_ = parts;
        next_part_.store(0, std::memory_order_relaxed);
        left_.store(0, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (int k = 0; k < helpers; k++) tickets_[k].fetch_add(1, std::memory_order_release);
        }
        wake_.notify_all();
        take_parts();
        for (int spin = 0; left_.load(std::memory_order_acquire) < helpers; spin++) {
            if (spin < kSpins) continue;
            std::unique_lock<std::mutex> lock(mutex_);
            finished_.wait(lock, [&] { return left_.load(std::memory_order_acquire) >= helpers; });
        }
    }

  private:
    static constexpr int kSpins = 100000;

    void take_parts() {
        for (;;) {
            const int p = next_part_.fetch_add(1, std::memory_order_relaxed);
            if (p >= parts_) return;
            body_(context_, p);
        }
    }

    void work(int index) {
        std::atomic<unsigned long>& ticket = tickets_[index];
        unsigned long seen = 0;  // a worker starts before its first ticket is handed out
        for (;;) {
            unsigned long now = ticket.load(std::memory_order_acquire);
            for (int spin = 0; now == seen && spin < kSpins; spin++)
                now = ticket.load(std::memory_order_acquire);
            if (now == seen) {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return ticket.load(std::memory_order_acquire) != seen; });
                now = ticket.load(std::memory_order_acquire);
            }
            seen = now;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) return;
            }
            take_parts();
            // the last to leave wakes the caller (which may be asleep)
            std::lock_guard<std::mutex> lock(mutex_);
            left_.fetch_add(1, std::memory_order_acq_rel);
            finished_.notify_all();
        }
    }

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    bool stopping_ = false;
    std::atomic<unsigned long> tickets_[kMaxRelaxationThreads] = {};
    void (*body_)(void*, int) = nullptr;
    void* context_ = nullptr;
    int parts_ = 0;
    std::atomic<int> next_part_{0}, left_{0};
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
