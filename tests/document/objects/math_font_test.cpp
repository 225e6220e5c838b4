/*
 * Checks how an object and a mode word turn into a font request, and how style options and font
 * parameters are read back through a format state. The request tests hand leaf objects to
 * SelectMathFont with a state that stores the request and answers with a fixed handle, so no
 * device or font takes part. The fixture tests use a state over a test device and style table
 * instead; there a selection lasts, and later parameter reads answer for the font selected last.
 */
#include "document/objects/doc_object.h"
#include "document/objects/math_font.h"
#include "support/fake_format_state.h"
#include "support/test_format_state.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A leaf of any kind and subtype, a frame or not.
class CKindLeaf : public CDocObject {
public:
    // The base always gets MODE_MATH, so the cases differ only by kind, subtype, frame flag and
    // the mode word passed to SelectMathFont, not by the leaf's own mode.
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
    FontHandle SelectFontForKind(const FontRequest& request) override {
        m_requests.push_back(request);
        // A fixed handle lets the tests see that SelectMathFont returns what the state answered.
        return 42;
    }
    std::vector<FontRequest> m_requests;
};

// The flag is not set here, so the case loop compares it with 0 separately.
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
    struct Case {
        const char* what;
        CKindLeaf object;
        uint16_t mode;
        bool byKind;
        FontRequest request;
    };
    // In these rows the style sets the size: display and text give 1, script 3, scriptscript 4,
    // cramped or not. The math bit sets face 2 and colour 3, plain text 1 and 1, and a run changes
    // only the face to 3. A frame is treated as text outside a run, so math script gives (1, 3,
    // 1); a plot keeps (4, 2, 2, 1) even in a run. With byKind false the kind drops out and a plot
    // asks for the same font as a letter.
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
        // A new recorder for each case makes the size check below prove that one call sends
        // exactly one request.
        CRequestRecorder state;
        EXPECT_EQ(SelectMathFont(&c.object, state, c.mode, c.byKind), 42u) << c.what;
        // Must be an ASSERT, because the first element is read right after it.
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
    SelectMathFont(nullptr, state, MODE_TEXT, false);
    // A missing object gives the same request as the "text" row above.
    EXPECT_EQ(state.m_requests.at(0), Request(1, 1, 1));
}

class MathFontOfTag : public ::testing::Test {
protected:
    MathFontOfTag() : m_state(m_device, m_styles, &m_view) {}

    // The state is built from the three members before it, so they have to stay declared ahead of
    // it.
    int m_view = 0;
    CTestOutputDevice m_device;
    CTestStyleTable m_styles;
    CTestFormatState m_state;
};

// The steps build on each other, so their order matters. Entry 5580 switches the options on, first
// through a default; entry 5550 then supplies the value, and 0x10002 comes out as 2 because the
// bit above the low 16 is dropped. An explicit 0 for 5580 beats its default of 1 and turns the
// result to 0 although 5550 is still set.
TEST_F(MathFontOfTag, StyleOptions) {
    EXPECT_EQ(GetMathStyleOptions(m_state), 0);
    m_styles.m_defaults[5580] = 1;
    EXPECT_EQ(GetMathStyleOptions(m_state), 1);
    m_styles.m_values[{0, 5550}] = 0x10002;
    EXPECT_EQ(GetMathStyleOptions(m_state), 2);
    m_styles.m_values[{0, 5580}] = 0;
    EXPECT_EQ(GetMathStyleOptions(m_state), 0);

    CFakeFormatState withoutTable(nullptr);
    EXPECT_EQ(GetMathStyleOptions(withoutTable), 0);
}

TEST_F(MathFontOfTag, ParametersComeFromTheSelectedFont) {
    const CKindLeaf letter(WORD);
    // Read before any selection, the x-height is 431; after the script selection it is 302, which
    // is 431 times 0.7, rounded.
    EXPECT_EQ(GetMathFontParam(m_state, FONT_PARAM_X_HEIGHT), 431);
    SelectMathFont(&letter, m_state, MakeMode(STYLE_SCRIPT, MODE_MATH), true);
    EXPECT_EQ(GetMathFontParam(m_state, FONT_PARAM_X_HEIGHT), 302);
    SelectMathFont(&letter, m_state, MakeMode(STYLE_SCRIPTSCRIPT, MODE_MATH), true);
    EXPECT_EQ(GetMathFontParam(m_state, FONT_PARAM_AXIS_HEIGHT), 125);
    EXPECT_EQ(GetMathFontParam(m_state, FONT_PARAM_NUMERATOR_SHIFT), 197);
    // A parameter number without a value gives 0 even while a font is selected.
    EXPECT_EQ(GetMathFontParam(m_state, 49), 0);

    CFakeFormatState withoutDevice(nullptr);
    EXPECT_EQ(GetMathFontParam(withoutDevice, FONT_PARAM_X_HEIGHT), 0);
}

TEST(MathFont, DisplayModes) {
    // A mode word with no style given counts as display, and neither the cramped style nor the run
    // bit changes that.
    EXPECT_TRUE(IsDisplayMode(MODE_MATH));
    EXPECT_TRUE(IsDisplayMode(MakeMode(STYLE_DISPLAY_CRAMPED, MODE_MATH | MODE_IN_RUN)));
    EXPECT_FALSE(IsDisplayMode(MakeMode(STYLE_TEXT, MODE_MATH)));
}

} // namespace
