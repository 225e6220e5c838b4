#pragma once

#include "filter_fixture.h"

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
