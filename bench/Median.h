// The median the benchmarks report: the middle value of a list of timings (the upper one of the
// two middles for an even count), 0 for none.
#pragma once

#include <algorithm>
#include <vector>

namespace engine_bench {

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace engine_bench
