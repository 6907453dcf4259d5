#pragma once

#include "bench_rounds.h"

namespace zelk {

/// The 3MF package's figures: its size against the binary STL of the same
/// mesh (the helix example and the dots of the first size, at /r12), and
/// its time against the STL's on the dots in strands of 100 at /r12, the
/// two alternating in every round, the median of the rounds' ratios.
int runThreeMfBenchmark(const BenchOptions& bench);

}  // namespace zelk
