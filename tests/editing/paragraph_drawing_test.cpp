// Every character of a laid-out paragraph is drawn once, inside the paragraph: words and symbols in running text,
// scripts, fractions, radicals, fences, matrices and the lines of displays, as read and after typed edits.
#include "../document/objects/edit_session.h"
#include "article_paragraphs.h"
#include "paragraph_edit_fixture.h"

#include "support/fake_format_state.h"
#include "support/paragraph_drawing_check.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <string>
#include <vector>

namespace {

inline constexpr int DRAWING_VIEW = 0;

// Bodies beyond the article's: aligned and numbered display lines, a tagged line, a multline, a matrix between
// fences, nested scripts and fractions.
const char* const kMathDrawingBodies[] = {
    "Sums \\DISPLAY{1}{1}{}{}{\\DISPLAYLINE{\\CELL{a &&=b+c}}{1}{}{}{}\\DISPLAYLINE{\\CELL{d &&=e-f}}{1}{}{}{}} end.",
    "A matrix $\\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\right) $ in text.",
    "Nested $x_{i_{j}}^{2^{k}}+\\frac{\\frac{a}{b}}{c+\\sqrt{d}}$ and $\\frac{a+b}{c}$ again.",
    "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\frac{x^{2}}{y_{k}}=\\sqrt{z}}}{1}{}{}{}}",
    "\\DISPLAY{4}{1}{}{}{\\DISPLAYLINE{\\CELL{x=y}}{2}{A1}{}{}\\DISPLAYLINE{\\CELL{u=v}}{1}{}{eq:u}{}}",
    "\\DISPLAY{5}{1}{}{}{\\DISPLAYLINE{\\CELL{a+b+c}}{1}{}{}{}\\DISPLAYLINE{\\CELL{d+e}}{1}{}{}{}}",
};

class ParagraphDrawingTest : public MathParagraphEditFixture {
protected:
    static constexpr LayoutKey KEY = &DRAWING_VIEW;
    static constexpr int32_t WIDTH = 30000;

    ParagraphDrawingTest() { m_state.m_displayFlags = 3; }

    void ExpectEveryCharacterDrawnOnceInside(const std::string& what) {
        EXPECT_EQ(CheckParagraphDrawing(m_paragraph, m_state, m_device, WIDTH), "") << what;
    }

    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies(std::begin(kArticleParagraphs), std::end(kArticleParagraphs));
        bodies.insert(bodies.end(), std::begin(kMathDrawingBodies), std::end(kMathDrawingBodies));
        return bodies;
    }

    CTestOutputDevice m_device;
    CTestFormatState m_state{m_device, m_styles, KEY};
};

TEST_F(ParagraphDrawingTest, EveryCharacterOfEveryBodyIsDrawnOnceInsideItsParagraph) {
    for (const std::string& body : Bodies()) {
        Read(body);
        ASSERT_EQ(Body(), body);
        ExpectEveryCharacterDrawnOnceInside(body);
    }
}

TEST_F(ParagraphDrawingTest, CharactersTypedIntoMathAreDrawnOnceInsideTheParagraph) {
    // Typed where the caret stands, as a user's keys make them: letters, operators, digits, a new fraction.
    struct Edit {
        const char* body;
        const char* caret;
        std::vector<CCommandMessage (*)()> keys;
    };
    const auto x = [] { return CEditSession::Typed(u'x'); };
    const auto two = [] { return CEditSession::Typed(u'2'); };
    const auto plus = [] { return CEditSession::Typed(u'+'); };
    const auto fraction = [] { return CEditSession::Selector(3); };
    const Edit edits[] = {
        {"$a+b$ more.", "PARA:1,MATH:2", {x, plus, two}},
        {"$a+b$ more.", "PARA:1,MATH:2", {fraction, x, two}},
        {"$x^{2}$ more.", "PARA:1,MATH:2,SCRIPT:1,SUPER:1", {plus, x}},
        {"$\\frac{a+b}{c}$", "PARA:1,MATH:1,FRACTION:1,NUM:1", {x, two}},
        {"$\\sqrt{x}$", "PARA:1,MATH:1,RADICAL:1,RADICAND:1", {plus, two}},
        {kMathDrawingBodies[0], "PARA:3,DISPLAY:1,DISPLAYED:1", {x, plus}},
    };
    CFakeFormatState editState{nullptr};
    for (const Edit& edit : edits) {
        Read(edit.body);
        const int mark = MarkAt(edit.caret);
        ExpectEveryCharacterDrawnOnceInside(std::string(edit.body) + " as read");
        for (const auto key : edit.keys) {
            CCommandMessage message = key();
            int changed = 0;
            EXPECT_TRUE(m_paragraph.EditAtMark(mark, message, changed, &editState, nullptr)) << edit.caret;
            ExpectEveryCharacterDrawnOnceInside(std::string(edit.body) + " typed into at " + edit.caret + ": " +
                                                Body());
        }
    }
}

} // namespace
