#pragma once

#include "markup_fixture.h"

#include "document/objects/object_list.h"
#include "document/objects/space.h"
#include "support/test_format_state.h"
#include "support/test_line_layout.h"
#include "support/test_output_device.h"

#include <memory>
#include <string>

// Layout on the test device: paragraphs read from markup and closed by their paragraph fill, a formatting state
// whose view hides invisible characters (so that spaces vanish at line breaks), and the widths of the test font.
inline constexpr int LAYOUT_VIEW = 0;

class LayoutFixture : public MarkupFixture {
protected:
    static constexpr LayoutKey KEY = &LAYOUT_VIEW;

    LayoutFixture() { m_state.m_displayFlags = 1; }

    // The body read as a paragraph, closed by its paragraph fill.
    std::unique_ptr<CObjectList> Paragraph(const std::string& body) {
        std::unique_ptr<CObjectList> paragraph = Read(body);
        Append(*paragraph, std::make_unique<CSpace>(SPACE_PARAGRAPH_FILL, MODE_TEXT, nullptr));
        return paragraph;
    }
    static void Append(CObjectList& list, std::unique_ptr<CDocObject> object) {
        list.InsertChild(object, list.GetChildCount() + 1, nullptr);
    }
    // Moves the children of a list read or made elsewhere to the end of the list.
    static void Append(CObjectList& list, std::unique_ptr<CObjectList> source) {
        list.AppendContentOf(*source, nullptr, false);
    }
    // A space of the type with its defaults.
    static std::unique_ptr<CSpace> Space(int type) { return std::make_unique<CSpace>(type, MODE_TEXT, nullptr); }

    // The width of a word of n letters "a" and of an interword space in the 10pt test font.
    static int32_t WordWidth(int n) {
        return n * CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(1, 10), u'a').width;
    }
    int32_t SpaceWidth() { return m_device.GetFontParam(KEY, CTestOutputDevice::MakeFont(1, 10), 28); }

    CTestOutputDevice m_device;
    CTestFormatState m_state{m_device, m_styles, KEY};
};
