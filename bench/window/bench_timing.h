#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Timing helpers of the program benchmarks.
using BenchClock = std::chrono::steady_clock;

inline double Milliseconds(BenchClock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The middle sample (the upper one of an even count).
inline double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The sample below which 95% of the samples lie.
inline double Percentile95(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[(samples.size() * 95 + 99) / 100 - 1];
}
