#pragma once
// Workers: runs many independent items (the lab's races) on several cores. The engine keeps
// process-wide state (the current scene, the clock, the random source, the log), so the items run in
// worker processes forked from this one rather than in threads: each worker takes the next item from
// a counter shared by all, runs it and writes its fixed-size record into a table shared with the
// parent, which watches the count of finished items meanwhile. Which worker ran an item, and in what
// order, never shows in the records: the same items give the same table whatever the number of jobs.
//
// With one job (and where there is no fork, as on the web) the items run in this process, in order.

#include <cstddef>
#include <functional>
#include <string>

namespace sim {

// Cores this process may run on.
int AvailableCores();

// Calls work(i, record) for every i below `count`, `record` pointing at `recordSize` zeroed bytes
// that become records[i] (records holds count * recordSize bytes). `progress` is called now and then
// in this process with the number of items done so far. Returns false with `error` set when a worker
// died or could not be started; the records are then incomplete.
//
// `work` runs in a forked copy of this process: it must leave no threads running, and it may use
// anything this process set up before the call (the loaded content, say). What it changes outside
// its record is lost with the worker.
bool RunInWorkers(size_t count, size_t recordSize, int jobs, void* records,
                  const std::function<void(size_t, void*)>& work, const std::function<void(size_t)>& progress,
                  std::string& error);

}  // namespace sim
