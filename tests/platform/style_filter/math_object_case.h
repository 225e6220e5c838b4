#pragma once

#include "filter_fixture.h"
#include "filter_writing.h"
#include "typesetting.h"

#include <cstdlib>

#include <string>
#include <vector>

// Real math read into the objects: each source's record body, which the objects give back byte for byte, the objects
// it loads into (each by its kind, a character by its code) and the LaTeX a save writes for it, which typesets as the
// source does and reads back into the same record.
struct MathObjectCase {
    const char* name;
    std::string latex;
    std::string body;
    std::string objects;
    std::string written;
    // The record's keys, as "kind key".
    std::vector<std::string> keys = {};
};

class MathObjects : public StyleFilterTest, public ::testing::WithParamInterface<MathObjectCase> {};

inline std::string MathObjectName(const ::testing::TestParamInfo<MathObjectCase>& info) {
    return info.param.name;
}

// The page that pdflatex makes of "<name>.tex" in the folder, drawn by pdftoppm; empty when either fails.
inline std::string DrawnPage(const std::string& folder, const std::string& name) {
    if (TypesetPages(folder, name) != 1)
        return {};
    const std::string command = "cd '" + folder + "' && pdftoppm -r 100 -png -singlefile '" + name + ".pdf' '" + name +
                                "-page' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? FileBytes(folder + "/" + name + "-page.png") : std::string();
}
