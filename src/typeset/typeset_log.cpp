#include "typeset/typeset_log.h"

#include <cctype>
#include <string>

namespace {

// The lines after a "! text" line in which TeX shows where it stopped.
constexpr size_t kContextLines = 12;
// TeX breaks the lines of its log at this width.
constexpr size_t kLogLineWidth = 79;
// What the kernel and the packages write when what a pass wrote for the next one changed.
constexpr std::string_view kRerunRequests[] = {"Rerun to ", "Rerun LaTeX", "rerun LaTeX"};

// The log's lines as TeX meant them: a line TeX broke at its width is joined with the rest that follows it.
std::vector<std::string> LogLines(std::string_view log) {
    std::vector<std::string> lines;
    bool continued = false;
    while (!log.empty()) {
        const size_t end = log.find('\n');
        std::string_view line = log.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (continued)
            lines.back().append(line);
        else
            lines.emplace_back(line);
        continued = line.size() == kLogLineWidth;
        if (end == std::string_view::npos)
            break;
        log.remove_prefix(end + 1);
    }
    return lines;
}

// "file:line: text": a file part without blanks at its ends, a decimal line, ": " and the text.
bool ReadFileLine(std::string_view line, std::string& error) {
    for (size_t colon = line.find(':'); colon != std::string_view::npos; colon = line.find(':', colon + 1)) {
        size_t digits = colon + 1;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        if (colon == 0 || digits == colon + 1 || line.substr(digits, 2) != ": " || line[0] == ' ' ||
            line[colon - 1] == ' ')
            continue;
        std::string_view file = line.substr(0, colon);
        if (file.substr(0, 2) == "./")
            file.remove_prefix(2);
        error.assign(file).append(line.substr(colon, digits - colon)).append(": ").append(line.substr(digits + 2));
        return true;
    }
    return false;
}

// The line number of "l.N ..."; 0 when the line is not one.
int ReadLineMark(std::string_view line) {
    if (line.substr(0, 2) != "l.")
        return 0;
    int number = 0;
    for (size_t i = 2; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && number < 100000000; ++i)
        number = number * 10 + (line[i] - '0');
    return number;
}

} // namespace

std::vector<CCharString> ReadLogErrors(std::string_view log, const CCharString& mainFile, size_t limit) {
    std::vector<CCharString> errors;
    const std::vector<std::string> lines = LogLines(log);
    for (size_t i = 0; i < lines.size() && errors.size() < limit; ++i) {
        std::string error;
        if (ReadFileLine(lines[i], error)) {
            errors.emplace_back(error.c_str());
            continue;
        }
        if (lines[i].substr(0, 2) != "! ")
            continue;
        int number = 0;
        // The mark belongs to this error only up to the next one.
        for (size_t j = i + 1; j < lines.size() && j <= i + kContextLines && number == 0; ++j) {
            if (lines[j].substr(0, 2) == "! ")
                break;
            number = ReadLineMark(lines[j]);
        }
        if (number == 0)
            continue;
        error.assign(mainFile.GetString()).append(":").append(std::to_string(number)).append(": ");
        error.append(lines[i].substr(2));
        errors.emplace_back(error.c_str());
    }
    return errors;
}

bool LogShowsFinalPass(std::string_view log) {
    bool written = false;
    for (const std::string& line : LogLines(log)) {
        written = written || line.find("Output written on ") != std::string::npos;
        for (std::string_view request : kRerunRequests)
            if (line.find(request) != std::string::npos)
                return false;
    }
    return written;
}
