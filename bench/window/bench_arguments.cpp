/*
 * Builds a null-terminated argv whose pointers lead into the object's own strings; the count
 * excludes the null.
 */
#include "bench_arguments.h"

#include <utility>

BenchArguments::BenchArguments(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {
    for (std::string& argument : m_arguments)
        m_values.push_back(argument.data());
    m_values.push_back(nullptr);
    m_count = static_cast<int>(m_arguments.size());
}
