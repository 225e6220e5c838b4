#pragma once

#include "document/math/tabular_fixture.h"
#include "document/objects/measure_result.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <memory>
#include <string>

// Math structures read from markup with the math layer's classes installed, and laid out on the test device.
class StructureFixture : public TabularFixture {
protected:
    static constexpr uint16_t TEXT_MATH = MakeMode(STYLE_TEXT, MODE_MATH);
    static constexpr uint16_t DISPLAY_MATH = MakeMode(STYLE_DISPLAY, MODE_MATH);
    static constexpr uint16_t SCRIPT_MATH = MakeMode(STYLE_SCRIPT, MODE_MATH);

    // The first object of a math body read into m_paragraph, as the class asked for; null (a failure) otherwise.
    template <class T>
    T* ReadFirst(const std::string& body) {
        m_paragraph = Read(body, TEXT_MATH);
        T* object = dynamic_cast<T*>(m_paragraph->GetChild(1));
        if (!object)
            ADD_FAILURE() << "no object of the class read from " << body;
        return object;
    }

    // Measures the object alone in the style, between neighbours of the classes.
    CBox Measure(CDocObject& object, uint16_t style, int32_t prevClass = 4, int32_t nextClass = 5) {
        CMeasureResult result;
        result.prevClass = prevClass;
        result.nextClass = nextClass;
        object.Measure(0, m_state, style, &result, nullptr, nullptr);
        return object.GetCachedBox(KEY);
    }
    // Draws the object at the origin and answers the calls the device recorded.
    const std::vector<CDrawCall>& Draw(CDocObject& object) {
        m_device.m_draws.clear();
        DevicePoint position;
        int32_t skip = 0;
        int32_t remaining = 1 << 20;
        object.Draw(m_state, position, nullptr, skip, remaining);
        m_drawnWidth = position.x;
        return m_device.m_draws;
    }
    // A font parameter of the 10pt math font.
    int32_t Param(int n) { return m_device.GetFontParam(KEY, CTestOutputDevice::MakeFont(2, 10), n); }

    static inline const int kView = 0;
    static constexpr LayoutKey KEY = &kView;
    CTestOutputDevice m_device;
    CTestFormatState m_state{m_device, m_styles, KEY};
    int32_t m_drawnWidth = 0;
};
