#pragma once

#include <string>
#include <vector>

// A command line as the program's main receives it, for the application object of a benchmark: the texts kept,
// argc and argv pointing into them.
class BenchArguments {
public:
    explicit BenchArguments(std::vector<std::string> arguments);
    BenchArguments(const BenchArguments&) = delete;
    BenchArguments& operator=(const BenchArguments&) = delete;
    int& Count() { return m_count; }
    char** Values() { return m_values.data(); }

private:
    std::vector<std::string> m_arguments;
    std::vector<char*> m_values;
    int m_count = 0;
};
