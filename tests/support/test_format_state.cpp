/*
 * Answers font requests from the current tag's properties and remembers the last face, size and
 * handle. Both SelectFontForKind and SelectTagFont end in Select, which sets the three together,
 * clears the dirty flag and counts the selection, so a repeated request with the same result
 * leaves the count alone.
 */
#include "support/test_format_state.h"

#include "document/objects/style_properties.h"

void CTestFormatState::SelectTagFont() {
    if (!m_dirty)
        return;
    int32_t size = m_size;
    // After Invalidate the size of the last request is still there and is used again, even if the
    // current tag has changed since; the tag is read only while the size is 0.
    if (size == 0)
        m_styles.GetTagProperty(m_currentTag, PROP_FONT_SIZE, size, 0, true);
    Select(m_faceKind, size);
}

FontHandle CTestFormatState::SelectFontForKind(const FontRequest& request) {
    m_colourKind = request.colourKind;
    const int32_t size = ReadSize(request);
    if (m_dirty || request.faceKind != m_faceKind || size != m_size)
        Select(request.faceKind, size);
    return m_font;
}

uint32_t CTestFormatState::ApplyTagFont() {
    SelectTagFont();
    return m_displayFlags;
}

int32_t CTestFormatState::GetSideIndent(bool right) const {
    int32_t indent = 0;
    m_styles.GetTagProperty(m_currentTag, right ? PROP_RIGHT_INDENT : PROP_LEFT_INDENT, indent, 0, true);
    return indent;
}

int32_t CTestFormatState::ReadSize(const FontRequest& request) const {
    int property = PROP_FONT_SIZE;
    if (request.faceKind == FontRequest::FACE_GRAPHICS)
        property = PROP_SIZE_FAMILY4;
    else if (request.sizeKind == FontRequest::SIZE_INPUT_FIELD)
        property = PROP_SIZE_INPUT_FIELD;
    int32_t size = 0;
    if (!m_styles.GetTagProperty(m_currentTag, property, size, request.lookupOption, true) || size == 0)
        m_styles.GetTagProperty(m_currentTag, PROP_FONT_SIZE, size, request.lookupOption, true);
    if (request.sizeKind >= FontRequest::SIZE_SCRIPT && request.sizeKind <= FontRequest::SIZE_OPERATOR_DISPLAY) {
        int32_t percent = 100;
        m_styles.GetTagProperty(m_currentTag, PROP_SCRIPT_PERCENT + request.sizeKind - FontRequest::SIZE_SCRIPT,
                                percent, request.lookupOption, true);
        // Integer division drops the fraction: size 12 at 70 percent is 840 / 100, giving 8.
        size = size * percent / 100;
    }
    return size;
}

void CTestFormatState::Select(int32_t faceKind, int32_t size) {
    m_faceKind = faceKind;
    m_size = size;
    m_font = CTestOutputDevice::MakeFont(faceKind, size);
    m_dirty = false;
    ++m_fontSelections;
}
