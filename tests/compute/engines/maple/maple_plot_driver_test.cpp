#include "compute/engines/maple/maple_plot_driver.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "support/recording_plot_canvas.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

unsigned Style(int count, int dash, uint32_t color = 0) {
    return (unsigned(count) << MAPLE_STYLE_COUNT_SHIFT) | (unsigned(dash) << MAPLE_STYLE_DASH_SHIFT) | color;
}

// The driver over a recording canvas of 8-unit letters, ascent 10 and 360 units per inch (one unit per 1/360 inch):
// the marker size is 2 and a dash step 1 unit. The plot is 100 × 100 at the canvas origin, so that a kernel point
// (x, y) lands on (x, 100 − y).
class MaplePlotDriverTest : public ::testing::Test {
protected:
    void SetUp() override { Begin(); }
    void Begin() {
        m_entry.output = m_entry.secondOutput = m_entry.attribute = &m_canvas;
        m_entry.width = m_entry.height = 100;
        m_driver.begin(&m_entry, 0, 0);
        m_canvas.calls.clear();
    }
    // The calls that drew something, without the pen and brush changes.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> drawn;
        for (const std::string& call : m_canvas.calls)
            if (call.rfind("pen", 0) != 0 && call.rfind("brush", 0) != 0 && call != "null pen")
                drawn.push_back(call);
        return drawn;
    }
    void Line(int x1, int y1, int x2, int y2, unsigned style) { m_driver.line(&m_entry, 0, 0, x1, y1, x2, y2, style); }

    const MaplePlotDriver& m_driver = MaplePlotDriverTable();
    CRecordingPlotCanvas m_canvas;
    MaplePlotEntry m_entry;
};

TEST_F(MaplePlotDriverTest, BeginLearnsTheMetricsOfTheAttributeCanvas) {
    EXPECT_EQ(m_entry.ascent, 10);
    EXPECT_FLOAT_EQ(m_entry.unit, 1.0f);
    EXPECT_EQ(m_entry.markerSize, 2);
    EXPECT_EQ(m_entry.markerDiagonal, 1);
}

// Each marker kind around the centre (50, 50), in the style word's colour with a pen of count 1.
TEST_F(MaplePlotDriverTest, MarkersDrawTheirKindsShape) {
    const struct {
        int kind;
        std::vector<std::string> drawn;
    } cases[] = {
        {2, {"polyline 50,48 52,50 50,52 48,50 50,48"}},
        {3, {"polyline 48,48 52,48 52,52 48,52 48,48"}},
        {4, {"polyline 48,50 49,49 50,48 51,49 52,50 51,51 50,52 49,51 48,50"}},
        // Half-size nint(unit / 2) = 1.
        {5, {"polyline 49,49 51,49 51,51 49,51 49,49"}},
        {0, {"polyline 48,50 52,50 48,50", "polyline 50,48 50,52 50,48"}},
    };
    for (const auto& c : cases) {
        m_canvas.calls.clear();
        m_driver.marker(&m_entry, 0, 0, 50, 50, Style(c.kind, 0, 0x00ff00));
        EXPECT_EQ(Drawn(), c.drawn) << "kind " << c.kind;
    }
    EXPECT_EQ(m_entry.penWidth, 1);
    EXPECT_EQ(m_entry.penColor, 0x00ff00u);
}

// Codes 0 and 1 (pattern 0), 6 and 7 (patterns 5 and 6) are solid: one line end to end.
TEST_F(MaplePlotDriverTest, SolidDashCodesDrawOneLine) {
    for (const int code : {0, 1, 6, 7}) {
        m_canvas.calls.clear();
        Line(0, 50, 40, 50, Style(1, code));
        EXPECT_EQ(Drawn(), std::vector<std::string>{"line 0,50 40,50"}) << "code " << code;
    }
}

// Dash code 2 is a dash of 12 steps in a period of 16. A segment that starts where the last ended goes on with the
// pattern: 10 steps drawn, then the next 20 steps start 10 steps into the period (2 more on, 4 off, 12 on).
TEST_F(MaplePlotDriverTest, AJoinedSegmentKeepsTheDashPhase) {
    Line(0, 50, 10, 50, Style(1, 2));
    EXPECT_EQ(m_canvas.Segments(), std::vector<std::string>{"0,50 10,50"});
    m_canvas.calls.clear();
    Line(10, 50, 30, 50, Style(1, 2));
    EXPECT_EQ(m_canvas.Segments(), (std::vector<std::string>{"10,50 12,50", "16,50 28,50"}));
    EXPECT_EQ(m_entry.startPhase, 10);
    EXPECT_EQ(m_entry.endPhase, 14);
}

// The same second segment alone starts a new pattern.
TEST_F(MaplePlotDriverTest, ASegmentElsewhereStartsTheDashPatternAfresh) {
    Line(0, 10, 10, 10, Style(1, 2));
    m_canvas.calls.clear();
    Line(10, 50, 30, 50, Style(1, 2));
    EXPECT_EQ(m_canvas.Segments(), (std::vector<std::string>{"10,50 22,50", "26,50 30,50"}));
}

// Drawn backwards from the last segment's start, a segment starts with that segment's start phase.
TEST_F(MaplePlotDriverTest, ASegmentFromTheLastStartTakesItsStartPhase) {
    Line(0, 50, 10, 50, Style(1, 2));
    Line(10, 50, 30, 50, Style(1, 2));
    m_canvas.calls.clear();
    Line(10, 50, 10, 70, Style(1, 2));
    // Case 2: the start phase 10 of the last segment; 2 steps on, 4 off, then 12 on of the next period.
    EXPECT_EQ(m_canvas.Segments(), (std::vector<std::string>{"10,50 10,48", "10,44 10,32"}));
}

// Without a step (a marker size below 2 gives a tolerance of 0; a line of length 0 has no steps) a dashed line is
// drawn plainly, as one line, instead of dividing by zero.
TEST_F(MaplePlotDriverTest, ADashedLineWithoutAStepIsDrawnPlainly) {
    Line(20, 50, 20, 50, Style(1, 3));
    EXPECT_EQ(Drawn(), std::vector<std::string>{"line 20,50 20,50"});
    m_canvas.letterWidth = 4;
    Begin();
    ASSERT_EQ(m_entry.markerSize, 1);
    Line(0, 50, 40, 50, Style(1, 3));
    EXPECT_EQ(Drawn(), std::vector<std::string>{"line 0,50 40,50"});
}

// Kernel names are not shown; a text with "QVF" is drawn up to it, where the whole text would stand (centred on
// the point: its 40 units of width and half its ascent).
TEST_F(MaplePlotDriverTest, TextIsFilteredAndPlacedAsTheWholeText) {
    const struct {
        const char* text;
        std::vector<std::string> drawn;
    } cases[] = {
        {"v1", {}},
        {"QQx", {}},
        {"x QSUB 1 ESUB", {}},
        {"aQVFb", {"text 30,55 a"}},
        {"aQLFb", {"text 30,55 a"}},
        {"xy", {"text 42,55 xy"}},
    };
    for (const auto& c : cases) {
        m_canvas.calls.clear();
        m_driver.text(&m_entry, 0, 0, 50, 50, c.text, 0, 0, 0);
        EXPECT_EQ(Drawn(), c.drawn) << c.text;
    }
}

// The alignment flags place the text rectangle; the extent answers it.
TEST_F(MaplePlotDriverTest, TextExtentFollowsTheAlignmentFlags) {
    const struct {
        int flags;
        int left, bottom, right, top;
    } cases[] = {
        {0, 42, 55, 58, 45},
        {MAPLE_TEXT_RIGHT | MAPLE_TEXT_TOP, 34, 60, 50, 50},
        {MAPLE_TEXT_LEFT | MAPLE_TEXT_BASELINE, 50, 50, 66, 40},
    };
    for (const auto& c : cases) {
        int left = 0, bottom = 0, right = 0, top = 0;
        m_driver.textExtent(&m_entry, 0, 0, 50, 50, "xy", c.flags, 0, 0, &left, &bottom, &right, &top);
        EXPECT_EQ(std::vector<int>({left, bottom, right, top}), std::vector<int>({c.left, c.bottom, c.right, c.top}))
            << "flags " << c.flags;
    }
}

TEST_F(MaplePlotDriverTest, DeviceQueriesAnswerWhiteAndTheSize) {
    m_entry.width = 120;
    m_entry.height = 80;
    EXPECT_EQ(m_driver.deviceQuery(&m_entry, 0, 0, MAPLE_QUERY_BACKGROUND), 16777215);
    EXPECT_EQ(m_driver.deviceQuery(&m_entry, 0, 0, MAPLE_QUERY_WIDTH), 120);
    EXPECT_EQ(m_driver.deviceQuery(&m_entry, 0, 0, MAPLE_QUERY_HEIGHT), 80);
    EXPECT_EQ(m_driver.deviceQuery(&m_entry, 0, 0, 7), 0);
    EXPECT_EQ(m_driver.ready(&m_entry, 0, 0), 1);
}

// A polygon is filled without an outline; the pen of the lines comes back after it.
TEST_F(MaplePlotDriverTest, APolygonIsFilledWithoutOutline) {
    m_driver.line(&m_entry, 0, 0, 0, 0, 10, 0, Style(2, 0, 0x0000ff));
    const int xs[] = {0, 10, 10};
    const int ys[] = {0, 0, 10};
    m_driver.polygon(&m_entry, 0, 0, 3, xs, ys, 0xff0000);
    EXPECT_EQ(m_canvas.calls, (std::vector<std::string>{"pen 2 0000ff", "line 0,100 10,100", "brush ff0000", "null pen",
                                                        "polygon 0,100 10,100 10,90", "pen 2 0000ff"}));
}

} // namespace
