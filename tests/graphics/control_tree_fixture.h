#pragma once

#include "graphics/frames/frame_controls.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <memory>

// A frame's controls on the test device, driven as the frame hands them its events: a root built over a panel's
// descriptors, and each mouse event sent through it with the event state the last one left.
class ControlTreeFixture : public ::testing::Test {
protected:
    explicit ControlTreeFixture(uint32_t key) : m_key(key) {}

    static void Append(CParamRecord& head, std::unique_ptr<CParamRecord> record) { ASSERT_TRUE(head.Append(record)); }
    std::unique_ptr<CParamRecord> Event(uint32_t code, CParamPoint point) {
        CMouseEventValues values;
        values.context = &m_state;
        values.point = point;
        values.code = code;
        values.state = m_eventState;
        return std::make_unique<CMouseEventParam>(values, m_key, 0);
    }
    // The event through the controls: the status, with the chain left for a look in `m_last`.
    uint32_t Send(uint32_t code, CParamPoint point) {
        m_last = Event(code, point);
        uint32_t status = 0;
        m_root->HandleEvent(*m_last, status);
        m_last->GetEventState(m_eventState, 0, 0);
        return status;
    }
    // The root over the panel, built by the event that shows the controls, active and drawn.
    void BuildRoot(const CControlDesc& panel, CParamRecord& event) {
        CControlDesc rootDesc(m_key, 0, &m_state, CONTROL_ROOT, 0);
        m_root = std::make_unique<CControlRoot>(rootDesc, event);
        m_root->BuildChildren(&panel, event);
        m_root->Activate(m_root.get());
        m_root->Draw({0, 0}, 3);
    }
    CControlGroup* Panel() { return static_cast<CControlGroup*>(m_root->FindChild(CONTROL_PANEL, 0)); }

    const uint32_t m_key;
    CTestOutputDevice m_device;
    CTestStyleTable m_styles;
    CTestFormatState m_state{m_device, m_styles, &m_device};
    std::unique_ptr<CControlRoot> m_root;
    std::unique_ptr<CParamRecord> m_last;
    uint16_t m_eventState = 0;
};
