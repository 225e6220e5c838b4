#pragma once

#include "document/objects/device_types.h"
#include "document/objects/picture.h"

#include <cstdint>
#include <memory>

class CBoxCacheOwner;
struct CImageKey;

// Owns one picture with the extents measured for it: what a dialog's preview or an object keeps to know the size of
// the picture it shows. The extents are 16.16 points, or twentieths of a point while scaled.
class CGraphicHolder {
public:
    CGraphicHolder() = default;
    // Holds a copy of the picture (none when null), measured.
    explicit CGraphicHolder(const CPicture* picture);
    CGraphicHolder(const CGraphicHolder&) = delete;
    CGraphicHolder& operator=(const CGraphicHolder&) = delete;

    // Lets go of the picture; every extent 0.
    void Clear();
    // Takes a copy of the picture, or lets go of its own when null; whether the held picture changed.
    bool SetPicture(const CPicture* picture);
    // SetPicture, then the extents of the picture's natural size; whether anything changed. False when the picture
    // has no size.
    bool SetPictureAndMeasure(const CPicture* picture, bool& changed);
    // SetPicture, then the extents the layout source laid out for the owner (the owner's box: width, height and
    // depth, in points), the owner kept with them; whether the box has a width and a height.
    bool SetPictureAndMeasure(const CPicture* picture, const CBoxCacheOwner& source, LayoutKey owner, bool& changed);
    // Whether any of the three changed.
    bool SetExtents(int32_t width, int32_t height, int32_t depth);
    // Brings the extents to twentieths of a point, once.
    void ApplyUnitScale();
    // Brings the extents back to points.
    void UndoUnitScale();
    // Hands the held picture's image sources and name to the image set, which is emptied first; whether a picture
    // is held.
    bool ExportKeys(CImageKey& set) const;

    CPicture* GetPicture() const { return m_picture.get(); }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetDepth() const { return m_depth; }
    bool IsScaled() const { return m_scaled; }
    // The layout owner the extents were last measured for; null when they are the picture's natural size.
    LayoutKey GetOwner() const { return m_owner; }

private:
    std::unique_ptr<CPicture> m_picture;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_depth = 0;
    LayoutKey m_owner = nullptr;
    bool m_scaled = false;
};
