// Which benchmark is measured against which baseline, and the goal for the ratio.
#pragma once

#include <vector>

struct BenchmarkPair {
    const char* measured;
    const char* baseline;
    double goal;
};

const std::vector<BenchmarkPair>& benchmark_pairs();
