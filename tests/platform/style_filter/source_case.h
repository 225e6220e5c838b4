#pragma once

#include "filter_fixture.h"

#include <string>
#include <vector>

// A source as people write it, broken ones too, and the records it gives: each written as its header after the
// three digits, "|", and its body. Every body must also read whole and be written back byte for byte, and every word
// of the source be kept.
struct SourceCase {
    const char* name;
    std::string latex;
    std::vector<std::string> records;
};

// The header of a plain paragraph's record.
inline const std::string kPlain = "<p type=\"texpara\" >|";

class SourceCases : public StyleFilterTest, public ::testing::WithParamInterface<SourceCase> {};

inline std::string SourceCaseName(const ::testing::TestParamInfo<SourceCase>& info) {
    return info.param.name;
}
