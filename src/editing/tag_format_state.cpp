/*
 * Works out colour, face, style, weight and size from the tags in a style table context and
 * selects the matching font on the device. SetParagraph fills the context with the paragraph's
 * tags, marks them as its base and clears the remembered kinds and size. SelectTagFont serves the
 * tags themselves and SelectFontForKind serves a particular request; the second remembers family
 * and size so that an equal request returns the present font. The dirty flag overrides that memory
 * after a tag, paragraph or outside change.
 */
#include "editing/tag_format_state.h"

#include "document/objects/font_request.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/style_properties.h"
#include "document/objects/tag_handle.h"
#include "editing/formatter_driver.h"
#include "editing/page_context.h"
#include "foundation/char_string.h"
#include "storage/style_table.h"

namespace {

constexpr int kFaceBufferSize = 512;
// The size of a tag font when no tag and no default gives one.
constexpr int32_t kFallbackSize = 12;

} // namespace

CTagFormatState::CTagFormatState(CDocStyleTable& styles, COutputDevice& device, LayoutKey editor)
    : m_editor(editor), m_styles(styles), m_context(styles.NewContext()), m_device(device) {}

CTagFormatState::~CTagFormatState() {
    // The constructor took the context from this table, so the table has to live at least as long
    // as this object.
    m_styles.FreeContext(m_context);
}

CStyleTable* CTagFormatState::GetStyleTable() const {
    return &m_styles;
}

// Tries the property itself, then the table's default for the fallback, and at last gives 0 with
// false. The value is therefore usable whatever the answer, and a caller's starting value does not
// survive a failed lookup.
bool CTagFormatState::Lookup(int id, int fallback, int32_t& value, bool fromBase, bool defaultsOnly) const {
    const bool found = defaultsOnly
                           ? m_styles.GetDefaultProperty(id, value)
                           : m_styles.GetTagProperty(static_cast<uint16_t>(m_context), id, value, fromBase, true);
    if (found)
        return true;
    if (m_styles.GetDefaultProperty(fallback, value))
        return true;
    value = 0;
    return false;
}

CCharString CTagFormatState::LookupFace(int id, bool fromBase, bool defaultsOnly) const {
    char face[kFaceBufferSize];
    // The second attempt asks for the plain face among the defaults only. If that fails too, the
    // buffer is made an empty string before it is used.
    if (!m_styles.GetTagPropertyString(m_context, id, face, sizeof face, fromBase, defaultsOnly) &&
        !m_styles.GetTagPropertyString(m_context, PROP_FACE, face, sizeof face, fromBase, true))
        face[0] = 0;
    return CCharString(face);
}

void CTagFormatState::SelectColour(int id, bool fromBase, bool defaultsOnly) {
    int32_t colour = 0;
    // The answer can be ignored: a colour that is defined nowhere comes out as 0 and is set all
    // the same.
    Lookup(id, PROP_TEXT_COLOUR, colour, fromBase, defaultsOnly);
    m_device.SetTextColor(m_editor, colour);
}

void CTagFormatState::SetFlags(uint32_t flags) {
    // The flag is only ever raised here. A later status without the change bit must not cancel a
    // selection that is still due.
    if (flags & CDocStyleTable::TAG_FONT_CHANGED)
        m_fontDirty = true;
    m_status = flags;
}

void CTagFormatState::SelectTagFont() {
    // Another editor's font on the shared render state obliges a selection even when nothing changed here.
    if (!m_device.ClaimFontState(m_editor) && !m_fontDirty)
        return;
    SelectColour(m_colourKind == 2   ? PROP_COLOUR_FAMILY2
                 : m_colourKind == 4 ? PROP_COLOUR_FAMILY4
                                     : PROP_TEXT_COLOUR,
                 false, false);
    const CCharString face = LookupFace(m_familyKind == 2   ? PROP_FACE_FAMILY2
                                        : m_familyKind == 4 ? PROP_FACE_FAMILY4
                                                            : PROP_FACE);
    int32_t style = 0;
    int32_t weight = 0;
    Lookup(m_familyKind == 4 ? PROP_STYLE_FAMILY4 : PROP_STYLE, PROP_STYLE, style);
    Lookup(m_familyKind == 4 ? PROP_WEIGHT_FAMILY4 : PROP_WEIGHT, PROP_WEIGHT, weight);
    // Before any character chose a size the tags' own size holds, so that text takes its paragraph's size.
    int32_t size = m_size;
    // A lookup can succeed with a stored 0, so zero is tested separately; both cases end at 12.
    if (size == 0 && (!Lookup(PROP_FONT_SIZE, PROP_FONT_SIZE, size) || size == 0))
        size = kFallbackSize;
    // The size chosen here is not put into m_size. That stays 0 until SelectFontForKind sets it,
    // so the next tag font looks up the paragraph's size again.
    m_font = m_device.SelectFont(m_editor, face, style, weight, size);
    m_fontDirty = false;
}

FontHandle CTagFormatState::SelectFontForKind(const FontRequest& request) {
    const bool fromBase = request.lookupOption != 0;
    const bool defaultsOnly = request.flag != 0;
    const int family = request.faceKind;
    // The colour is settled before the early return below, so it can change while the font stays.
    // Requests for defaults skip the comparison, since the remembered kind does not say where its
    // values came from.
    if (request.colourKind != m_colourKind || m_fontDirty || defaultsOnly) {
        static constexpr int kColours[] = {PROP_COLOUR_FAMILY2, PROP_COLOUR_KIND3, PROP_COLOUR_FAMILY4,
                                           PROP_COLOUR_KIND5, PROP_COLOUR_KIND6};
        // Keeps the index within the five entries: kind 4 takes index 2, PROP_COLOUR_FAMILY4,
        // while 1 or 7 takes the text colour.
        const bool listed = request.colourKind >= 2 && request.colourKind <= 6;
        SelectColour(listed ? kColours[request.colourKind - 2] : PROP_TEXT_COLOUR, fromBase, defaultsOnly);
        m_colourKind = static_cast<int16_t>(request.colourKind);
    }

    int32_t size = 0;
    const int sizeId = family == FontRequest::FACE_GRAPHICS                ? PROP_SIZE_FAMILY4
                       : request.sizeKind == FontRequest::SIZE_INPUT_FIELD ? PROP_SIZE_INPUT_FIELD
                                                                           : PROP_FONT_SIZE;
    // A size of 0 counts as missing and gives way to the plain font size.
    if (!Lookup(sizeId, PROP_FONT_SIZE, size, fromBase, defaultsOnly) || size == 0)
        Lookup(PROP_FONT_SIZE, PROP_FONT_SIZE, size, fromBase, defaultsOnly);
    if (request.sizeKind >= FontRequest::SIZE_SCRIPT && request.sizeKind <= FontRequest::SIZE_OPERATOR_DISPLAY &&
        !defaultsOnly) {
        int32_t percent = 0;
        // The size kinds and the percentage properties run in parallel: the kind one after
        // SIZE_SCRIPT reads the property one after PROP_SCRIPT_PERCENT. Both lists must keep the
        // same order.
        const int percentId = PROP_SCRIPT_PERCENT + request.sizeKind - FontRequest::SIZE_SCRIPT;
        // With size 12 and 70 percent, 840 / 100 gives 8, the fraction being dropped. Without a
        // percentage the size stays whole.
        if (Lookup(percentId, percentId, percent, fromBase))
            size = size * percent / 100;
    }

    if (family == m_familyKind && size == m_size && !m_fontDirty && !defaultsOnly)
        return m_font;

    CCharString face;
    // When only the size differs, the block below is skipped and the device receives -1 for both
    // and an empty face. Otherwise the lookups overwrite them, with 0 if nothing is found.
    int32_t style = -1;
    int32_t weight = -1;
    if (family != m_familyKind || m_fontDirty || defaultsOnly) {
        const int styleId = family == FontRequest::FACE_GRAPHICS      ? PROP_STYLE_FAMILY4
                            : family == FontRequest::FACE_INPUT_FIELD ? PROP_STYLE_FAMILY5
                                                                      : PROP_STYLE;
        const int weightId = family == FontRequest::FACE_GRAPHICS      ? PROP_WEIGHT_FAMILY4
                             : family == FontRequest::FACE_INPUT_FIELD ? PROP_WEIGHT_FAMILY5
                                                                       : PROP_WEIGHT;
        const int faceId = family == FontRequest::FACE_GRAPHICS      ? PROP_FACE_FAMILY4
                           : family == FontRequest::FACE_INPUT_FIELD ? PROP_FACE_FAMILY5
                           : family == FontRequest::FACE_MATH        ? PROP_FACE_FAMILY2
                                                                     : PROP_FACE;
        Lookup(styleId, PROP_STYLE, style, fromBase, defaultsOnly);
        // A weight of 0 is treated as missing and replaced by the table's default weight, whereas
        // a style of 0 is accepted.
        if (!Lookup(weightId, PROP_WEIGHT, weight, fromBase, defaultsOnly) || weight == 0)
            Lookup(PROP_WEIGHT, PROP_WEIGHT, weight, fromBase, true);
        face = LookupFace(faceId, fromBase, defaultsOnly);
    }
    m_font = m_device.SelectFont(m_editor, face, style, weight, size);
    // Remembered for the comparison above; SelectTagFont also takes its family and size from here.
    m_size = static_cast<int16_t>(size);
    m_familyKind = static_cast<int16_t>(family);
    m_fontDirty = false;
    return m_font;
}

uint32_t CTagFormatState::ApplyTagFont() {
    SelectTagFont();
    uint32_t flags = 0;
    m_device.AccessDisplayFlags(m_editor, true, flags);
    return flags;
}

int32_t CTagFormatState::GetSideIndent(bool right) const {
    const int id = right ? PROP_RIGHT_INDENT : PROP_LEFT_INDENT;
    int32_t indent = 0;
    m_styles.GetTagProperty(static_cast<uint16_t>(m_context), id, indent, 0, true);
    int32_t device = m_device.ScaleToDevice(m_editor, indent);
    int32_t tableDefault = 0;
    // With a page, only the difference from the table's default counts: 300 device units against a
    // default of 100 give 200, and a smaller indent than the default gives a negative result.
    // Without a page the full 300 is returned.
    if (m_page && m_styles.GetDefaultProperty(id, tableDefault))
        device -= m_device.ScaleToDevice(m_editor, tableDefault);
    return device;
}

bool CTagFormatState::PageContextTest() const {
    return m_page && m_page->GetDriver() && m_page->GetDriver()->HasHeaders();
}

bool CTagFormatState::GetPageText(int code, CCharString& text) const {
    // Without a page the text is left as it was.
    return m_page && m_page->FormatPageField(code, text);
}

void CTagFormatState::EnterParagraph() {
    m_styles.ResetContext(m_context, true);
    for (int tag : m_paragraphTags)
        m_styles.PushTag(m_context, tag);
    // Marked after the pushes, so that the base includes the paragraph's own tags and not just the
    // reset context.
    m_styles.MarkContextBase(m_context);
}

void CTagFormatState::SetParagraph(const CParagraph* paragraph, std::vector<int> tags) {
    // A paragraph whose tag or environments changed since it was last entered is entered afresh.
    if (paragraph == m_paragraph && (paragraph == nullptr || tags == m_paragraphTags))
        return;
    m_paragraph = paragraph;
    // Stored before EnterParagraph runs, because that pushes the tags from the member. Without a
    // paragraph the list is emptied, whatever was passed.
    m_paragraphTags = paragraph != nullptr ? std::move(tags) : std::vector<int>();
    EnterParagraph();
    // Kinds and size from the previous paragraph must not match the next request; the zero size
    // also lets the tag font take this paragraph's own.
    m_colourKind = 0;
    m_familyKind = 0;
    m_size = 0;
    m_fontDirty = true;
}

// Environment tags go first and the paragraph's own tag last, which is the order they are pushed
// in. A null paragraph gives an empty list.
void CTagFormatState::SetParagraph(const CParagraph* paragraph) {
    std::vector<int> tags;
    if (paragraph) {
        for (int i = 0; i < paragraph->GetEnvironmentTagCount(); ++i)
            tags.push_back(static_cast<int>(paragraph->GetEnvironmentTag(i)->GetId()));
        if (const CTagHandle* tag = paragraph->GetTag())
            tags.push_back(static_cast<int>(tag->GetId()));
    }
    SetParagraph(paragraph, std::move(tags));
}

void CTagFormatState::Invalidate(bool resetStack) {
    m_fontDirty = true;
    // Puts the context back to the paragraph's tags alone. The remembered family and size stay, so
    // the next tag font is chosen for the same ones.
    if (resetStack)
        EnterParagraph();
}

void CTagFormatState::DrawDottedLine(DevicePoint point, int32_t length) {
    if (m_fontDirty)
        SelectTagFont();
    // The line runs one caret unit above or below the point in y, depending on the unit's sign:
    // from (100, 50) with length 300 and unit 10 it goes from (100, 60) to (400, 60).
    const int32_t unit = m_device.GetCaretUnit(m_editor);
    const DevicePoint ends[] = {{point.x, point.y + unit}, {point.x + length, point.y + unit}};
    COutputDevice::PenRecord pen;
    pen.style = COutputDevice::PEN_DOTTED;
    // The device's default text colour is used, not the colour of the current tags.
    pen.colour = m_device.GetDefaultTextColor();
    m_device.DrawPolyline(m_editor, 1, ends, pen, COutputDevice::RASTER_COPY_PEN, false);
}
