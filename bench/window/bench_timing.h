#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <time.h>
#include <unistd.h>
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

// The process's processor time so far, its threads' together, in milliseconds.
inline double ProcessCpuMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

// When the program was started: before the dynamic loader mapped and relocated its libraries.
struct ProgramStartTime {
    BenchClock::time_point wall;
    // The process's processor time then (which an exec does not reset).
    double cpuMilliseconds = 0;
};

// The program runs itself again once, the clocks read just before: the steady clock is the system's monotonic clock,
// which the new image reads alike. The time of this very main when the program cannot run itself again.
inline ProgramStartTime ProgramStart(char** argv) {
    constexpr const char* kVariable = "TESVIK_BENCH_START";
    ProgramStartTime start;
    if (const char* started = std::getenv(kVariable)) {
        char* rest = nullptr;
        start.wall = BenchClock::time_point(BenchClock::duration(std::strtoll(started, &rest, 10)));
        start.cpuMilliseconds = std::strtod(rest, nullptr);
        return start;
    }
    const std::string now =
        std::to_string(BenchClock::now().time_since_epoch().count()) + " " + std::to_string(ProcessCpuMilliseconds());
    setenv(kVariable, now.c_str(), 1);
    execv("/proc/self/exe", argv);
    start.wall = BenchClock::now();
    start.cpuMilliseconds = ProcessCpuMilliseconds();
    return start;
}
