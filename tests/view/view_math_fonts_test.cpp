#include "view_engine_fixture.h"

#include "view/view_output_device.h"
#include "view/view_text.h"

#include <QColor>
#include <QImage>
#include <optional>
#include <string>
#include <vector>

namespace {

// The options a run is drawn with: math of the style table's math style options (letters take the letters' italic),
// a function's name (no letter italic) and text (the request's own italic, upright here).
constexpr int kMathRun = 2;
constexpr int kFunctionName = 0;
constexpr int kTextRun = -1;

// Runs drawn by a view of the fixture's document, the style table's defaults in force, with the program's fonts.
class MathFontsViewTest : public TextEngineViewFixture {
protected:
    // The ink of one character drawn alone, 10pt in the face (Latin Modern Math), on a cleared image.
    QImage DrawnAlone(CTesvikView& view, char16_t character, int option, const char* face = "Latin Modern Math") {
        const LayoutKey key = view.GetEditor();
        CViewDeviceContext* dc = view.Mapping().GetObjectDC(key);
        if (dc == nullptr)
            return {};
        dc->End();
        const_cast<QImage&>(view.GetBackingImage()).fill(Qt::white);
        view.GetText().SetFont(key, face, 0, 400, 10, -1, 0);
        view.GetText().DrawRun(key, &character, 1, dc->DPtoLP(DevicePoint{40, 80}), option);
        view.Mapping().GetObjectDC(key)->End();
        return view.GetBackingImage().copy();
    }
    // The ink of a special character's units (a letter and its marks) drawn alone as the engine draws them.
    QImage DrawnAsSpecialCharacter(CTesvikView& view, const std::u16string& units, int option) {
        const LayoutKey key = view.GetEditor();
        CViewDeviceContext* dc = view.Mapping().GetObjectDC(key);
        if (dc == nullptr)
            return {};
        dc->End();
        const_cast<QImage&>(view.GetBackingImage()).fill(Qt::white);
        view.GetText().SetFont(key, "Latin Modern Math", 0, 400, 10, -1, 0);
        CViewOutputDevice device(view);
        device.DrawUnits(key, 0, units.data(), static_cast<int>(units.size()), dc->DPtoLP(DevicePoint{40, 80}), option);
        view.Mapping().GetObjectDC(key)->End();
        return view.GetBackingImage().copy();
    }
    // How far the ink leans: the change of its rows' middle x per row upward (0 upright).
    static std::optional<double> LeanOf(const QImage& image) {
        std::vector<std::pair<double, double>> middles;
        for (int y = 0; y < image.height(); ++y) {
            int sum = 0;
            int count = 0;
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)).lightness() < 128) {
                    sum += x;
                    ++count;
                }
            if (count > 0)
                middles.push_back({double(y), double(sum) / count});
        }
        if (middles.size() < 4)
            return std::nullopt;
        double meanY = 0;
        double meanX = 0;
        for (const auto& [y, x] : middles) {
            meanY += y / middles.size();
            meanX += x / middles.size();
        }
        double spread = 0;
        double together = 0;
        for (const auto& [y, x] : middles) {
            spread += (y - meanY) * (y - meanY);
            together += (y - meanY) * (x - meanX);
        }
        return -together / spread;
    }
};

// TeX sets letters and lowercase Greek of math in italic; digits, uppercase Greek and function names upright. A
// character is italic when its ink differs from its upright drawing; an "l" in math leans, one in text does not. Views
// come and go: the second view, made after the first was closed, draws as the first did.
TEST_F(MathFontsViewTest, MathLettersLeanAndDigitsUppercaseGreekAndFunctionNamesStandUpright) {
    const struct {
        char16_t character;
        int option;
        bool italic;
    } cases[] = {{u'x', kMathRun, true},       {u'l', kMathRun, true},       {u'\u03B1', kMathRun, true},
                 {u'\u03B3', kMathRun, true},  {u'2', kMathRun, false},      {u'\u0393', kMathRun, false},
                 {u'l', kFunctionName, false}, {u'n', kFunctionName, false}, {u'l', kTextRun, false}};
    for (const char* round : {"the first view", "a view made after the first was closed"}) {
        SCOPED_TRACE(round);
        auto view = MakeView();
        ASSERT_GT(view->GetText().GetStyleDefault(CViewText::STYLE_LETTER_ITALIC), 0);
        for (const auto& each : cases) {
            SCOPED_TRACE(std::to_string(int(each.character)) + " option " + std::to_string(each.option));
            const QImage drawn = DrawnAlone(*view, each.character, each.option);
            const QImage upright = DrawnAlone(*view, each.character, kTextRun);
            ASSERT_TRUE(LeanOf(upright).has_value()) << "nothing drawn";
            EXPECT_EQ(drawn != upright, each.italic);
        }
        const std::optional<double> mathL = LeanOf(DrawnAlone(*view, u'l', kMathRun));
        const std::optional<double> textL = LeanOf(DrawnAlone(*view, u'l', kTextRun));
        ASSERT_TRUE(mathL && textL);
        EXPECT_GT(*mathL, 0.1);
        EXPECT_NEAR(*textL, 0.0, 0.08);
    }
}

// Every letter the objects keep draws in math: those the math face has no glyph for (the circumflex y and w, the
// c with circumflex of Latin Extended-A) in the text face's italic, as wide as measured, like those it has.
TEST_F(MathFontsViewTest, MathLettersTheMathFaceLacksDrawInTheFallbackFace) {
    auto view = MakeView();
    const LayoutKey key = view->GetEditor();
    for (const char16_t letter : {u'\u00E2', u'\u0177', u'\u0175', u'\u0109'}) {
        SCOPED_TRACE(std::to_string(int(letter)));
        const QImage drawn = DrawnAlone(*view, letter, kMathRun);
        ASSERT_TRUE(LeanOf(drawn).has_value()) << "nothing drawn";
        EXPECT_GT(*LeanOf(drawn), 0.1);
        int right = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (QColor(drawn.pixel(x, y)).lightness() < 128)
                    right = std::max(right, x);
        int32_t overhang = 0;
        view->GetText().SetFont(key, "Latin Modern Math", 0, 400, 10, -1, 0);
        const CBox box = view->GetText().MeasureRun(key, &letter, 1, kMathRun, overhang);
        const int measuredRight = 40 +
                                  view->Mapping().GetObjectDC(key)->LPtoDP(DevicePoint{box.width + overhang, 0}).x -
                                  view->Mapping().GetObjectDC(key)->LPtoDP(DevicePoint{0, 0}).x;
        EXPECT_NEAR(right, measuredRight, 3);
    }
}

// A face name asking for a math alphabet draws each letter as its letter of that alphabet: script, double-struck and
// fraktur letters each have ink of their own, unlike the plain letter and unlike each other (a glyph the face lacked
// would draw the same nothing or box in each), also where the alphabet's letter is an older letterlike symbol (the
// script B, the double-struck R, the fraktur C). The math face has no lowercase script (nor has TeX's): such a
// letter still draws, in the fallback face. A character outside the alphabets (a plus) draws as it stands.
TEST_F(MathFontsViewTest, MathAlphabetFacesDrawTheLettersOfTheirAlphabet) {
    auto view = MakeView();
    const char* const faces[] = {"Latin Modern Math:script", "Latin Modern Math:double-struck",
                                 "Latin Modern Math:fraktur"};
    for (const char16_t letter : {u'A', u'B', u'C', u'R', u'g', u'z'}) {
        SCOPED_TRACE(std::to_string(int(letter)));
        const bool lowercase = letter >= u'a';
        std::vector<QImage> drawn{DrawnAlone(*view, letter, kFunctionName)};
        for (const char* face : faces) {
            SCOPED_TRACE(face);
            const QImage alphabet = DrawnAlone(*view, letter, kFunctionName, face);
            ASSERT_TRUE(LeanOf(alphabet).has_value()) << "nothing drawn";
            if (lowercase && face == faces[0])
                continue;
            for (size_t other = 0; other < drawn.size(); ++other)
                EXPECT_NE(alphabet, drawn[other]) << other;
            drawn.push_back(alphabet);
        }
    }
    EXPECT_EQ(DrawnAlone(*view, u'+', kFunctionName, faces[0]), DrawnAlone(*view, u'+', kFunctionName));
}

// A letter under a mark (an x or l with a bar, as math reads its accents) is measured as a run, in the letters' italic
// of the math options, and drawn as it was measured: as the run draws it, leaning, and not as it stands in text.
TEST_F(MathFontsViewTest, ALetterUnderAMarkIsDrawnInTheItalicItWasMeasuredIn) {
    auto view = MakeView();
    for (const std::u16string units : {u"x\u0304", u"l\u0304", u"a\u0302"}) {
        SCOPED_TRACE(std::to_string(int(units[0])));
        const LayoutKey key = view->GetEditor();
        const QImage drawn = DrawnAsSpecialCharacter(*view, units, kMathRun);
        // The run's drawing at the same place.
        view->Mapping().GetObjectDC(key)->End();
        const_cast<QImage&>(view->GetBackingImage()).fill(Qt::white);
        view->GetText().SetFont(key, "Latin Modern Math", 0, 400, 10, -1, 0);
        view->GetText().DrawRun(key, units.data(), static_cast<int>(units.size()),
                                view->Mapping().GetObjectDC(key)->DPtoLP(DevicePoint{40, 80}), kMathRun);
        view->Mapping().GetObjectDC(key)->End();
        EXPECT_EQ(drawn, view->GetBackingImage());
        EXPECT_NE(drawn, DrawnAsSpecialCharacter(*view, units, kTextRun));
    }
}

} // namespace
