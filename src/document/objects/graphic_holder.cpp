/*
 * Keeps a private copy of a picture in step with three extents, taken either from the picture's
 * natural size in twips or from the box a layout source holds for an owner. Both measuring calls
 * replace the picture first, then the extents, and report a change in either. The unit scale is a
 * flag beside the numbers: applying or undoing it rewrites all three extents and flips the flag,
 * so repeating the same call does nothing.
 */
#include "document/objects/graphic_holder.h"

#include "document/objects/box_cache_owner.h"
#include "document/objects/cached_box.h"
#include "document/objects/image_key.h"

namespace {

constexpr int64_t kTwipsPerPoint = 20;

int32_t TwipsToPoints(int32_t twips) {
    // Widened to 64 bits because the factor 0x10000 would overflow 32 bits from 32768 twips on. 30
    // twips give 30 * 65536 / 20 = 98304, which is 1.5 in 16.16.
    return static_cast<int32_t>(int64_t{twips} * 0x10000 / kTwipsPerPoint);
}

int32_t PointsToTwips(int32_t points) {
    return static_cast<int32_t>(int64_t{points} * kTwipsPerPoint / 0x10000);
}

} // namespace

CGraphicHolder::CGraphicHolder(const CPicture* picture) {
    bool changed = false;
    SetPictureAndMeasure(picture, changed);
}

void CGraphicHolder::Clear() {
    m_picture.reset();
    m_width = m_height = m_depth = 0;
    m_owner = nullptr;
    m_scaled = false;
}

bool CGraphicHolder::SetPicture(const CPicture* picture) {
    if (picture == nullptr) {
        const bool had = m_picture != nullptr;
        m_picture.reset();
        return had;
    }
    if (m_picture == nullptr) {
        m_picture = picture->Clone();
        return true;
    }
    // Assigning the held picture to itself is avoided, and equal images count as no change.
    if (m_picture.get() == picture || m_picture->SameImages(*picture))
        return false;
    m_picture->Assign(*picture);
    return true;
}

bool CGraphicHolder::SetPictureAndMeasure(const CPicture* picture, bool& changed) {
    changed = SetPicture(picture);
    m_owner = nullptr;
    if (m_picture == nullptr) {
        changed = SetExtents(0, 0, 0) || changed;
        return false;
    }
    // SetExtents stands first because || would skip it once `changed` is true. A set m_scaled
    // counts as a change too, since the unit of the numbers changes.
    changed =
        SetExtents(TwipsToPoints(m_picture->GetNaturalWidth()), TwipsToPoints(m_picture->GetNaturalHeight()), 0) ||
        changed || m_scaled;
    m_scaled = false;
    return m_width > 0 && m_height > 0;
}

bool CGraphicHolder::SetPictureAndMeasure(const CPicture* picture, const CBoxCacheOwner& source, LayoutKey owner,
                                          bool& changed) {
    changed = SetPicture(picture);
    m_owner = owner;
    if (m_picture == nullptr) {
        changed = SetExtents(0, 0, 0) || changed;
        return false;
    }
    CCachedBox* record = source.FindBox(owner);
    const CBox box = record ? *record->GetBox() : CBox();
    changed = SetExtents(box.width, box.height, box.depth) || changed || m_scaled;
    m_scaled = false;
    return m_width != 0 && m_height != 0;
}

bool CGraphicHolder::SetExtents(int32_t width, int32_t height, int32_t depth) {
    const bool changed = width != m_width || height != m_height || depth != m_depth;
    m_width = width;
    m_height = height;
    m_depth = depth;
    return changed;
}

void CGraphicHolder::ApplyUnitScale() {
    if (m_scaled)
        return;
    SetExtents(PointsToTwips(m_width), PointsToTwips(m_height), PointsToTwips(m_depth));
    m_scaled = true;
}

void CGraphicHolder::UndoUnitScale() {
    if (!m_scaled)
        return;
    SetExtents(TwipsToPoints(m_width), TwipsToPoints(m_height), TwipsToPoints(m_depth));
    m_scaled = false;
}

bool CGraphicHolder::ExportKeys(CImageKey& set) const {
    set = CImageKey{};
    if (!m_picture)
        return false;
    m_picture->GetKeys(set);
    return true;
}
