/*
 * Keeps drawing state per editor in a list of entries found by key, and converts colours and
 * lengths for the output device. SetOrigin creates an editor's entry, so the setters for the
 * second point and the mode fail until it has run. A null key has no entry; its origin is the
 * shared m_extent, which also serves editors that are not found.
 */
#include "document/objects/render_state.h"

#include "foundation/fixed_point.h"

#include <algorithm>

namespace {

// TeX points per big point: 72.27 / 72.
constexpr int32_t kTexPoints = 7227;
// Both values are scaled by 100 to keep the ratio in integers.
constexpr int32_t kBigPoints = 7200;

} // namespace

CRenderState::Entry* CRenderState::FindEntry(LayoutKey editor) {
    return const_cast<Entry*>(static_cast<const CRenderState*>(this)->FindEntry(editor));
}

const CRenderState::Entry* CRenderState::FindEntry(LayoutKey editor) const {
    if (editor == nullptr)
        return nullptr;
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.editor == editor; });
    // The pointer leads into m_entries and must not be kept across a call that adds or removes
    // entries.
    return found != m_entries.end() ? &*found : nullptr;
}

void CRenderState::SetOrigin(LayoutKey editor, DevicePoint point, bool mark) {
    if (editor == nullptr) {
        m_extent = point;
        return;
    }
    Entry* entry = FindEntry(editor);
    if (entry == nullptr) {
        Entry added;
        added.editor = editor;
        entry = &*m_entries.insert(m_entries.begin(), added);
    }
    entry->origin = point;
    // Changes only the origin's bit, so the mark for the second point survives.
    entry->flags = mark ? entry->flags | ORIGIN_SET : entry->flags & ~ORIGIN_SET;
}

DevicePoint CRenderState::GetOrigin(LayoutKey editor, uint16_t* flags) const {
    const Entry* entry = FindEntry(editor);
    if (flags != nullptr)
        *flags = entry != nullptr ? entry->flags : 0;
    return entry != nullptr ? entry->origin : m_extent;
}

bool CRenderState::SetSecondaryPoint(LayoutKey editor, DevicePoint point, bool mark) {
    Entry* entry = FindEntry(editor);
    if (entry == nullptr)
        return false;
    entry->secondPoint = point;
    entry->flags = mark ? entry->flags | SECOND_POINT_SET : entry->flags & ~SECOND_POINT_SET;
    return true;
}

DevicePoint CRenderState::GetSecondaryPoint(LayoutKey editor, uint16_t* flags) const {
    const Entry* entry = FindEntry(editor);
    if (flags != nullptr)
        *flags = entry != nullptr ? entry->flags : 0;
    if (entry == nullptr)
        return {0, -m_extent.y};
    // Until a second point is set it is derived from the origin: (30, 200) gives (0, -200).
    return entry->secondPoint.value_or(DevicePoint{0, -entry->origin.y});
}

bool CRenderState::HasEditor(LayoutKey editor, uint16_t* flags) const {
    const Entry* entry = FindEntry(editor);
    // Unlike in GetOrigin, the caller's flags stay untouched when the editor is not found.
    if (flags != nullptr && entry != nullptr)
        *flags = entry->flags;
    return entry != nullptr;
}

void CRenderState::RemoveEditor(LayoutKey editor) {
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.editor == editor; });
    // Otherwise a later editor with the same key would be told that it already holds the font
    // state.
    if (m_fontUser == editor)
        m_fontUser = nullptr;
}

void CRenderState::ClearEntryFlags(LayoutKey editor) {
    // A null key clears the flags of all entries; the stored points stay.
    for (Entry& entry : m_entries)
        if (editor == nullptr || entry.editor == editor)
            entry.flags = 0;
}

int32_t CRenderState::GetEditorMode(LayoutKey editor) const {
    const Entry* entry = FindEntry(editor);
    return entry != nullptr ? entry->outputMode : 0;
}

bool CRenderState::SetEditorMode(LayoutKey editor, int32_t mode) {
    Entry* entry = FindEntry(editor);
    if (entry != nullptr)
        entry->outputMode = mode;
    return entry != nullptr;
}

bool CRenderState::ClaimFontState(LayoutKey editor) {
    if (editor == m_fontUser)
        return false;
    m_fontUser = editor;
    return true;
}

bool CRenderState::Replace(uintptr_t& slot, uintptr_t value) {
    const bool wasEmpty = slot == 0;
    slot = value;
    return wasEmpty;
}

int32_t CRenderState::GreyOf(int32_t colour) {
    const int32_t red = colour & 0xFF;
    const int32_t green = (colour >> 8) & 0xFF;
    const int32_t blue = (colour >> 16) & 0xFF;
    // Adding 1 rounds to the nearest value: a sum of 254 gives 85, 253 gives 84. The largest sum,
    // 765, gives 255 and still fits a byte.
    const int32_t grey = (red + green + blue + 1) / 3;
    return grey | grey << 8 | grey << 16;
}

int32_t CRenderState::Finish(int32_t colour) const {
    return m_paletteColours ? colour | PALETTE_RELATIVE : colour;
}

int32_t CRenderState::PenColour(int32_t colour) const {
    // Negative values pass through unchanged, without even the palette flag. Below, grey takes
    // precedence over black.
    if (colour < 0)
        return colour;
    if (m_colourMode & COLOUR_GREY)
        return Finish(GreyOf(colour));
    if (m_colourMode & COLOUR_BLACK)
        return Finish(0);
    return Finish(colour & 0xFFFFFF);
}

int32_t CRenderState::BrushColour(int32_t colour) const {
    if (colour < 0)
        return colour;
    // Brushes have a grey bit of their own, and the black mode does not affect them.
    return Finish(m_colourMode & COLOUR_GREY_BRUSH ? GreyOf(colour) : colour & 0xFFFFFF);
}

int32_t CRenderState::DeviceToPoints(int32_t length) const {
    const int32_t stretched = FixMulDiv(length, kTexPoints, kBigPoints);
    // The scale is rounded to a sixteenth, and 1 << 28 makes up for that while leaving the result
    // in 16.16 form. At scale 65536 the divisor is 4096, so a length of 7200 becomes 7227 points
    // times 65536.
    return FixMulDiv(stretched, 1 << 28, (m_scale + 8) >> 4);
}

int32_t CRenderState::PointsToDevice(int32_t points) const {
    const int32_t shrunk = FixMulDiv(points, kBigPoints, kTexPoints);
    // Undoes DeviceToPoints with the factors swapped: 7227 points times 65536 gives 7200 again at
    // scale 65536.
    return FixMulDiv(shrunk, (m_scale + 8) >> 4, 1 << 28);
}

int32_t CRenderState::ScaleToDevice(int32_t n) const {
    // The scale is a 16.16 factor: 98304 stands for 1.5 and turns 10 into 15.
    return FixMulDiv(n, m_scale, 65536);
}
