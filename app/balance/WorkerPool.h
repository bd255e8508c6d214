// Runs a batch of jobs in worker processes: each worker is a fork of this process that takes one
// job at a time from the parent, plays it and sends its rows back as JSON lines, so a slow job never
// holds up the others and the results come back in job order whatever the number of workers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/balance/Job.h"

namespace balance {

struct BatchResult {
    std::vector<std::vector<GameRow>> rows; // per job, in job order
    std::vector<std::string> failures;      // jobs whose worker died, with what is known
};

// workers <= 1 plays every job in this process. progress(done, total) is called after each job.
BatchResult RunBatch(const std::vector<Job>& jobs, int workers, const PlaySettings& settings,
                     const std::function<void(size_t, size_t)>& progress);

} // namespace balance
