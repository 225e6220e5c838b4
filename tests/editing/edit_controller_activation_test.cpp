#include "edit_controller_caret_fixture.h"

namespace {

// Event words as the view sends them.
enum : unsigned { ACTIVATION_PRESS = 0x102, ACTIVATION_RELEASE = 0x104, ACTIVATION_CTRL = 0x2000 };

// A line with an external call between two words, clicked across its width.
class EditControllerActivation : public EditControllerCaretFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return {"go \\EXTCALL{show}{Here}{}{a.txt}{}{} now"}; }
    // The points across the line, every `step` units from its start, at which a press with the keys sent the call.
    std::vector<int32_t> ActivatingPoints(unsigned keys, int32_t step) {
        std::vector<int32_t> found;
        const DevicePoint start = PointAt(1, 0);
        for (int32_t x = start.x; x < start.x + BlockWidth(); x += step) {
            const size_t before = m_app.m_received.size();
            Mouse(ACTIVATION_PRESS | keys, DevicePoint{x, start.y});
            Mouse(ACTIVATION_RELEASE | keys, DevicePoint{x, start.y});
            if (m_app.m_received.size() > before)
                found.push_back(x);
        }
        return found;
    }
};

} // namespace

TEST_F(EditControllerActivation, ACtrlClickOnAnExternalCallSendsItsRequestAndOneElsewhereDoesNot) {
    StartAt(1, 0);
    const int32_t step = std::max<int32_t>(1, BlockWidth() / 200);
    EXPECT_TRUE(ActivatingPoints(0, step).empty()) << "a plain click only places the caret";
    const std::vector<int32_t> points = ActivatingPoints(ACTIVATION_CTRL, step);
    ASSERT_FALSE(points.empty()) << "a Ctrl+click on the call runs it";
    EXPECT_GT(points.front(), PointAt(1, 0).x) << "not on the word before it";
    for (const auto& received : m_app.m_received)
        EXPECT_EQ(received.message.GetCode(), CMD_RUN_EXTERNAL_CALL);
    // The points that ran it lie together: the call's own width, not the words beside it.
    EXPECT_LE(points.back() - points.front(), BlockWidth() / 2);
}
