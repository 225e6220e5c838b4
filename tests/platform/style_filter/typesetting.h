#pragma once

#include "filter_writing.h"

#include <cstdlib>
#include <regex>
#include <string>

// Whether pdflatex is there to typeset with.
inline bool CanTypeset() {
    return std::system("command -v pdflatex > /dev/null 2>&1") == 0;
}

// The pages pdflatex makes of "<name>.tex" in the folder; -1 when it fails or takes longer than two minutes.
inline int TypesetPages(const std::string& folder, const std::string& name) {
    const std::string command = "cd '" + folder +
                                "' && timeout 120 pdflatex -interaction=nonstopmode -halt-on-error '" + name +
                                ".tex' < /dev/null > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return -1;
    const std::string log = FileBytes(folder + "/" + name + ".log");
    std::smatch found;
    if (!std::regex_search(log, found, std::regex(R"(Output written on \S+ \((\d+) pages?)")))
        return -1;
    return std::stoi(found[1].str());
}
