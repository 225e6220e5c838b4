// Every character of a laid-out paragraph is drawn once, inside the paragraph: words and symbols in running text,
// scripts, fractions, radicals, fences, matrices and the lines of displays, as read and after typed edits.
#include "../document/objects/edit_session.h"
#include "article_paragraphs.h"
#include "paragraph_edit_fixture.h"

#include "document/math/display.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/line_metrics.h"
#include "support/fake_format_state.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <string>
#include <vector>

namespace {

inline constexpr int DRAWING_VIEW = 0;

// Bodies beyond the article's: aligned and numbered display lines, a matrix between fences, nested scripts and
// fractions, roots with an index.
const char* const kMathDrawingBodies[] = {
    "Sums \\DISPLAY{1}{1}{}{}{\\DISPLAYLINE{\\CELL{a &&=b+c}}{1}{}{}{}\\DISPLAYLINE{\\CELL{d &&=e-f}}{1}{}{}{}} end.",
    "A matrix $\\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\right) $ in text.",
    "Nested $x_{i_{j}}^{2^{k}}+\\frac{\\frac{a}{b}}{c+\\sqrt{d}}$ and $\\frac{a+b}{c}$ again.",
    "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\frac{x^{2}}{y_{k}}=\\sqrt{z}}}{1}{}{}{}}",
};

// The characters a paragraph holds: its words' and symbols' objects, wherever they stand.
void CollectCharacterObjects(CDocObject& object, int& count) {
    if (object.GetKind() == WORD || object.GetKind() == SPECCHAR) {
        ++count;
        return;
    }
    for (int i = 1; i <= object.GetChildCount(); ++i) {
        if (CDocObject* child = object.GetChild(i))
            CollectCharacterObjects(*child, count);
    }
}

// The numbers the paragraph's displays show.
int CountShownNumbers(CObjectList& root) {
    int count = 0;
    for (int i = 1; i <= root.GetChildCount(); ++i) {
        if (const auto* display = dynamic_cast<const CDisplay*>(root.GetChild(i)))
            count += display->CountAutoNumbers();
    }
    return count;
}

bool IsNumberText(const std::u16string& text) {
    if (text.size() < 3 || text.front() != u'(' || text.back() != u')')
        return false;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

class ParagraphDrawingTest : public MathParagraphEditFixture {
protected:
    static constexpr LayoutKey KEY = &DRAWING_VIEW;
    static constexpr int32_t WIDTH = 30000;

    ParagraphDrawingTest() { m_state.m_displayFlags = 3; }

    // Lays the paragraph out line by line and draws each line below the one before; every character object must
    // have been drawn by exactly one run or unit call (the displays' numbers aside), each inside its line's box.
    void ExpectEveryCharacterDrawnOnceInside(const std::string& what) {
        SCOPED_TRACE(what);
        m_device.m_draws.clear();
        int start = m_paragraph.NewLineStart(0, false);
        int32_t top = 0;
        int characters = 0;
        int numbers = 0;
        for (int n = 0;; ++n) {
            ASSERT_LT(n, 100) << "the layout must come to an end";
            const int next = m_paragraph.NewLineStart(0, false);
            CLineMetrics metrics;
            uint16_t startState = 0xFFFF;
            bool pageBreak = false;
            const bool more = m_paragraph.LayoutLine(start, m_state, WIDTH, next, metrics, startState, pageBreak);
            const CBox box = metrics.box;
            const DevicePoint origin{0, top - box.height};
            const size_t first = m_device.m_draws.size();
            m_paragraph.DrawLine(m_state, origin, start, next);
            for (size_t i = first; i < m_device.m_draws.size(); ++i) {
                const CDrawCall& call = m_device.m_draws[i];
                if (call.kind != CDrawCall::RUN && call.kind != CDrawCall::UNITS)
                    continue;
                EXPECT_FALSE(call.text.empty());
                if (IsNumberText(call.text))
                    ++numbers;
                else
                    ++characters;
                EXPECT_GE(call.position.x, 0) << n;
                EXPECT_LE(call.position.x, WIDTH) << n;
                EXPECT_LE(call.position.y, top) << n;
                EXPECT_GE(call.position.y, top - box.height - box.depth) << n;
            }
            top -= box.height + box.depth;
            if (!more)
                break;
            start = next;
        }
        int expected = 0;
        CollectCharacterObjects(Root(), expected);
        EXPECT_EQ(characters, expected);
        EXPECT_EQ(numbers, CountShownNumbers(Root()));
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
        {"$a+b$ more.", "PARA:1,MATH:2", {fraction}},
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
