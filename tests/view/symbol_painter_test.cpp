/*
 * Checks the symbol painter in two ways: measured boxes are compared with numbers worked out from
 * glyphs of fixed size, and drawn shapes are judged by the dark pixels they leave in an image.
 * ImageSurface serves both, answering glyph measurements from a table, recording glyphs instead of
 * painting them and lending a QPainter for strokes. Painting has to end through Finish before the
 * pixels are read. The helpers after it turn an image into rows, columns and counts of ink.
 */
#include "view/symbol_painter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// A white image with y growing upward from its bottom row, a few units per pixel, and glyphs of fixed sizes.
class ImageSurface : public CSymbolSurface {
public:
    ImageSurface(int width, int height, int32_t units, int32_t rule)
        : m_image(width, height, QImage::Format_RGB32), m_units(units), m_rule(rule) {
        // A new QImage has undefined contents, so without the fill stray dark pixels could count
        // as ink.
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
    }
    // Ends the painting for tests that never read the image. Finish checks whether the painter is
    // active, so a second call does nothing.
    ~ImageSurface() override { Finish(); }

    int32_t GetRuleThickness() override { return m_rule; }
    // A code absent from the table yields a default box instead of failing, so a symbol whose
    // glyph is to be measured needs its entry in m_glyphs.
    CBox MeasureGlyph(char16_t code) override {
        const auto found = m_glyphs.find(code);
        return found != m_glyphs.end() ? found->second : CBox();
    }
    // Glyphs leave no ink here, so the ink in the image comes from strokes alone.
    void DrawGlyph(char16_t code, DevicePoint position) override { m_drawn.push_back({code, position}); }
    QPainter& GetPainter() override { return m_painter; }
    // Image rows count downward, hence the flip: in an image 60 high at 4 units per pixel, y = 100
    // is 25 pixels up and lands on row 60 - 1 - 25 = 34.
    QPoint ToDevice(DevicePoint point) override {
        return {FloorDiv(point.x, m_units), m_image.height() - 1 - FloorDiv(point.y, m_units)};
    }
    int32_t GetUnitsPerPixel() override { return m_units; }
    QColor GetPenColour() override { return Qt::black; }

    // The reference is to the surface's own image and is valid only as long as the surface lives.
    const QImage& Finish() {
        if (m_painter.isActive())
            m_painter.end();
        return m_image;
    }

    struct Drawn {
        char16_t code;
        DevicePoint position;
    };
    // Boxes are height, depth, width. The widths expected in the tests below derive from these
    // numbers, so changing one changes the other.
    std::map<char16_t, CBox> m_glyphs = {{0x222B, {300, 100, 100}}, {0x22EF, {40, 0, 80}},    {0xE0A2, {0, 0, 50}},
                                         {0xE0A4, {0, 0, 40}},      {0xE0A6, {0, 0, 45}},     {0x2329, {0, 0, 30}},
                                         {u'/', {0, 0, 35}},        {0x221A, {400, 100, 90}}, {0xE0AF, {0, 0, 60}}};
    // In the order of the calls and never emptied by the surface itself.
    std::vector<Drawn> m_drawn;

private:
    // Plain division rounds toward zero and would put -1 and 1 on the same pixel; this rounds
    // down, so -1 at 4 units per pixel gives -1. The divisor must be positive.
    static int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    QImage m_image;
    QPainter m_painter;
    int32_t m_units;
    int32_t m_rule;
};

// A partly covered pixel counts only when it is darker than middle grey.
bool IsInk(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The rows inked in a column.
std::vector<int> InkRows(const QImage& image, int x) {
    // Rows are collected from the top, so front() is the highest inked row and back() the lowest;
    // a column without ink gives an empty vector.
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (IsInk(image, x, y))
            rows.push_back(y);
    return rows;
}

int InkCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += IsInk(image, x, y);
    return count;
}

// Compares ink against no ink, not colours. The size of the first image sets the bounds, so the
// second must be at least as large.
int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += IsInk(a, x, y) != IsInk(b, x, y);
    return count;
}

int LeftmostInkColumn(const QImage& image) {
    for (int x = 0; x < image.width(); ++x)
        if (!InkRows(image, x).empty())
            return x;
    return -1;
}

// Draws the code in a box filling the image: at units per pixel 1, position (0, depth).
QImage DrawInImage(char16_t code, int width, int height, int32_t rule) {
    // For a height of 200 the box is 99 up and 100 down from y = 100, covering y 0 to 199, which
    // is each row of the image once.
    ImageSurface surface(width, height, 1, rule);
    g_SymbolPainter.Draw(surface, code, {0, height / 2}, {height - height / 2 - 1, height / 2, width - 1});
    return surface.Finish();
}

TEST(SymbolPainterTest, HandlesExactlyTheExtensiblesAndCompositeSymbols) {
    // Many of the cases sit at the edges of the handled ranges, such as 0xE07F beside 0xE080 and
    // 0xE097 beside 0xE096, so a bound moved by one fails.
    const std::pair<char16_t, bool> cases[] = {
        {0xE080, true}, {0xE08B, true},  {0xE096, true},  {0xE097, false}, {0xE098, false}, {0xE099, true},
        {0xE0A0, true}, {0xE0A1, true},  {0xE0A2, false}, {0x222B, false}, {0x222C, true},  {0x222D, true},
        {0xE070, true}, {0xE071, true},  {0xE072, false}, {0xE0AD, true},  {0xE0AE, false}, {0xE0AF, false},
        {0xE0B0, true}, {0xE07F, false}, {u'(', false}};
    for (const auto& [code, handled] : cases)
        EXPECT_EQ(CSymbolPainter::Handles(code), handled) << std::hex << int(code);
}

TEST(SymbolPainterTest, FontGlyphsAndNullCodes) {
    // The last two give 0 even though measuring them uses the glyphs 0x221A and 0x222B.
    const std::pair<char16_t, char16_t> glyphs[] = {{0xE080, 0xE0A2}, {0xE083, 0x2329}, {0xE08B, 0xE04B},
                                                    {0xE093, 0x232A}, {0xE096, 0xE0A3}, {0xE099, 0x0305},
                                                    {0xE0A0, 0xE07A}, {0xE0A1, 0},      {0x222C, 0}};
    for (const auto& [code, glyph] : glyphs)
        EXPECT_EQ(CSymbolPainter::FontGlyphOf(code), glyph) << std::hex << int(code);
    for (char16_t code : {0xE08B, 0xE099, 0xE09A, 0xE09B, 0xE09C})
        EXPECT_TRUE(CSymbolPainter::IsNullCode(code)) << std::hex << int(code);
    for (char16_t code : {0xE08A, 0xE09D, 0xE080})
        EXPECT_FALSE(CSymbolPainter::IsNullCode(code)) << std::hex << int(code);
}

TEST(SymbolPainterTest, MultipleIntegralsAreNineTenthsOfAnIntegralWiderPerCopy) {
    // The integral glyph: width 100, height 300, depth 100.
    const std::pair<char16_t, int32_t> cases[] = {{0x222C, 190}, {0x222D, 280}, {0xE070, 370}, {0xE071, 100 + 90 + 80}};
    for (const auto& [code, width] : cases) {
        ImageSurface surface(10, 10, 1, 6);
        // The starting values are arbitrary: Measure must replace all three. Height and depth
        // become 200 each, half of the glyph's 300 + 100.
        CBox box{5, 5, 7};
        g_SymbolPainter.Measure(surface, code, box);
        EXPECT_EQ(box, (CBox{200, 200, width})) << std::hex << int(code);
    }
}

TEST(SymbolPainterTest, MultipleIntegralsPlaceTheirGlyphsStepByStep) {
    ImageSurface surface(10, 10, 1, 6);
    g_SymbolPainter.Draw(surface, 0xE070, {1000, 500}, {200, 200, 370});
    ASSERT_EQ(surface.m_drawn.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(surface.m_drawn[i].code, 0x222B);
        // The glyph's bottom (baseline less depth 100) at the bottom of the symmetric box, 500 - 200.
        EXPECT_EQ(surface.m_drawn[i].position, (DevicePoint{1000 + 90 * i, 400})) << i;
    }
    // The surface keeps collecting across draws; without this the count and the indexes below
    // would include the first symbol's glyphs.
    surface.m_drawn.clear();
    g_SymbolPainter.Draw(surface, 0xE071, {0, 500}, {200, 200, 270});
    ASSERT_EQ(surface.m_drawn.size(), 3u);
    EXPECT_EQ(surface.m_drawn[1].code, 0x22EF);
    // The dots (height 40) centred on the position's y.
    EXPECT_EQ(surface.m_drawn[1].position, (DevicePoint{90, 480}));
    // The step after the dots is nine tenths of their width, 72 of 80. The last integral thus ends
    // at 162 + 100 = 262, within the measured 270.
    EXPECT_EQ(surface.m_drawn[2].position, (DevicePoint{90 + 72, 400}));
}

TEST(SymbolPainterTest, ExtensibleDelimitersWidenWithTheirExtentUpToTheirLimit) {
    // T = 6; extents (ascent + descent) small and tall; pieces: "(" 50, "[" 40, "{" 45, angle 30, "/" 35.
    struct Case {
        char16_t code;
        int32_t extent;
        int32_t width;
    };
    // Each width is a glyph part plus a multiple of T: 24 is 4T, 18 is 3T and 12 is 2T. The
    // parenthesis keeps its glyph's 50 at extent 100, takes 80 at 400 and stops at 100, twice the
    // glyph. The angle and the slash stop at three times theirs, 90 and 105, and the bars have no
    // glyph part.
    const Case cases[] = {
        {0xE080, 100, 50 + 24},  {0xE080, 400, 80 + 24}, {0xE096, 1000, 100 + 24}, {0xE081, 100, 40 + 24},
        {0xE092, 1000, 80 + 24}, {0xE082, 200, 45 + 24}, {0xE094, 1000, 90 + 24},  {0xE083, 100, 30 + 18},
        {0xE093, 1000, 90 + 18}, {0xE088, 100, 40 + 12}, {0xE089, 1000, 105 + 12}, {0xE086, 1000, 0 + 24},
        {0xE08B, 50, 0 + 24},
    };
    for (const Case& test : cases) {
        ImageSurface surface(10, 10, 1, 6);
        CBox box{test.extent / 2, test.extent - test.extent / 2, 0};
        g_SymbolPainter.Measure(surface, test.code, box);
        EXPECT_EQ(box.width, test.width) << std::hex << int(test.code) << std::dec << " extent " << test.extent;
        // Only the sum is checked, so how Measure divides the extent between height and depth is
        // left open.
        EXPECT_EQ(box.height + box.depth, test.extent) << std::hex << int(test.code);
    }
}

TEST(SymbolPainterTest, HorizontalExtensiblesRadicalAndMarkerMeasure) {
    struct Case {
        char16_t code;
        CBox in;
        CBox out;
    };
    // The first three keep the width they are given and replace height and depth, while the null
    // code 0xE09A leaves its box alone. The radical asked for 300 grows to its glyph's 500, split
    // evenly; asked for 700 it keeps 600 and 100.
    const Case cases[] = {
        {0xE099, {30, 10, 500}, {6, 0, 500}},
        {0xE09F, {30, 10, 500}, {80, 0, 500}},
        {0xE0A0, {30, 10, 500}, {80, 0, 500}},
        {0xE09A, {30, 10, 500}, {30, 10, 500}},
        // The radical glyph (400 + 100) covers the extent asked for: centred on the baseline.
        {0xE0A1, {200, 100, 0}, {250, 250, 90}},
        {0xE0A1, {600, 100, 0}, {600, 100, 90}},
        {0xE0B0, {30, 10, 0}, {30, 10, 60}},
    };
    for (const Case& test : cases) {
        ImageSurface surface(10, 10, 1, 6);
        CBox box = test.in;
        g_SymbolPainter.Measure(surface, test.code, box);
        EXPECT_EQ(box, test.out) << std::hex << int(test.code);
    }
}

TEST(SymbolPainterTest, RightHandDelimitersAreTheLeftOnesMirrored) {
    const std::pair<char16_t, char16_t> pairs[] = {{0xE080, 0xE096}, {0xE081, 0xE095}, {0xE082, 0xE094},
                                                   {0xE083, 0xE093}, {0xE084, 0xE092}, {0xE085, 0xE091},
                                                   {0xE088, 0xE089}};
    for (const auto& [left, right] : pairs) {
        const QImage leftImage = DrawInImage(left, 60, 200, 4);
        const QImage rightImage = DrawInImage(right, 60, 200, 4);
        // Two blank images would also mirror each other, and so would a symmetric shape; this
        // check and the next rule those out before the exact comparison.
        EXPECT_GT(InkCount(leftImage), 100) << std::hex << int(left);
        EXPECT_GT(DifferingPixels(leftImage, rightImage), 100) << std::hex << int(left);
        EXPECT_EQ(DifferingPixels(leftImage.mirrored(true, false), rightImage), 0) << std::hex << int(left);
    }
}

TEST(SymbolPainterTest, ParenthesisJoinsItsArcsAtTheMiddleWhenShort) {
    // Inset width w = 60 - 3T - T - 1 = 43 at T = 4: arcs of 4w = 172 meet a straight part only above that height.
    const QImage tall = DrawInImage(0xE080, 60, 400, 4);
    const std::vector<int> tallRows = InkRows(tall, LeftmostInkColumn(tall));
    EXPECT_GT(tallRows.back() - tallRows.front(), 100);

    // Arcs of 4w would turn at rows 31 and 88; joined at the middle, the leftmost column is one short run there.
    const QImage low = DrawInImage(0xE080, 60, 120, 4);
    const std::vector<int> lowRows = InkRows(low, LeftmostInkColumn(low));
    ASSERT_FALSE(lowRows.empty());
    // Turning points at rows 31 and 88 would be 57 apart, so a limit of 40 tells the joined arcs
    // from separate ones. The next check demands a run without gaps.
    EXPECT_LT(lowRows.back() - lowRows.front(), 40);
    EXPECT_EQ(lowRows.size(), size_t(lowRows.back() - lowRows.front() + 1));
    EXPECT_NEAR((lowRows.front() + lowRows.back()) / 2, 60, 2);
}

TEST(SymbolPainterTest, PenWidthOfZeroDrawsDottedBars) {
    // T = 0: the bar's pen width 5T/4 is 0; the null delimiter is always dotted.
    for (const auto& [code, rule] : {std::pair<char16_t, int32_t>{0xE086, 0}, {0xE08B, 4}}) {
        const QImage image = DrawInImage(code, 40, 100, rule);
        const std::vector<int> rows = InkRows(image, LeftmostInkColumn(image));
        // Also stops the test before front() and back() are used on an empty vector. Dots show as
        // fewer inked rows than the span from first to last.
        ASSERT_GT(rows.size(), 10u) << std::hex << int(code);
        EXPECT_LT(rows.size(), size_t(rows.back() - rows.front() + 1)) << std::hex << int(code);
    }
    const QImage solid = DrawInImage(0xE086, 40, 100, 4);
    const std::vector<int> rows = InkRows(solid, LeftmostInkColumn(solid));
    EXPECT_EQ(rows.size(), size_t(rows.back() - rows.front() + 1));
}

TEST(SymbolPainterTest, StrokeShapesInkInsideTheirBox) {
    // Every stroke shape leaves ink, and none beyond its box by more than half its pen: delimiters in a tall box,
    // horizontal extensibles in a wide one.
    for (char16_t code = 0xE080; code <= 0xE0B0; ++code) {
        // These two consist of glyphs alone, which the surface records without painting, so they
        // would leave no ink to count.
        if (!CSymbolPainter::Handles(code) || code == 0xE070 || code == 0xE071)
            continue;
        const bool wide = code >= 0xE099 && code <= 0xE0A0;
        const int width = wide ? 200 : 100, height = wide ? 60 : 200;
        // The border of 10 pixels on each side gives stray ink a place to land and be counted
        // instead of being clipped.
        ImageSurface surface(width + 20, height + 20, 1, 4);
        g_SymbolPainter.Draw(surface, code, {10, 10 + height / 2}, {height - height / 2 - 1, height / 2, width - 1});
        const QImage& image = surface.Finish();
        // Inside means the box and 3 pixels around it, enough for half of a pen of 5T/4 = 5
        // pixels.
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsInk(image, x, y))
                    ++(x >= 7 && x < 13 + width && y >= 7 && y < 13 + height ? inside : outside);
        EXPECT_GT(inside, 0) << std::hex << int(code);
        EXPECT_EQ(outside, 0) << std::hex << int(code);
    }
}

TEST(SymbolPainterTest, PenWidthsBecomeWholePixels) {
    // A vertical bar with T = 16 at 4 units per pixel: pen 5T/4 = 20 units, 5 pixels.
    ImageSurface surface(40, 60, 4, 16);
    g_SymbolPainter.Draw(surface, 0xE086, {0, 100}, {100, 100, 160});
    const QImage& image = surface.Finish();
    // The bar is 200 units high, 50 pixels from the bottom of the image, so row 30 crosses it.
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        columns += IsInk(image, x, 30);
    EXPECT_EQ(columns, 5);
}

} // namespace
