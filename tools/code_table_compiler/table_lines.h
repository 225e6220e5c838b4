#pragma once

#include <string>

// Calls `line(text, number)` with each line of a table's text, without its line end ("\n" or "\r\n"), numbered from
// 1, until it answers false; answers whether every line was taken. `count` is left with the number of the last line
// walked.
template <typename Line>
bool ForEachTableLine(const std::string& text, Line line, int& count) {
    count = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string content = text.substr(start, end - start);
        start = end + 1;
        ++count;
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        if (!line(content, count))
            return false;
    }
    return true;
}
