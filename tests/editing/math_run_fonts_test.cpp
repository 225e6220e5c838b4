// The fonts math is drawn in, as the format state selects them from the default style's tags: the letters of math
// in the math face, its colour and the letters' italic, the math alphabets in their own faces, and after an alphabet
// the math font again.
#include "display_fixture.h"

#include "document/math/math_objects.h"
#include "document/objects/object_constructors.h"

#include <string>
#include <vector>

namespace {

// The article style's math colour (red) and the math face; the run option of letters in math italic.
constexpr uint32_t kMathColour = 255;
constexpr const char* kMathFace = "Latin Modern Math";
constexpr int kLetterItalic = 2;

struct ExpectedRun {
    std::u16string text;
    std::string face;
    int style;
    int option;
};

class MathRunFontsTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        RegisterMathObjects();
    }
    void TearDown() override {
        for (int32_t kind = 0; kind <= 59; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
        DisplayFixture::TearDown();
    }
    // The runs the paragraph's one line draws.
    std::vector<CDrawCall> DrawnRuns(const std::string& body) {
        Add("Body Text", body);
        EXPECT_EQ(Append(m_paragraphs), 1);
        m_device.m_draws.clear();
        DevicePoint origin;
        Line(LineCount() - 1).Draw(*m_state, origin, false, FixRect(), nullptr);
        std::vector<CDrawCall> runs;
        for (const CDrawCall& call : m_device.m_draws)
            if (call.kind == CDrawCall::RUN)
                runs.push_back(call);
        return runs;
    }
};

TEST_F(MathRunFontsTest, LettersAfterAMathAlphabetReturnToTheMathFaceColourAndItalic) {
    const struct {
        const char* body;
        std::vector<ExpectedRun> runs;
    } cases[] = {
        {"$x$", {{u"x", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathrm}{d}x$", {{u"d", "Latin Modern Roman", 0, 0}, {u"x", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathbf}{v}x$", {{u"v", "Latin Modern Roman", 0, 0}, {u"x", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathsf}{A}y$", {{u"A", "Latin Modern Sans", 0, 0}, {u"y", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathit}{ab}y$", {{u"ab", "Latin Modern Roman", 1, 0}, {u"y", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathcal}{L}f$", {{u"L", "Latin Modern Math:script", 0, 0}, {u"f", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathbb}{R}n$", {{u"R", "Latin Modern Math:double-struck", 0, 0}, {u"n", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathfrak}{g}h$", {{u"g", "Latin Modern Math:fraktur", 0, 0}, {u"h", kMathFace, 0, kLetterItalic}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.body);
        const std::vector<CDrawCall> runs = DrawnRuns(each.body);
        ASSERT_EQ(runs.size(), each.runs.size());
        for (size_t n = 0; n < runs.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(runs[n].text == each.runs[n].text);
            EXPECT_EQ(runs[n].face, each.runs[n].face);
            EXPECT_EQ(runs[n].style, each.runs[n].style);
            EXPECT_EQ(runs[n].mode, each.runs[n].option);
            EXPECT_EQ(runs[n].colour, kMathColour);
        }
    }
}

} // namespace
