#pragma once

#include "document/objects/cached_box_record.h"

#include <cstdint>

// What a frame keeps of its layout on one view (device units, y growing upward from the baseline): the inner
// rectangle, the contents' size, the 1pt margin, where the contents start inside the box, the rule width and
// whether the frame was laid out as its name.
struct CFrameBoxValues {
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    int32_t m_contentWidth = 0;
    int32_t m_contentHeight = 0;
    int32_t m_margin = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    int32_t m_ruleWidth = 0;
    // The frame's own width, height and depth without captions and spacing.
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    int32_t m_frameDepth = 0;
    bool m_iconMode = false;
};
class CFrameBox : public CLayoutRecord<CFrameBoxValues, CCachedBox, CFrameBox> {
public:
    using CLayoutRecord::CLayoutRecord;
};
