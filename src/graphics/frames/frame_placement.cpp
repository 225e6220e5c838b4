/*
 * Keeps the editing copy of a frame consistent while property pages change it. Most setters store
 * the value and answer whether something changed, so that a caller can tell real edits from
 * repeated ones. Shown size and crop window are tied together by ResizeCrop, outer and inner size
 * by MoveInner; the two helpers differ in that the first keeps a scale and the second a margin.
 */
#include "graphics/frames/frame_placement.h"

#include "foundation/fixed_point.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

#include <cstdlib>

CFramePlacement::CFramePlacement(void* target, uint16_t recordKind, CTexParagraph* owner)
    : m_recordKind(recordKind), m_owner(owner), m_target(target) {}

CFramePlacement::~CFramePlacement() = default;

std::string CFramePlacement::GetDefaultLetters(CSettingsStore* settings) {
    CCharString value;
    CCharString item;
    // A null store is accepted: the list item is then taken from the untouched value.
    if (settings)
        settings->GetString(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS, value, SETTINGS_LEVEL_USER_MACHINE);
    CSettingsStore::GetListItem(value, 1, item);
    return item.GetString();
}

bool CFramePlacement::SetPlacementLetters(const std::string& letters) {
    if (letters == m_letters)
        return false;
    m_letters = letters;
    return true;
}

void CFramePlacement::SetMaxSize(int32_t width, int32_t height) {
    m_maxWidth = width;
    m_maxHeight = height;
}

void CFramePlacement::SetMinSize(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_minWidth = std::abs(right - left);
    m_minHeight = std::abs(top - bottom);
}

bool CFramePlacement::SetCropRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Must be worked out before the assignments below overwrite the old edges.
    const bool changed = left != m_cropLeft || top != m_cropTop || right != m_cropRight || bottom != m_cropBottom;
    m_cropLeft = left;
    m_cropTop = top;
    m_cropRight = right;
    m_cropBottom = bottom;
    return changed;
}

namespace {

// The edge `far` moves so that the shown extent becomes `extent` at the picture's scale.
bool ResizeCrop(int32_t near, int32_t& far, int32_t& shown, int32_t extent) {
    const int32_t crop = far - near;
    // With no crop extent or no shown size there is no scale to keep, so only the shown size is
    // stored and the crop window stays.
    if (crop == 0 || shown == 0) {
        shown = extent;
        return false;
    }
    // The size of the whole picture at the present scale. With a crop from 0 to 0x8000 shown at
    // 100 points, it is 200 points; a new extent of 150 points then gives a crop of 0xC000.
    const int32_t full = FixMulDiv(shown, 0x10000, crop);
    const int32_t newCrop = full ? FixMulDiv(extent, 0x10000, full) : crop;
    // Only the far edge moves; the near edge stays as the anchor.
    far += newCrop - crop;
    shown = extent;
    return newCrop != crop;
}

} // namespace

bool CFramePlacement::SetShownWidth(int32_t width) {
    return ResizeCrop(m_cropLeft, m_cropRight, m_shownWidth, width);
}

bool CFramePlacement::SetShownHeight(int32_t height) {
    return ResizeCrop(m_cropBottom, m_cropTop, m_shownHeight, height);
}

namespace {

bool MoveInner(int32_t& outer, int32_t& inner, int32_t extent) {
    const int32_t difference = extent - outer;
    outer = extent;
    if (difference == 0 || inner == 0)
        return false;
    // The margin survives: outer 100 and inner 80 with a new extent of 120 give an inner of 100.
    inner += difference;
    return true;
}

} // namespace

// Only the shown width follows here; the crop window is not adjusted.
bool CFramePlacement::SetWidthScaled(int32_t width) {
    return MoveInner(m_width, m_shownWidth, width);
}

bool CFramePlacement::SetHeightScaled(int32_t height) {
    return MoveInner(m_height, m_shownHeight, height);
}

bool CFramePlacement::SetKey(const CCharString& key) {
    if (key == m_key)
        return false;
    m_key = key;
    return true;
}

bool CFramePlacement::SetName(const CCharString& name) {
    if (name == m_name)
        return false;
    m_name = name;
    return true;
}

void CFramePlacement::SetFilePath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts only after the last slash: "a/b.png" splits into "a/b" and ".png", while
    // "dir.v1/plot" has no extension.
    const size_t split = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
    m_fileStem = path.substr(0, split);
    m_fileExtension = path.substr(split);
}
