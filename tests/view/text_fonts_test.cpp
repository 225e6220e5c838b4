#include "text_view_fixture.h"

#include "platform/fonts/font_cache.h"

#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace {

using FontParamTest = TextViewTest;

// The font the key's context has selected.
const QFont* SelectedFont(CTesvikView& view, LayoutKey key) {
    view.GetText().SelectFont(key);
    return view.Mapping().GetObjectDC(key)->GetFont();
}

TEST_F(FontParamTest, LatinModernMathAtTenPointsGivesTheMathParameters) {
    const struct {
        int n;
        int32_t value;
    } cases[] = {{12, 40}, {13, 6}, {19, 129}, {44, 69}, {45, 108}, {46, 63}, {47, 110}, {48, 55}};
    for (const auto& c : cases)
        EXPECT_NEAR(View().GetText().GetFontParam(Key(), c.n), c.value, 1) << c.n;
    // The ascent and descent are the font's metrics, and the widths those of their characters.
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t overhang = 0;
    EXPECT_TRUE(View().GetText().GetFontMetrics(Key(), ascent, descent, overhang));
    EXPECT_EQ(View().GetText().GetFontParam(Key(), 19), ascent);
    EXPECT_EQ(View().GetText().GetFontParam(Key(), 20), descent);
    EXPECT_EQ(View().GetText().GetFontParam(Key(), 33), View().GetText().TextExtentW(Key(), u"M", 1));
    EXPECT_EQ(View().GetText().GetFontParam(Key(), 32), View().GetText().TextExtentW(Key(), u" ", 1) * 3 / 2);
    EXPECT_EQ(View().GetText().GetFontParam(Key(), 23), (ascent + descent) >> 4);
}

TEST_F(FontParamTest, ParametersBeyondTheFractionShiftsAreZeroAndNeverCached) {
    const QFont* font = SelectedFont(View(), Key());
    EXPECT_EQ(View().GetText().GetFontParam(Key(), 49), 0);
    EXPECT_EQ(View().GetText().GetFontParam(Key(), 200), 0);
    for (int n = CFontCache::PARAM_FIRST; n <= CFontCache::PARAM_LAST; ++n) {
        int value = 0;
        EXPECT_FALSE(g_FontCache->GetCachedParam(font, n, value)) << n;
    }
}

TEST_F(FontParamTest, ASecondCallOfTheCachedParametersIsAnsweredFromTheCache) {
    const QFont* font = SelectedFont(View(), Key());
    for (int n = CFontCache::PARAM_FIRST; n <= CFontCache::PARAM_LAST; ++n) {
        const int32_t first = View().GetText().GetFontParam(Key(), n);
        int cached = 0;
        ASSERT_TRUE(g_FontCache->GetCachedParam(font, n, cached)) << n;
        EXPECT_EQ(cached, first) << n;
        // A value planted in the cache is what the second call answers: nothing was measured again.
        g_FontCache->SetCachedParam(font, n, first + 1000);
        EXPECT_EQ(View().GetText().GetFontParam(Key(), n), first + 1000) << n;
    }
    EXPECT_EQ(SelectedFont(View(), Key()), font);
}

TEST_F(FontParamTest, ParametersLeaveTheFontRequestAsTheyFoundIt) {
    const CFontSpec before = m_state->m_fontRequest;
    for (int n = 0; n <= 49; ++n)
        View().GetText().GetFontParam(Key(), n);
    EXPECT_TRUE(m_state->m_fontRequest == before);
}

TEST_F(FontParamTest, HiddenMarkersLeaveTheRealSpacesTheirWidths) {
    const int32_t m = View().GetText().TextExtentW(Key(), u"M", 1);
    const int32_t blank = View().GetText().TextExtentW(Key(), u" ", 1);
    const int32_t quarterI = View().GetText().TextExtentW(Key(), u"i", 1) / 4;
    const int32_t pilcrow = View().GetText().TextExtentW(Key(), u"\u00B6", 1);
    ASSERT_GT(m, 0);
    ASSERT_GT(pilcrow, 0);
    const struct {
        int kind;
        int32_t hidden;
        int32_t shown;
    } cases[] = {
        {3, m, m},     {4, 2 * m, 2 * m},     {5, blank / 2, blank / 2 + quarterI}, {10, pilcrow, pilcrow},
        {0, 0, blank}, {34, 0, 2 * quarterI},
    };
    for (const auto& c : cases) {
        bool shown = false;
        m_state->m_displayFlags = CViewText::DISPLAY_NO_MARKERS;
        EXPECT_EQ(View().GetText().GetSpaceWidth(Key(), c.kind, &shown), c.hidden) << c.kind;
        EXPECT_FALSE(shown);
        m_state->m_displayFlags = 0;
        EXPECT_EQ(View().GetText().GetSpaceWidth(Key(), c.kind, &shown), c.shown) << c.kind;
        EXPECT_TRUE(shown);
    }
}

TEST_F(FontParamTest, WidthsOfATextAreTheSumOfItsCharacters) {
    const std::u16string text = u"affine x = 7, Wavy";
    int32_t sum = 0;
    for (char16_t c : text)
        sum += View().GetText().CharExtent(Key(), c, false);
    EXPECT_EQ(View().GetText().TextExtentW(Key(), text.data(), static_cast<int>(text.size())), sum);
    // An 8-bit character is measured as the code page's character: 0x93 is a left double quotation mark.
    EXPECT_EQ(View().GetText().CharExtent(Key(), 0x93, true), View().GetText().CharExtent(Key(), 0x201C, false));
}

TEST_F(FontParamTest, ZoomMakesTheFontSmallerOnTheDeviceButNotInLogicalUnits) {
    const int32_t atHundred = View().GetText().TextExtentW(Key(), u"mmmm", 4);
    View().Mapping().SetMapping(Key(), 200, false, nullptr, 0, nullptr);
    const int32_t atTwoHundred = View().GetText().TextExtentW(Key(), u"mmmm", 4);
    // Twice the pixels for half the units per pixel: the logical width stays within rounding.
    EXPECT_NEAR(atTwoHundred, atHundred, 8);
}

// The input method composes in the caret's font as the screen shows it: twice as high at twice the zoom.
TEST_F(FontParamTest, TheCompositionFontIsTheCaretsFontAtTheZoom) {
    const auto composed = [&] {
        View().Keyboard().PlaceCompositionWindow(Key(), DevicePoint{1152, -2304});
        return View().inputMethodQuery(Qt::ImFont).value<QFont>().pixelSize();
    };
    const int atHundred = composed();
    ASSERT_GT(atHundred, 0);
    View().Mapping().SetMapping(Key(), 200, false, nullptr, 0, nullptr);
    EXPECT_NEAR(composed(), 2 * atHundred, 1);
}

TEST_F(FontParamTest, PoppingARequestThatDiffersMarksTheFontForRealising) {
    View().GetText().SelectFont(Key());
    ASSERT_FALSE(m_state->m_fontDirty);
    View().GetText().PushFontState(Key());
    View().GetText().SetFont(Key(), nullptr, 1, -1, 0, -1, 0);
    EXPECT_TRUE(m_state->m_fontDirty);
    View().GetText().SelectFont(Key());
    View().GetText().PopFontState(Key());
    EXPECT_TRUE(m_state->m_fontDirty);
    EXPECT_EQ(m_state->m_fontRequest.m_italic, 0);
    // An empty stack pops nothing.
    View().GetText().SelectFont(Key());
    View().GetText().PopFontState(Key());
    EXPECT_FALSE(m_state->m_fontDirty);
}

// The character maps choose one face's metric table at a time for the whole program; every key measures a glyph by
// its own font's table, whatever face another key (another window) measured in last.
TEST_F(FontParamTest, GlyphExtentsFollowTheKeysOwnFaceAfterAnotherKeyMeasuredInAnother) {
    int otherKey = 0;
    auto other = std::make_unique<CViewRenderState>();
    ASSERT_TRUE(View().AddRenderState(&otherKey, std::move(other)));
    View().Mapping().SetMapping(&otherKey, 100, false, nullptr, 0, nullptr);
    View().GetText().SetFont(&otherKey, "Latin Modern Roman", 0, 400, 10, -1, 0);
    CGlyphChoice choice;
    View().GetText().SetFontOfChar(Key(), u'x', -1, -1, true, choice);
    const CGlyphMetrics mathX = View().GetText().GlyphMetrics(Key(), u'x', choice);
    CGlyphChoice otherChoice;
    View().GetText().SetFontOfChar(&otherKey, u'x', -1, -1, false, otherChoice);
    const CGlyphMetrics romanX = View().GetText().GlyphMetrics(&otherKey, u'x', otherChoice);
    // The two faces' tables differ for "x" (its italic correction), so the test tells them apart.
    ASSERT_NE(mathX.italic, romanX.italic);
    const CGlyphMetrics again = View().GetText().GlyphMetrics(Key(), u'x', choice);
    EXPECT_EQ(again.height, mathX.height);
    EXPECT_EQ(again.depth, mathX.depth);
    EXPECT_EQ(again.italic, mathX.italic);
}

// A context lent to the key for one drawing (a picture's, a page's) gets the key's font selected into it, even when
// the key's own context had selected that font already, and gives the font back when the drawing ends: the key's
// own context selects it again.
TEST_F(FontParamTest, AContextLentForADrawingSelectsTheKeysFontAndGivesItBack) {
    const QFont* font = SelectedFont(View(), Key());
    ASSERT_NE(font, nullptr);
    ASSERT_FALSE(m_state->m_fontDirty);
    QImage image(CLIENT_WIDTH, CLIENT_HEIGHT, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CViewDeviceContext lent(&painter, image.size(), false);
        lent.SetDpi(View().Mapping().GetObjectDC(Key())->GetDpiX(), View().Mapping().GetObjectDC(Key())->GetDpiY());
        View().BeginDrawing(Key(), &lent);
        View().Mapping().SetMapping(Key(), 100, false, nullptr, 0, nullptr);
        View().GetText().DrawWideString(Key(), u"MMMM", 4, DevicePoint{20 * UNITS_PER_PIXEL, 100 * UNITS_PER_PIXEL});
        EXPECT_EQ(lent.GetFont(), font);
        View().EndDrawing(Key(), &lent);
        EXPECT_EQ(lent.GetFont(), nullptr) << "the lent context holds no font of the cache once given back";
    }
    EXPECT_GE(FindInk(image).left, 0) << "the text was drawn on the lent context";
    EXPECT_EQ(SelectedFont(View(), Key()), font);
}

} // namespace
