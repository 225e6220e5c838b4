/*
 * Checks the horizontal space that math atoms get from their classes, in two layers. The first
 * test looks up single left/right pairs through GetMathSpace. The second passes an atom with both
 * its neighbours to ComputeAtomSpacing and checks the space before and after it. Both walk a table
 * of cases and share a fixture whose format state must have the font of the row's style selected
 * before a space is asked for.
 */
#include "document/objects/atom_spacing.h"
#include "document/objects/doc_object.h"
#include "document/objects/math_font.h"
#include "support/test_format_state.h"

#include <gtest/gtest.h>

namespace {

// The same mode value goes to Select and to the function under test, so the selected font and the
// style that picks the entry agree.
constexpr uint16_t kDisplay = MakeMode(STYLE_DISPLAY, MODE_MATH);
constexpr uint16_t kText = MakeMode(STYLE_TEXT, MODE_MATH);
constexpr uint16_t kScript = MakeMode(STYLE_SCRIPT, MODE_MATH);
constexpr uint16_t kScriptScript = MakeMode(STYLE_SCRIPTSCRIPT_CRAMPED, MODE_MATH);

// The thin, medium and thick spaces of the test device: 3, 4 and 5 mu of a 10pt font (167, 222, 278); 117, 155
// and 195 in the 7pt script font.
class AtomSpacing : public ::testing::Test {
protected:
    AtomSpacing() : m_state(m_device, m_styles, &m_view) {}

    // Spaces are read in the font of the style, as the objects that ask for them have selected it.
    void Select(uint16_t mode) { SelectMathFont(nullptr, m_state, mode, false); }

    // Members are constructed in declaration order, so the device and style table must stay above
    // m_state, whose constructor takes them. Only the address of m_view is used.
    int m_view = 0;
    CTestOutputDevice m_device;
    CTestStyleTable m_styles;
    CTestFormatState m_state;
};

TEST_F(AtomSpacing, TableEntries) {
    struct Case {
        int32_t left;
        int32_t right;
        uint16_t mode;
        // Expected width in device units. With 18 mu to the em and 1000 units for 10pt, a thin
        // space is 3 * 1000 / 18 = 166.7, which gives 167.
        int32_t space;
    };
    const Case cases[] = {
        {ATOM_ORD, ATOM_OP, kText, 167},
        {ATOM_ORD, ATOM_BIN, kText, 222},
        {ATOM_ORD, ATOM_REL, kText, 278},
        {ATOM_ORD, ATOM_INNER, kText, 167},
        {ATOM_ORD, ATOM_ORD, kText, 0},
        {ATOM_OP, ATOM_ORD, kText, 167},
        {ATOM_OP, ATOM_BIN, kText, 0},
        {ATOM_BIN, ATOM_OPEN, kText, 222},
        {ATOM_BIN, ATOM_CLOSE, kText, 0},
        {ATOM_REL, ATOM_BIN, kText, 278},
        {ATOM_REL, ATOM_REL, kText, 0},
        {ATOM_OPEN, ATOM_INNER, kText, 0},
        {ATOM_CLOSE, ATOM_OP, kText, 167},
        {ATOM_PUNCT, ATOM_BIN, kText, 167},
        {ATOM_PUNCT, ATOM_PUNCT, kText, 167},
        {ATOM_INNER, ATOM_CLOSE, kText, 0},
        {ATOM_INNER, ATOM_OPEN, kText, 167},
        {ATOM_ORD, ATOM_BIN, kDisplay, 222},
        // Bracketed entries vanish in script styles; the thin spaces around operators stay.
        {ATOM_ORD, ATOM_BIN, kScript, 0},
        {ATOM_REL, ATOM_ORD, kScript, 0},
        {ATOM_PUNCT, ATOM_ORD, kScript, 0},
        {ATOM_ORD, ATOM_OP, kScript, 117},
        {ATOM_OP, ATOM_OP, kScript, 117},
        {ATOM_INNER, ATOM_OP, kScript, 117},
        {ATOM_OP, ATOM_OP, kScriptScript, 84},
        // Classes outside the table give nothing.
        {8, ATOM_ORD, kText, 0},
        {ATOM_ORD, 9, kText, 0},
        {-1, ATOM_OP, kText, 0},
        {ATOM_OP, ATOM_DELIMITED, kText, 0},
    };
    for (const Case& c : cases) {
        // The state keeps its font from row to row, so each row selects its own. Without this a
        // script row after a text row would be measured in the larger font, giving 167 where 117
        // is expected.
        Select(c.mode);
        EXPECT_EQ(GetMathSpace(c.left, c.right, m_state, c.mode), c.space) << c.left << " " << c.right << " " << c.mode;
    }
}

TEST_F(AtomSpacing, SpaceBeforeAndAfterAnAtom) {
    struct Case {
        const char* what;
        int32_t left;
        int32_t own;
        int32_t right;
        uint16_t mode;
        // Expected spaces on the two sides of the middle atom, own.
        int32_t before;
        int32_t after;
    };
    // The results are not plain table lookups. Between two operators in a script the gap is 117
    // after the left one and 0 before the right one, so it counts once. A binary after an
    // operator, a relation or an opening atom gets 0 on both sides. An operator before a binary
    // still gets 167 after it, though the pair itself gives 0. The left neighbour can also change
    // the space after: a closing atom before an operator has 0 when it follows an ordinary atom,
    // but 167 when it follows an opening one.
    const Case cases[] = {
        {"x + y", ATOM_ORD, ATOM_BIN, ATOM_ORD, kText, 222, 222},
        {"x + y in display style", ATOM_ORD, ATOM_BIN, ATOM_ORD, kDisplay, 222, 222},
        {"x + y in a subscript", ATOM_ORD, ATOM_BIN, ATOM_ORD, kScript, 0, 0},
        {"+ at the start of a list", ATOM_OPEN, ATOM_BIN, ATOM_ORD, kText, 0, 0},
        {"+ after an operator", ATOM_OP, ATOM_BIN, ATOM_ORD, kText, 0, 0},
        {"+ after a relation", ATOM_REL, ATOM_BIN, ATOM_ORD, kText, 0, 0},
        {"+ after a closing atom", ATOM_CLOSE, ATOM_BIN, ATOM_ORD, kText, 222, 222},
        {"operator between letters", ATOM_ORD, ATOM_OP, ATOM_ORD, kText, 167, 167},
        {"operator between letters in a script", ATOM_ORD, ATOM_OP, ATOM_ORD, kScript, 117, 117},
        {"operator after an operator", ATOM_OP, ATOM_OP, ATOM_OP, kScript, 0, 117},
        {"operator before a binary", ATOM_ORD, ATOM_OP, ATOM_BIN, kText, 167, 167},
        {"operator before a binary, not at ord", ATOM_OPEN, ATOM_OP, ATOM_BIN, kText, 0, 167},
        {"relation before a binary", ATOM_ORD, ATOM_REL, ATOM_BIN, kText, 278, 278},
        {"relation after a closing atom", ATOM_CLOSE, ATOM_REL, ATOM_ORD, kText, 278, 278},
        {"relation after an opening atom", ATOM_OPEN, ATOM_REL, ATOM_ORD, kText, 0, 278},
        {"punctuation", ATOM_ORD, ATOM_PUNCT, ATOM_ORD, kText, 0, 167},
        {"inner", ATOM_ORD, ATOM_INNER, ATOM_ORD, kText, 167, 167},
        {"closing atom before an operator", ATOM_ORD, ATOM_CLOSE, ATOM_OP, kText, 0, 0},
        {"closing atom before an operator, not at ord", ATOM_OPEN, ATOM_CLOSE, ATOM_OP, kText, 0, 167},
        // A fence is open on its left and close on its right.
        {"fence between letters", ATOM_ORD, ATOM_DELIMITED, ATOM_ORD, kText, 0, 0},
        {"fence before a binary", ATOM_ORD, ATOM_DELIMITED, ATOM_BIN, kText, 0, 0},
        {"fence before a relation", ATOM_ORD, ATOM_DELIMITED, ATOM_REL, kText, 0, 0},
        {"fence before an operator", ATOM_ORD, ATOM_DELIMITED, ATOM_OP, kText, 0, 0},
        {"fence before a relation after an operator", ATOM_OP, ATOM_DELIMITED, ATOM_REL, kText, 0, 278},
        {"fence before an inner", ATOM_ORD, ATOM_DELIMITED, ATOM_INNER, kText, 0, 167},
        {"binary after a fence", ATOM_DELIMITED, ATOM_BIN, ATOM_ORD, kText, 222, 222},
        {"binary before a fence", ATOM_ORD, ATOM_BIN, ATOM_DELIMITED, kText, 222, 222},
        {"ordinary atom", ATOM_ORD, ATOM_ORD, ATOM_ORD, kText, 0, 0},
        {"class 8", ATOM_ORD, 8, ATOM_ORD, kText, 0, 0},
        {"right class 9", ATOM_ORD, ATOM_BIN, 9, kText, 222, 0},
    };
    for (const Case& c : cases) {
        Select(c.mode);
        // No row expects a negative space, so an output that is never written stays at -1 and
        // fails the check.
        int32_t before = -1;
        int32_t after = -1;
        ComputeAtomSpacing(c.left, c.own, c.right, before, after, c.mode, m_state);
        // EXPECT_EQ does not stop the test, so one run reports every failing row, named by its
        // label.
        EXPECT_EQ(before, c.before) << c.what;
        EXPECT_EQ(after, c.after) << c.what;
    }
}

} // namespace
