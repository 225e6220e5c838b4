#pragma once

#include "compute/engines/maple/maple_plot_driver_api.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// The drawing driver's callbacks as the kernel's drawing calls them for one plot entry, in kernel coordinates (device
// units from the plot's lower-left corner, y upwards).
class CPlotDriverCalls {
public:
    CPlotDriverCalls(const MaplePlotDriver& driver, void* entry) : m_driver(driver), m_entry(entry) {}

    // The style word of a line of `thickness` units, the dash code and colour 0xRRGGBB.
    static unsigned StyleWord(int count, int dash, uint32_t color) {
        return (static_cast<unsigned>(std::clamp(count, 0, 15)) << MAPLE_STYLE_COUNT_SHIFT) |
               (static_cast<unsigned>(std::clamp(dash, 0, 7)) << MAPLE_STYLE_DASH_SHIFT) |
               (color & MAPLE_STYLE_COLOR_MASK);
    }
    static int Nint(double v) { return static_cast<int>(std::lround(v)); }

    void Begin() const {
        if (m_driver.begin)
            m_driver.begin(m_entry, 0, 0);
    }
    int Query(int code) const { return m_driver.deviceQuery ? m_driver.deviceQuery(m_entry, 0, 0, code) : 0; }
    bool Interrupted() const { return m_driver.interruptQuery && m_driver.interruptQuery(m_entry, 0, 0) != 0; }
    void Line(double x1, double y1, double x2, double y2, unsigned style) const {
        if (m_driver.line)
            m_driver.line(m_entry, 0, 0, Nint(x1), Nint(y1), Nint(x2), Nint(y2), style);
    }
    void Marker(double x, double y, unsigned style) const {
        if (m_driver.marker)
            m_driver.marker(m_entry, 0, 0, Nint(x), Nint(y), style);
    }
    void Polygon(const std::vector<int>& xs, const std::vector<int>& ys, uint32_t color) const {
        if (m_driver.polygon)
            m_driver.polygon(m_entry, 0, 0, static_cast<int>(xs.size()), xs.data(), ys.data(), color);
    }
    void Text(double x, double y, const std::string& text, int flags) const {
        if (m_driver.text)
            m_driver.text(m_entry, 0, 0, Nint(x), Nint(y), text.c_str(), flags, 0, 0);
    }
    // The width and height of the text as drawn.
    void TextSize(const std::string& text, int& width, int& height) const {
        int left = 0, bottom = 0, right = 0, top = 0;
        if (m_driver.textExtent)
            m_driver.textExtent(m_entry, 0, 0, 0, 0, text.c_str(), MAPLE_TEXT_LEFT | MAPLE_TEXT_BASELINE, 0, 0, &left,
                                &bottom, &right, &top);
        width = right - left;
        height = bottom - top;
    }

private:
    const MaplePlotDriver& m_driver;
    void* m_entry;
};
