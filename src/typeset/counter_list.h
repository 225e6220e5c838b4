#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The LaTeX counters a document starts from: a list kept as "name:number" items separated by commas (a number alone
// names one of the two main counters), written into the preamble text behind a marker comment line, one line per
// counter.
struct CounterEntry {
    std::string name;
    int32_t number = 1;
};

// The texts the counters are written with: the two main counters' names, the marker line (its first MARKER_KEY
// characters identify it) and the printf format of one counter line (a name and a number).
struct CounterTexts {
    std::string firstName;
    std::string laterName;
    std::string marker;
    std::string lineFormat;
    enum : size_t { MARKER_KEY = 22 };
};

// The entries of a counter list ("1,1" when empty). A list of fewer than two items gets the missing main counters
// with number 1.
std::vector<CounterEntry> ReadCounterList(const std::string& list, const CounterTexts& texts);

// What the counters' OK writes: the preamble text and the counter list.
struct CounterWrite {
    std::string preamble;
    std::string list;
};
// The preamble text up to the marker line (all of it without one), the marker and one line per counter: the first
// main counter's line carries `first` - 1, the second's `second`; a later counter its number - 1, and one whose
// number is 1 is left out. The list holds each written counter with `first`, `second` or its own number.
CounterWrite WriteCounters(const std::string& preamble, const std::vector<CounterEntry>& entries, int32_t first,
                           int32_t second, const CounterTexts& texts);

// The counters a preamble text defines: "\" + a defining command (each of exactly 10 characters) and then a braced
// name; after the second command's name another "{" must follow at once. Comments are skipped.
std::vector<std::string> DefinedCounters(const std::string& preamble, const std::string& define,
                                         const std::string& defineWithTitle);
