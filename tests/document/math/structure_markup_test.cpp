#include "document/math/fence.h"
#include "document/math/fraction.h"
#include "document/math/radical.h"
#include "document/math/script.h"
#include "document/math/structure_fixture.h"
#include "foundation/delimiter_glyphs.h"

#include <gtest/gtest.h>

namespace {

using StructureMarkupTest = StructureFixture;

TEST_F(StructureMarkupTest, EveryFractionVariantReadsBackUnchanged) {
    const char* const bodies[] = {
        "\\frac{a}{b}",
        "\\tfrac{a}{b}",
        "\\dfrac{a}{b}",
        "\\binom{n}{k}",
        "\\tbinom{n}{k}",
        "\\dbinom{n}{k}",
        "\\ATOP{a}{b}",
        "\\TEXTATOP{a}{b}",
        "\\DISPLAYATOP{a}{b}",
        "\\ABOVE{2pt}{a}{b}",
        "\\TEXTABOVE{0.5pt}{a}{b}",
        "\\DISPLAYABOVE{3pt}{a}{b}",
        "\\OVERWITHDELIMS[ ] {a}{b}",
        "\\TEXTOVERWITHDELIMS( ) {a}{b}",
        "\\DISPLAYOVERWITHDELIMS| | {a}{b}",
        "\\ATOPWITHDELIMS\\{ \\} {a}{b}",
        "\\TEXTATOPWITHDELIMS. ) {a}{b}",
        "\\DISPLAYATOPWITHDELIMS/ \\| {a}{b}",
        "\\ABOVEWITHDELIMS( ) {2pt}{a}{b}",
        "\\TEXTABOVEWITHDELIMS[ ] {1pt}{a}{b}",
        "\\DISPLAYABOVEWITHDELIMS( . {4pt}{a}{b}",
        "\\frac{}{}",
        "\\frac{a+b}{\\frac{1}{2}}",
    };
    for (const char* body : bodies) {
        EXPECT_NE(ReadFirst<CFraction>(body), nullptr) << body;
        EXPECT_EQ(RoundTrip(body, MATH), body);
    }
}
}
