#pragma once

#include "document/math/tabular_fixture.h"
#include "support/test_format_state.h"

// Math structures read from markup and laid out on the test device (a device unit is a hundredth of a point; text
// style is set at 10pt, script style at 7pt).
class MathStructureFixture : public TabularFixture {
protected:
    MathStructureFixture() : m_state(m_device, m_styles, &m_view) {}

    static constexpr uint16_t DISPLAY = MakeMode(STYLE_DISPLAY, MODE_MATH);

    // The first object of a math body, which must be of the class.
    template <class T>
    T* ReadFirst(const std::string& body) {
        m_paragraph = Read(body, MATH);
        T* object = dynamic_cast<T*>(m_paragraph->GetChild(1));
        if (!object)
            ADD_FAILURE() << "no structure of the class read from " << body;
        return object;
    }

    int m_view = 0;
    CTestOutputDevice m_device;
    CTestFormatState m_state;
};
