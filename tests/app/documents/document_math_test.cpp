#include "documents_fixture.h"

#include "editing/block_line.h"
#include "editing/para_block.h"
#include "editing/tag_format_state.h"
#include "storage/para_cursor.h"
#include "support/test_output_device.h"

#include <algorithm>
#include <vector>

namespace {

// An opened document's first paragraph laid out and drawn as a view does, on the test device (a device unit is
// 1/100 pt at 100%), into a block of BLOCK_WIDTH: the calls of each line, drawn from the line's own origin.
class DocumentMathTest : public DocumentsTest {
protected:
    static constexpr int32_t BLOCK_WIDTH = 40000;

    std::vector<std::vector<CDrawCall>> DrawFirstParagraph(CTesvikDoc& document) {
        m_device.m_scale = 100 * 65536;
        CTagFormatState state(*document.GetDocStyleTable(), m_device, &m_key);
        CParaBlock block(&m_key, 1);
        block.SetModeFlag(false);
        block.SetWidth(BLOCK_WIDTH);
        block.SetDepth(100000, 0);
        CParaCursor cursor(document.GetContent(), document.EditorKey(), document.GetDocStyleTable());
        EXPECT_TRUE(cursor.MoveBy(false, 1, true));
        int32_t height = 0;
        block.LayoutParagraph(state, cursor, CParaBlock::PLACE_AT_END, height, false, nullptr, nullptr, 0);
        std::vector<std::vector<CDrawCall>> lines;
        for (int index = 0; block.GetLines().SeekIndex(index); ++index) {
            m_device.m_draws.clear();
            DevicePoint origin;
            static_cast<CBlockLine*>(block.GetLines().Current())->Draw(state, origin, false, FixRect(), nullptr);
            lines.push_back(m_device.m_draws);
        }
        return lines;
    }

    char m_key = 0;
    CTestOutputDevice m_device;
};

// The first run call of the text, or null.
const CDrawCall* FindRun(const std::vector<CDrawCall>& calls, const std::u16string& text) {
    const auto found = std::find_if(calls.begin(), calls.end(), [&text](const CDrawCall& call) {
        return (call.kind == CDrawCall::RUN || call.kind == CDrawCall::UNITS) && call.text == text;
    });
    return found == calls.end() ? nullptr : &*found;
}

} // namespace

TEST_F(DocumentMathTest, ScriptsAndDisplaysOfTheSourceAreLaidOutAndDrawn) {
    WriteFile("docs/euler.tex", Latex("", "Euler wrote $e^{i\\pi}+1=0$ in a letter.\n\\[\n\\frac{a+b}{c}\n\\]\n"
                                          "A closing paragraph."));
    CTesvikDoc* document = Open("docs/euler.tex");
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    const std::vector<std::vector<CDrawCall>> lines = DrawFirstParagraph(*document);
    ASSERT_FALSE(lines.empty());
    // The superscript follows its nucleus, raised and smaller.
    const CDrawCall* nucleus = FindRun(lines[0], u"e");
    const CDrawCall* script = FindRun(lines[0], u"i\u03C0");
    ASSERT_NE(nucleus, nullptr);
    EXPECT_NE(script, nullptr);
    if (script) {
        EXPECT_GE(script->position.x, nucleus->position.x + CTestOutputDevice::GlyphBox(nucleus->font, u'e').width);
        EXPECT_GT(script->position.y, nucleus->position.y);
        EXPECT_LT(CTestOutputDevice::GetFontSize(script->font), CTestOutputDevice::GetFontSize(nucleus->font));
    }

    // The display stands on a line of its own between the text before it and the text after it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(FindRun(lines[0], u"letter."), nullptr);
    EXPECT_EQ(FindRun(lines[0], u"A"), nullptr);
    EXPECT_NE(FindRun(lines[2], u"A"), nullptr);

    // The fraction: its bar between the numerator above and the denominator below, centred in the block.
    const std::vector<CDrawCall>& display = lines[1];
    const auto bar = std::find_if(display.begin(), display.end(),
                                  [](const CDrawCall& call) { return call.kind == CDrawCall::RULE; });
    ASSERT_NE(bar, display.end());
    const CDrawCall* numerator = FindRun(display, u"a");
    const CDrawCall* denominator = FindRun(display, u"c");
    ASSERT_NE(numerator, nullptr);
    ASSERT_NE(denominator, nullptr);
    EXPECT_GT(numerator->position.y, bar->position.y + bar->first);
    EXPECT_LT(denominator->position.y, bar->position.y + bar->first);
    EXPECT_GT(bar->second, 0);
    EXPECT_NEAR(bar->position.x + bar->second / 2, BLOCK_WIDTH / 2, 100);
}
