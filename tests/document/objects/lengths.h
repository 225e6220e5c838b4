#pragma once

#include "foundation/char_string.h"
#include "foundation/fixed_point.h"

#include <cstdint>
#include <gtest/gtest.h>

// A length of whole points in the fixed-point form.
constexpr int32_t Pt(int32_t points) {
    return points * FIX_ONE;
}

// The markup a dimension or a glue is written as; writing must succeed.
template <class TLength>
CCharString Written(const TLength& length) {
    CCharString text;
    EXPECT_TRUE(length.Format(text, false));
    return text;
}
