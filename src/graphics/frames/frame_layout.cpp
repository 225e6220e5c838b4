/*
 * Works out the size of a frame and the places of its outline, name and captions on one view, then
 * draws them from that result. Measure reuses the view's box while it still fits, and otherwise
 * has LayoutFrame fill it; the box then carries the outline, the inner rectangle and the total
 * size to Draw. A view therefore has to be measured before it is drawn: without a box, Draw does
 * nothing. Coordinates are device units from the frame's origin on the baseline, with y growing
 * upwards.
 */
#include "document/objects/format_state.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/output_device.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"
#include "foundation/resource_strings.h"
#include "graphics/frames/frame_object.h"

#include <algorithm>

namespace {

// The text whose width is the least a caption may take before it wraps into the frame's width.
constexpr char SAMPLE_TEXT[] = "Sample text width";

COutputDevice* Device(CFormatState& state) {
    return state.GetOutputDevice();
}

int32_t TextWidth(CFormatState& state, const char* text, int length) {
    CBox box;
    if (COutputDevice* device = Device(state))
        device->MeasureNarrowText(box, state.GetView(), state.GetCurrentFont(), text, length);
    return box.width;
}

} // namespace

// Hands back a copy of whatever box the view has, without measuring or asking whether it is still
// valid; a view with no box gets a default one.
CBox CFrameObject::GetCachedBox(LayoutKey key) {
    CCachedBox* record = FindBox(key);
    return record ? *record->GetBox() : CBox();
}

// A frame that has not been read has no placement, and the answer is then no. The mode comes from
// the object, so LayoutFrame relies on Measure having set it.
bool CFrameObject::TakesLineWidth(const CLineSpacingState* line) const {
    return m_placement && !m_placement->IsInline() && GetMathStyle(GetMode()) == STYLE_NONE && line &&
           line->characterKind != 0;
}

void CFrameObject::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result,
                           CLineSpacingState* lineState, CTexParagraph*) {
    const LayoutKey key = state.GetView();
    auto* box = static_cast<CFrameBox*>(GetOrCreateBox(key));
    if (!box)
        return;
    // A frame as wide as its line follows the line's width.
    const bool lineChanged = TakesLineWidth(lineState) && lineState->lineLimit != box->GetBox()->width;
    // The box is laid out again when it or a caption is no longer valid, when the style differs,
    // or when the line limit has changed: a frame laid out for a line of 400 is not reused for one
    // of 300.
    if (IsBoxValid(key, true) && style == GetMode() && !lineChanged) {
        AddCachedWidth(lineState, box->GetBox()->width);
    } else {
        // The mode goes in before the layout, because LayoutFrame tests it to tell math from text
        // and to decide whether the frame fills its line.
        SetMode(style);
        LayoutFrame(state, *box, lineState);
        SetBoxesValid(key, 1);
        NoteNewLayout(lineState);
    }
    if (result)
        result->Set(*box->GetBox(), 0, 0, false);
}

// The frame's box on one view. Until pictures are drawn a frame shows as a ruled box of its size with its name in
// it, or as its name alone when its size is not known; its captions stand centred above and below it. The
// paragraph's tag gives the space around it: beside it, and above and below it (at least the tag's display space
// for a frame on a line of its own).
void CFrameObject::LayoutFrame(CFormatState& state, CFrameBox& box, const CLineSpacingState* line) {
    const LayoutKey key = state.GetView();
    COutputDevice* device = Device(state);
    const int32_t margin = device ? device->PointsToDevice(key, 1 << 16) : 0;
    box.m_margin = margin;
    const bool inMath = GetMathStyle(GetMode()) != STYLE_NONE;
    const bool floating = m_placement && m_placement->IsFloating() && !inMath;
    // This holds only when there is a line, which is why line may be dereferenced under ownLine
    // further down.
    const bool ownLine = TakesLineWidth(line);
    int32_t width = m_width.GetDeviceLength(&state);
    int32_t height = m_height.GetDeviceLength(&state);
    // A displayed or floating frame stands on its own line, on its baseline.
    int32_t depth = m_placement && !m_placement->IsInline() && !inMath ? 0 : m_depth.GetDeviceLength(&state);
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    if (GetContentSize(state, contentWidth, contentHeight)) {
        box.m_contentWidth = std::max(contentWidth, 0);
        box.m_contentHeight = std::max(contentHeight, 0);
    }
    // With neither extent positive, the contents set the size, plus a margin on each side:
    // contents of 100 by 50 and a margin of 1 give 102 by 52. Contents of 0 by 0 give 2 by 2,
    // which the icon test below then catches.
    if (width <= 0 && height <= 0) {
        width = box.m_contentWidth + 2 * margin;
        height = box.m_contentHeight + 2 * margin;
    }
    state.SelectTagFont();
    box.m_ruleWidth = device ? device->GetFontParam(key, state.GetCurrentFont(), FONT_PARAM_RULE_THICKNESS) : 0;
    const CCharString name =
        m_name.IsEmpty() ? ResString(m_resources, static_cast<unsigned>(GetDefaultNameId())) : m_name;
    // The added space is measured but not drawn, so in icon mode the box ends a little after the
    // name.
    const CCharString shown = name + " ";
    CBox text;
    if (device)
        device->MeasureNarrowText(text, key, state.GetCurrentFont(), shown.GetString(), shown.GetLength());
    box.m_iconMode = width <= 2 * margin || height <= 2 * margin;
    if (box.m_iconMode) {
        width = text.width;
        depth = text.depth;
        // In this method height is the full extent and depth the part of it under the baseline,
        // hence the sum.
        height = text.height + text.depth;
    }
    box.m_frameWidth = width;
    box.m_frameHeight = height;
    box.m_frameDepth = depth;

    // Space above and below (s) and beside (vs) the frame, from the tag.
    CStyleTable* styles = state.GetStyleTable();
    const uint16_t tag = state.GetCurrentTag();
    const int32_t unit = device ? device->ScaleToDevice(key, 4) : 0;
    const int32_t aboveBelow =
        static_cast<int32_t>(unit * (styles ? styles->GetTagPropertyDouble(tag, PROP_OBJECT_SCALE_HEIGHT) : 1.0));
    const int32_t beside =
        static_cast<int32_t>(unit * (styles ? styles->GetTagPropertyDouble(tag, PROP_OBJECT_SCALE_WIDTH) : 1.0));
    int32_t space = 0;
    int32_t displaySpace = 0;
    if (ownLine && styles && device && styles->GetTagProperty(tag, PROP_DISPLAY_SPACE, displaySpace, 0, false))
        space = device->ScaleToDevice(key, displaySpace);
    space = std::max(space, aboveBelow);
    // An icon gets no space above or below; the space beside it still applies.
    if (box.m_iconMode)
        space = 0;
    else
        width = std::max(width, beside);

    // Captions: at least as wide as a line of sample text or the frame, at most the frame when that is wider.
    const int32_t limit = std::max(TextWidth(state, SAMPLE_TEXT, static_cast<int>(sizeof SAMPLE_TEXT - 1)), width);
    int32_t widest = width;
    // Index 0 is the caption below and 1 the one above; the placing loop depends on that order.
    CFrameCaption* captions[2] = {GetCaption(false), GetCaption(true)};
    for (CFrameCaption* caption : captions) {
        if (caption && !caption->IsEmpty(floating)) {
            caption->Measure(state, limit, floating);
            widest = std::max(widest, caption->GetBox(key).width);
        }
    }
    state.SelectTagFont();
    const int32_t frameTop = height - depth + space;
    const int32_t frameBottom = depth + space;
    CBox whole{frameTop, frameBottom, std::max(width + beside, widest)};
    // Without a wide caption the side space is split in two: a width of 200 and 10 beside give a
    // box of 210 and an offset of 5. On a line of 400 the box grows to 400 and the offset becomes
    // (400 - 200) / 2 = 100, which centres the frame.
    int32_t offset = widest > width ? (widest - width + beside) / 2 : beside / 2;
    if (ownLine && whole.width < line->lineLimit) {
        whole.width = line->lineLimit;
        offset = (line->lineLimit - width) / 2;
    }
    const int32_t gap = box.m_iconMode ? 0 : margin;
    for (int side = 0; side < 2; ++side) {
        CFrameCaption* caption = captions[side];
        if (!caption || caption->IsEmpty(floating))
            continue;
        const CBox captionBox = caption->GetBox(key);
        CCaptionPosition at;
        // At an offset of 100, a caption of 120 under a frame of 200 starts at 100 + 40 = 140.
        at.x = offset + (width - captionBox.width) / 2;
        if (side == 0) {
            // The space is already part of frameBottom and counts once more between frame and
            // caption. With a space of 10, a depth of 0 and a gap of 1, a caption 8 high and 2
            // deep has its baseline at -(8 + 10 + 10 + 1) = -29, and the whole box becomes 31
            // deep.
            at.y = -(captionBox.height + space + frameBottom + gap);
            whole.depth = -at.y + captionBox.depth;
        } else {
            at.y = captionBox.depth + space + frameTop + gap;
            whole.height = at.y + captionBox.height;
        }
        caption->SetPosition(key, at);
    }
    box.m_originX = offset;
    box.m_originY = 0;
    // The inner rectangle lies one margin inside the frame: a height of 50, a depth of 10 and a
    // margin of 1 put its top at 39 and its bottom at -9.
    box.m_left = offset + margin;
    box.m_top = height - depth - margin;
    box.m_right = offset + width - margin;
    box.m_bottom = -depth + margin;
    box.SetBox(whole, 1);
}

void CFrameObject::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t& skipWidth,
                        int32_t& remainingWidth) {
    const LayoutKey key = state.GetView();
    auto* box = static_cast<CFrameBox*>(FindBox(key));
    if (!box)
        return;
    // An icon's contents are not tried at all. When DrawContents answers false, the outline with
    // the name stands in for them.
    if (box->m_iconMode || !DrawContents(state, position, *box))
        DrawName(state, position, *box);
    for (CFrameCaption* caption : {GetCaption(false), GetCaption(true)}) {
        if (caption)
            caption->Draw(state, position);
    }
    DrawViewItems(state, position);
    const int32_t width = box->GetBox()->width;
    // The pending skip is used up and the frame's width comes off what remains: 300 remaining, a
    // skip of 20 and a width of 100 leave 220. The position moves last, because everything above
    // is placed from the frame's origin.
    remainingWidth += skipWidth - width;
    skipWidth = 0;
    position.x += width;
}

void CFrameObject::DrawName(CFormatState& state, DevicePoint origin, const CFrameBox& box) {
    COutputDevice* device = Device(state);
    if (!device)
        return;
    const LayoutKey key = state.GetView();
    state.SelectTagFont();
    const CCharString name =
        m_name.IsEmpty() ? ResString(m_resources, static_cast<unsigned>(GetDefaultNameId())) : m_name;
    const int32_t x = origin.x + box.m_originX;
    if (box.m_iconMode) {
        device->DrawGlyph(key, state.GetCurrentFont(), name.GetString(), name.GetLength(), DevicePoint{x, origin.y});
        return;
    }
    // The frame's outline, then the name inside its top-left corner.
    DrawOutline(state, origin, box);
    const int32_t top = origin.y + box.m_frameHeight - box.m_frameDepth;
    CBox text;
    device->MeasureNarrowText(text, key, state.GetCurrentFont(), name.GetString(), name.GetLength());
    // The name's baseline lies two margins and the text height under the top edge: 9 below it for
    // a margin of 1 and text 7 high.
    device->DrawGlyph(key, state.GetCurrentFont(), name.GetString(), name.GetLength(),
                      DevicePoint{x + 2 * box.m_margin, top - 2 * box.m_margin - text.height});
}

void CFrameObject::DrawOutline(CFormatState& state, DevicePoint origin, const CFrameBox& box) {
    COutputDevice* device = Device(state);
    if (!device)
        return;
    const int32_t x = origin.x + box.m_originX;
    const int32_t top = origin.y + box.m_frameHeight - box.m_frameDepth;
    const int32_t bottom = origin.y - box.m_frameDepth;
    const int32_t right = x + box.m_frameWidth;
    // The first corner comes again at the end to close the rectangle. With a height of 50 and a
    // depth of 10 it runs from 10 under the baseline to 40 above it.
    const DevicePoint corners[] = {{x, bottom}, {x, top}, {right, top}, {right, bottom}, {x, bottom}};
    COutputDevice::PenRecord pen;
    pen.colour = device->GetDefaultTextColor();
    device->DrawPolyline(state.GetView(), 4, corners, pen, COutputDevice::RASTER_COPY_PEN, true);
}
