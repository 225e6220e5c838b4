/*
 * Checks font selection, the mapping of operator keyword ids and the spaces between math atoms.
 * The first and last work through a format state: SelectMathFont asks it for a font, and
 * parameters and spaces are then read in the font selected last. A test therefore selects for a
 * mode before it asks for a space in that mode. The keyword mapping is pure arithmetic on ids and
 * needs no state.
 */
#include "document/objects/atom_spacing.h"
#include "document/objects/doc_object.h"
#include "document/objects/math_font.h"
#include "document/objects/math_symbol_codes.h"
#include "foundation/keyword_ids.h"
#include "support/fake_format_state.h"
#include "support/test_format_state.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A leaf of any kind and subtype, a frame or not.
class CKindLeaf : public CDocObject {
public:
    // Kind, subtype and frame flag are free while the object's own mode is fixed, which keeps the
    // mode word given to SelectMathFont the only mode that varies.
    CKindLeaf(int32_t kind, int subtype = 0, bool frame = false)
        : CDocObject(kind, MODE_MATH), m_subtype(subtype), m_frame(frame) {}
    int GetSubtype() const override { return m_subtype; }
    bool IsFrame() const override { return m_frame; }

private:
    int m_subtype;
    bool m_frame;
};

// Keeps every font request.
class CRequestRecorder : public CFakeFormatState {
public:
    CRequestRecorder() : CFakeFormatState(nullptr) {}
    // Stores the request and returns a constant, so a case can check both what was asked and that
    // the answer is passed on.
    FontHandle SelectFontForKind(const FontRequest& request) override {
        m_requests.push_back(request);
        return 42;
    }
    std::vector<FontRequest> m_requests;
};

// Fills the four fields that the cases vary; the flag is left out and checked on its own in the
// loop.
FontRequest Request(int32_t face, int32_t size, int32_t colour, int32_t option = 0) {
    FontRequest request;
    request.faceKind = face;
    request.sizeKind = size;
    request.colourKind = colour;
    request.lookupOption = option;
    return request;
}

TEST(MathFont, RequestsFollowTheModeWordAndTheKind) {
    constexpr uint16_t kDisplay = MakeMode(STYLE_DISPLAY, MODE_MATH);
    constexpr uint16_t kText = MakeMode(STYLE_TEXT, MODE_MATH);
    // The object is held by value, so the pointer passed to SelectMathFont stays valid for the
    // whole loop.
    struct Case {
        const char* what;
        CKindLeaf object;
        uint16_t mode;
        bool byKind;
        FontRequest request;
    };
    // The later rows show kinds that override the mode's request. An input field asks for (5, 7,
    // 6); a button list does so only in math and asks for (1, 7, 1) in text. A function keeps the
    // letter's face and size but takes colour 4, or 5 with subtype 0xF700. An operator takes size
    // 6 in display, also when the mode has no style, and 5 in text style. With byKind false,
    // functions and operators fall back to the letter's (2, 1, 3).
    const Case cases[] = {
        {"math letter", CKindLeaf(WORD), kText, true, Request(2, 1, 3)},
        {"display", CKindLeaf(WORD), kDisplay, true, Request(2, 1, 3)},
        {"script", CKindLeaf(WORD), MakeMode(STYLE_SCRIPT, MODE_MATH), true, Request(2, 3, 3)},
        {"cramped script", CKindLeaf(WORD), MakeMode(STYLE_SCRIPT_CRAMPED, MODE_MATH), true, Request(2, 3, 3)},
        {"scriptscript", CKindLeaf(WORD), MakeMode(STYLE_SCRIPTSCRIPT, MODE_MATH), true, Request(2, 4, 3)},
        {"cramped scriptscript", CKindLeaf(WORD), MakeMode(STYLE_SCRIPTSCRIPT_CRAMPED, MODE_MATH), true,
         Request(2, 4, 3)},
        {"text", CKindLeaf(WORD), MODE_TEXT, true, Request(1, 1, 1)},
        {"text in a script", CKindLeaf(WORD), MakeMode(STYLE_SCRIPT, MODE_TEXT), true, Request(1, 3, 1)},
        {"text in a run", CKindLeaf(WORD), MODE_TEXT | MODE_IN_RUN, true, Request(3, 1, 1)},
        {"math in a run", CKindLeaf(WORD), MakeMode(STYLE_TEXT, MODE_MATH | MODE_IN_RUN), true, Request(3, 1, 3)},
        {"plot", CKindLeaf(GEOSPACE), kText, true, Request(4, 2, 2, 1)},
        {"plot in a run", CKindLeaf(GEOSPACE), MakeMode(STYLE_TEXT, MODE_MATH | MODE_IN_RUN), true,
         Request(4, 2, 2, 1)},
        {"plot not by kind", CKindLeaf(GEOSPACE), kText, false, Request(2, 1, 3)},
        {"frame in math", CKindLeaf(FRAME, 0, true), MakeMode(STYLE_SCRIPT, MODE_MATH), true, Request(1, 3, 1)},
        {"frame in a run", CKindLeaf(FRAME, 0, true), MODE_MATH | MODE_IN_RUN, true, Request(1, 1, 1)},
        {"input field", CKindLeaf(VMR_INPUT), kText, true, Request(5, 7, 6)},
        {"button list", CKindLeaf(BUTTONLIST), MODE_TEXT, true, Request(1, 7, 1)},
        {"button list in math", CKindLeaf(BUTTONLIST), kText, true, Request(5, 7, 6)},
        {"function", CKindLeaf(FUNCTION), kText, true, Request(2, 1, 4)},
        {"function 0xF700", CKindLeaf(FUNCTION, 0xF700), kText, true, Request(2, 1, 5)},
        {"function not by kind", CKindLeaf(FUNCTION, 0xF700), kText, false, Request(2, 1, 3)},
        {"operator in display", CKindLeaf(OPERATOR), kDisplay, true, Request(2, 6, 3)},
        {"operator without style", CKindLeaf(OPERATOR), MODE_MATH, true, Request(2, 6, 3)},
        {"operator in text", CKindLeaf(OPERATOR), kText, true, Request(2, 5, 3)},
        {"operator not by kind", CKindLeaf(OPERATOR), kDisplay, false, Request(2, 1, 3)},
    };
    for (const Case& c : cases) {
        CRequestRecorder state;
        EXPECT_EQ(SelectMathFont(&c.object, state, c.mode, c.byKind), 42u) << c.what;
        // Stops the test when no request arrived, since the next line reads the first one.
        ASSERT_EQ(state.m_requests.size(), 1u) << c.what;
        const FontRequest& got = state.m_requests[0];
        EXPECT_EQ(got.faceKind, c.request.faceKind) << c.what;
        EXPECT_EQ(got.sizeKind, c.request.sizeKind) << c.what;
        EXPECT_EQ(got.colourKind, c.request.colourKind) << c.what;
        EXPECT_EQ(got.lookupOption, c.request.lookupOption) << c.what;
        EXPECT_EQ(got.flag, 0) << c.what;
    }
    // Without the kind the object may be absent.
    CRequestRecorder state;
    // A null object is passed only together with byKind false, where the mode word alone decides.
    SelectMathFont(nullptr, state, MODE_TEXT, false);
    EXPECT_EQ(state.m_requests.at(0), Request(1, 1, 1));
}

class MathFontOfTag : public ::testing::Test {
protected:
    MathFontOfTag() : m_state(m_device, m_styles, &m_view) {}

    // Members are initialised in the order of declaration, so the view, device and style table
    // must come before the state that is built from them.
    int m_view = 0;
    CTestOutputDevice m_device;
    CTestStyleTable m_styles;
    CTestFormatState m_state;
};

TEST_F(MathFontOfTag, StyleOptions) {
    // With neither entry set the options are 0. Every later expectation depends on the entries set
    // before it.
    EXPECT_EQ(GetMathStyleOptions(m_state), 0);
    m_styles.m_defaults[5580] = 1;
    EXPECT_EQ(GetMathStyleOptions(m_state), 1);
    m_styles.m_values[{0, 5550}] = 0x10002;
    EXPECT_EQ(GetMathStyleOptions(m_state), 2);
    // An explicit value wins over the default of 1 set above, and switching 5580 off hides the
    // value of 5550.
    m_styles.m_values[{0, 5580}] = 0;
    EXPECT_EQ(GetMathStyleOptions(m_state), 0);

    CFakeFormatState withoutTable(nullptr);
    EXPECT_EQ(GetMathStyleOptions(withoutTable), 0);
}

TEST_F(MathFontOfTag, ParametersComeFromTheSelectedFont) {
    const CKindLeaf letter(WORD);
    // The state already answers before the first selection, with the value of the unscaled font.
    EXPECT_EQ(GetMathFontParam(m_state, FONT_PARAM_X_HEIGHT), 431);
    SelectMathFont(&letter, m_state, MakeMode(STYLE_SCRIPT, MODE_MATH), true);
    EXPECT_EQ(GetMathFontParam(m_state, FONT_PARAM_X_HEIGHT), 302);
    // This selection replaces the script font, so the two reads after it belong to the
    // scriptscript font.
    SelectMathFont(&letter, m_state, MakeMode(STYLE_SCRIPTSCRIPT, MODE_MATH), true);
    EXPECT_EQ(GetMathFontParam(m_state, FONT_PARAM_AXIS_HEIGHT), 125);
    EXPECT_EQ(GetMathFontParam(m_state, FONT_PARAM_NUMERATOR_SHIFT), 197);
    EXPECT_EQ(GetMathFontParam(m_state, 49), 0);

    CFakeFormatState withoutDevice(nullptr);
    EXPECT_EQ(GetMathFontParam(withoutDevice, FONT_PARAM_X_HEIGHT), 0);
}

TEST(MathFont, DisplayModes) {
    // The bare math bit is enough for display; the text style has to be given explicitly to leave
    // it.
    EXPECT_TRUE(IsDisplayMode(MODE_MATH));
    EXPECT_TRUE(IsDisplayMode(MakeMode(STYLE_DISPLAY_CRAMPED, MODE_MATH | MODE_IN_RUN)));
    EXPECT_FALSE(IsDisplayMode(MakeMode(STYLE_TEXT, MODE_MATH)));
}

// Equal offsets give equal symbols in all three groups: the sum is 63027 - 63021 = 6 in the first
// and 63046 - 63040 = 6 in the second, and both give 8721.
TEST(BigOperatorSymbol, OffsetWithinEachSizeGroupSelectsTheSymbol) {
    const struct {
        unsigned keywordId;
        unsigned symbol;
    } cases[] = {
        {KEYWORD_INT, 8747},
        {KEYWORD_SUM, 8721},
        {KEYWORD_BIGSQCUP, 57462}, // size 0
        {KEYWORD_TEXTINT, 8747},
        {KEYWORD_TEXTSUM, 8721},
        {KEYWORD_TEXTCOPROD, 8720}, // size 2
        {KEYWORD_DISPLAYINT, 8747},
        {KEYWORD_DISPLAYIINT, 8748},
        {KEYWORD_DISPLAYOINT, 8750},
        {KEYWORD_DISPLAYSUM, 8721},
        {KEYWORD_DISPLAYBIGSQCUP, 57462}, // size 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(BigOperatorSymbol(c.keywordId), c.symbol) << c.keywordId;
}

TEST(BigOperatorSymbol, LastIdOfAGroupAndIdsOutsideAreUnchanged) {
    // Holds the borders: the last id of each group, the ids just before and after the whole range,
    // and values far outside it come back as they are.
    for (unsigned id : {63039u, 63058u, 63077u, 63020u, 63078u, 0u, 8721u})
        EXPECT_EQ(BigOperatorSymbol(id), id);
}

TEST(OperatorKeywordId, PicksTheGroupBySize) {
    // One symbol, three sizes: offset 6 is added to 63059, 63021 or 63040.
    EXPECT_EQ(OperatorKeywordId(8721, OPERATOR_SIZE_DISPLAY), 63065u);
    EXPECT_EQ(OperatorKeywordId(8721, OPERATOR_SIZE_STYLE), 63027u);
    EXPECT_EQ(OperatorKeywordId(8721, OPERATOR_SIZE_TEXT), 63046u);
    EXPECT_EQ(OperatorKeywordId(8721, 7), 63027u); // any other size follows the style
}

TEST(OperatorKeywordId, UnknownSymbolsAreWrittenAsTheIntegral) {
    // A symbol that is not found gets offset 0, so it cannot be told apart from a real integral
    // afterwards.
    EXPECT_EQ(OperatorKeywordId(65, OPERATOR_SIZE_TEXT), 63040u);
    EXPECT_EQ(OperatorKeywordId(8747, OPERATOR_SIZE_STYLE), 63021u);
    // Only the low 16 bits of the symbol count.
    EXPECT_EQ(OperatorKeywordId(0x10000u + 8721, OPERATOR_SIZE_DISPLAY), 63065u);
}

TEST(OperatorKeywordId, RoundTripsEverySymbolOfTheTable) {
    for (unsigned id = KEYWORD_INT; id <= KEYWORD_RESERVED63077; ++id) {
        // 19 ids make a group, and the one at offset 18 is skipped because BigOperatorSymbol
        // returns it unchanged.
        const unsigned offset = (id - KEYWORD_INT) % 19;
        if (offset == 18)
            continue;
        // The size has to be worked out from the id's range, since the symbol alone no longer
        // tells which group it came from.
        const int size = id < KEYWORD_TEXTINT      ? OPERATOR_SIZE_STYLE
                         : id < KEYWORD_DISPLAYINT ? OPERATOR_SIZE_TEXT
                                                   : OPERATOR_SIZE_DISPLAY;
        EXPECT_EQ(OperatorKeywordId(BigOperatorSymbol(id), size), id);
    }
}

constexpr uint16_t kDisplay = MakeMode(STYLE_DISPLAY, MODE_MATH);
constexpr uint16_t kText = MakeMode(STYLE_TEXT, MODE_MATH);
constexpr uint16_t kScript = MakeMode(STYLE_SCRIPT, MODE_MATH);
// The cramped style is used here on purpose of coverage only for spaces; the font cases above show
// that it asks for the same size as the uncramped one.
constexpr uint16_t kScriptScript = MakeMode(STYLE_SCRIPTSCRIPT_CRAMPED, MODE_MATH);

// The thin, medium and thick spaces of the test device: 3, 4 and 5 mu of a 10pt font (167, 222, 278); 117, 155
// and 195 in the 7pt script font.
class AtomSpacing : public ::testing::Test {
protected:
    AtomSpacing() : m_state(m_device, m_styles, &m_view) {}

    // Spaces are read in the font of the style, as the objects that ask for them have selected it.
    void Select(uint16_t mode) { SelectMathFont(nullptr, m_state, mode, false); }

    // These three come first because the state's constructor takes them.
    int m_view = 0;
    CTestOutputDevice m_device;
    CTestStyleTable m_styles;
    CTestFormatState m_state;
};

// Looks up one ordered pair of classes at a time. The text values fit an em of 1000 units with 18
// mu to the em: 3 mu is 166.7, rounded to 167, 4 mu is 222 and 5 mu is 278.
TEST_F(AtomSpacing, TableEntries) {
    struct Case {
        int32_t left;
        int32_t right;
        uint16_t mode;
        int32_t space;
    };
    // The order of a pair matters: a binary before an opening atom gives 222, before a closing one
    // 0. ATOM_DELIMITED counts as outside the table here, although ComputeAtomSpacing accepts it.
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
        // The font and the mode argument do separate jobs: the mode decides whether an entry
        // vanishes in script styles, the selected font how wide the space is. Without this call a
        // row would be measured in the font of the row before it.
        Select(c.mode);
        EXPECT_EQ(GetMathSpace(c.left, c.right, m_state, c.mode), c.space) << c.left << " " << c.right << " " << c.mode;
    }
}

// Checks how the space on both sides of one atom follows from its own class and both neighbours.
// The result is not simply two table lookups, because a neighbour can change how an atom is
// treated or leave a side without space.
TEST_F(AtomSpacing, SpaceBeforeAndAfterAnAtom) {
    struct Case {
        const char* what;
        int32_t left;
        int32_t own;
        int32_t right;
        uint16_t mode;
        int32_t before;
        int32_t after;
    };
    // A binary after an opening atom, an operator or a relation acts as an ordinary atom and gets
    // 0 on both sides. In the same way a binary to the right of an operator counts as ordinary:
    // the table has 0 for that pair, but the row expects 167, the operator-to-ordinary space. A
    // second operator gets 0 before it and 117 after it in a script. The left neighbour can also
    // affect the far side: a closing atom before an operator has 0 after it when an ordinary atom
    // stands on the left, but 167 when an opening one does.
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
        // Starting at -1, which no row expects, shows that both results are written even when they
        // are 0.
        int32_t before = -1;
        int32_t after = -1;
        ComputeAtomSpacing(c.left, c.own, c.right, before, after, c.mode, m_state);
        EXPECT_EQ(before, c.before) << c.what;
        EXPECT_EQ(after, c.after) << c.what;
    }
}

} // namespace
