/*
 * Runs numbered items and gathers one fixed-size record from each, either in this process or in
 * forked workers. The parent maps memory that stays shared across fork, with two counters at its
 * head and the record table behind them. Workers draw item numbers from one counter and raise the
 * other when an item is done; the parent polls for ended workers, reports progress and copies the
 * table out at the end. Records travel as plain bytes, so they must not hold pointers or objects
 * that own memory.
 */
#include "app/sim/Workers.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#define UNDERCUT_FORKED_WORKERS 1
#endif
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace sim {

// Prefers the affinity mask, so a process limited to 2 of 8 cores gets 2. The online count is the
// fallback, and the result is at least 1.
int AvailableCores() {
#if defined(UNDERCUT_FORKED_WORKERS)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
#else
    return 1;
#endif
}

namespace {

// Clears each record first, to match the zeroed mapping the workers write to. An exception from
// `work` goes straight to the caller here, whereas a worker turns it into exit code 3.
bool RunHere(size_t count, size_t recordSize, void* records, const std::function<void(size_t, void*)>& work,
             const std::function<void(size_t)>& progress) {
    auto* bytes = static_cast<unsigned char*>(records);
    for (size_t i = 0; i < count; ++i) {
        std::memset(bytes + i * recordSize, 0, recordSize);
        work(i, bytes + i * recordSize);
        if (progress) progress(i + 1);
    }
    return true;
}

#if defined(UNDERCUT_FORKED_WORKERS)

// The head of the memory shared with the workers; the records follow it.
struct Shared {
    // The next item to hand out. It runs past the item count, because each worker that ends
    // normally draws one number too many: 10 items and 4 workers leave it at 14.
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
};
// An atomic built on a lock could keep that lock in memory private to each process, and then the
// workers would not exclude each other.
static_assert(std::atomic<size_t>::is_always_lock_free, "the workers share plain atomic counters");

[[noreturn]] void WorkerMain(Shared& shared, unsigned char* table, size_t count, size_t recordSize,
                             const std::function<void(size_t, void*)>& work) {
#if defined(__linux__)
    // A worker whose parent is gone has nobody to report to.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1) _exit(4);
#endif
    int code = 0;
    try {
        for (size_t i = shared.next.fetch_add(1); i < count; i = shared.next.fetch_add(1)) {
            work(i, table + i * recordSize);
            shared.done.fetch_add(1);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "undercut-sim: a worker failed: %s\n", e.what());
        code = 3;
    } catch (...) {
        code = 3;
    }
    // _exit does not flush the stdio buffers, so what the worker printed would be lost without
    // these calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // No destructors and no exit handlers: they belong to the parent.
    _exit(code);
}

std::string Describe(int status) {
    if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "stopped";
}

#endif

}  // namespace

bool RunInWorkers(size_t count, size_t recordSize, int jobs, void* records,
                  const std::function<void(size_t, void*)>& work, const std::function<void(size_t)>& progress,
                  std::string& error) {
    if (count == 0) return true;
    // Limits jobs to 1..count: 8 jobs for 3 items become 3. A 0 becomes 1 here, so a caller that
    // means every core has to pass the number itself.
    jobs = int(std::min<size_t>(size_t(std::max(1, jobs)), count));
#if !defined(UNDERCUT_FORKED_WORKERS)
    (void)error;
    return RunHere(count, recordSize, records, work, progress);
#else
    if (jobs == 1) return RunHere(count, recordSize, records, work, progress);

    // Rounds the head up to a multiple of 64: a 16-byte Shared takes 64 bytes, and the table
    // starts on a 64-byte boundary of the page-aligned mapping.
    const size_t head = (sizeof(Shared) + 63) / 64 * 64;
    const size_t bytes = head + count * recordSize;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        error = "cannot share memory with the workers: " + std::string(std::strerror(errno));
        return false;
    }
    auto* shared = new (memory) Shared();
    auto* table = static_cast<unsigned char*>(memory) + head;  // zeroed by the mapping

    // Whatever waits in the output buffers would be written once more by every worker.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::vector<pid_t> workers;
    int forkError = 0;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        // WorkerMain does not return, so the lines below run in the parent alone.
        if (pid == 0) WorkerMain(*shared, table, count, recordSize, work);
        if (pid < 0) {
            // Fewer workers share the same counter; with none the parent has to do it all.
            forkError = errno;
            break;
        }
        workers.push_back(pid);
    }
    if (workers.empty()) {
        error = "cannot start a worker: " + std::string(std::strerror(forkError));
        munmap(memory, bytes);
        return false;
    }

    bool ok = true;
    // No real count equals this, so the first pass reports progress even at 0.
    size_t reported = size_t(-1);
    size_t running = workers.size();
    // A worker already waited for must not be waited for or signalled again, as the system may
    // give its pid to another process.
    std::vector<bool> ended(workers.size(), false);
    while (running > 0) {
        for (size_t w = 0; w < workers.size(); ++w) {
            if (ended[w]) continue;
            int status = 0;
            const pid_t got = waitpid(workers[w], &status, WNOHANG);
            if (got == 0) continue;
            ended[w] = true;
            --running;
            if (got < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                // Keeps the first failure's message; the workers stopped because of it end by a
                // signal and come through here too.
                if (ok) error = "a worker " + (got < 0 ? std::string("was lost") : Describe(status));
                ok = false;
                // The others would only finish a table that is not printed.
                for (size_t k = 0; k < workers.size(); ++k)
                    if (!ended[k]) kill(workers[k], SIGTERM);
            }
        }
        const size_t done = shared->done.load();
        if (progress && done != reported && ok) progress(done);
        reported = done;
        if (running > 0) {
            const timespec pause{0, 50 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    // Catches a worker that ended with status 0 from inside `work`, before its item was counted.
    if (ok && shared->done.load() != count) {
        error = "the workers finished " + std::to_string(shared->done.load()) + " of " +
                std::to_string(count) + " items";
        ok = false;
    }
    if (ok) std::memcpy(records, table, count * recordSize);
    shared->~Shared();
    munmap(memory, bytes);
    return ok;
#endif
}

}  // namespace sim
