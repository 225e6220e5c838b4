/*
 * Lays out, draws and hit-tests a form field in one of three shapes picked from its attributes: a
 * text box around a content list, a button around a caption, or a picture. Measure stores the
 * finished box in a record kept per view, with the side distance of the shape; drawing and
 * position queries read that record back, so a view has to be measured before they can use its
 * geometry. The content list sits one level below the field in position paths, under index 1, and
 * methods strip or add that level when they pass work to the content and hand back its answers.
 */
#include "document/objects/format_state.h"
#include "document/objects/input_field.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/style_table.h"
#include "foundation/app_services.h"
#include "foundation/command_message.h"
#include "foundation/resource_strings.h"

#include <algorithm>
#include <string>

namespace {

// Font parameters of the frames and faces: the rule thickness, and the inset of a caption or a frame.
constexpr int PARAM_RULE = 13;
constexpr int PARAM_INSET = 33;
// The margin on each side of a picture.
constexpr int PARAM_PICTURE_MARGIN = 30;

// The value belongs to the font current in `state`, so callers select the tag font first. Without
// an output device it is 0, and insets and rules vanish from the sums.
int32_t FontParam(CFormatState& state, int n) {
    COutputDevice* device = state.GetOutputDevice();
    return device ? device->GetFontParam(state.GetView(), state.GetCurrentFont(), n) : 0;
}

// A text of exactly `limit` characters comes back whole; a longer one keeps its first `limit`
// characters.
CCharString Cut(const CCharString& text, int limit) {
    return text.GetLength() > limit ? CCharString(text.GetString(), limit) : text;
}

} // namespace

// Creating records of this type is what makes the casts of FindBox results in the methods below
// valid.
CCachedBox* CInputField::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CInputFieldBox>(key);
}

// False without attributes, so the button methods, which run only after a true answer, can read
// m_attributes without testing it.
bool CInputField::IsButton() const {
    return m_attributes && (m_attributes->type == TYPE_SUBMIT || m_attributes->type == TYPE_RESET);
}

// Gives the margin stored by MeasurePicture. Buttons store 0, and a view without a record also
// answers 0.
int32_t CInputField::GetFirstArgumentWidth(LayoutKey key) {
    auto* record = static_cast<CInputFieldBox*>(FindBox(key));
    return record ? record->m_margin : 0;
}

// The recorded width includes a picture's margins on both sides, so the margin goes along for the
// test.
bool CInputField::ContainsPoint(DevicePoint point, CFormatState& state, const CPositionPath* path) {
    return BoxContainsPoint(*this, GetFirstArgumentWidth(state.GetView()), point, state, path);
}

// The field counts as one level and its content adds its own. The paths are followed into the
// content only when both ends stand at the same index; otherwise the content answers for itself
// without paths.
int CInputField::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    if (!m_content)
        return 1;
    const bool inside = start && end && start->GetIndex() == end->GetIndex();
    return 1 + (inside ? m_content->GetNestingDepth(start->GetDeeper(), end->GetDeeper())
                       : m_content->GetNestingDepth(nullptr, nullptr));
}

// With both ends given, the inset cancels out and the content's own answer stands. With only
// `from`, the result is the room to the right of the content: a width of 120, content of 80 and an
// inset of 10 give 30. With only `to`, the inset is added to the content's offset, since the
// content starts that far into the field.
DevicePoint CInputField::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    auto* record = static_cast<CInputFieldBox*>(FindBox(state.GetView()));
    if (!record || !m_content)
        return DevicePoint();
    if (from && to)
        return m_content->GetPositionOffset(state, from->GetDeeper(), to->GetDeeper());
    if (from)
        return DevicePoint{record->GetBox()->width - m_content->GetCachedWidth(state.GetView()) - record->m_inset, 0};
    if (to) {
        DevicePoint offset = m_content->GetPositionOffset(state, nullptr, to->GetDeeper());
        offset.x += record->m_inset;
        return offset;
    }
    return DevicePoint();
}

// A range lying wholly in the content is answered there, one path level down; other ranges treat
// the field as a single object.
FixRect CInputField::GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position,
                                    int32_t endX, CFormatState& state) {
    if (m_content && RangeInOneChild(start, end))
        return m_content->GetRangeCaretX(start->GetDeeper(), end->GetDeeper(), position, endX, state);
    return CDocObject::GetRangeCaretX(start, end, position, endX, state);
}

// With content, the edge is an edge of the content, wrapped in the field's level, so a caret
// entering the field lands inside it.
std::unique_ptr<CPositionPath> CInputField::MakeEdgePath(int side) {
    if (!m_content)
        return CDocObject::MakeEdgePath(side);
    auto path = std::make_unique<CPositionPath>(this, 1);
    path->SetDeeper(m_content->MakeEdgePath(side));
    return path;
}

int CInputField::TrackMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                            const CPositionPath* anchor, CCommandMessage& message, uint16_t style) {
    if (message.GetSlotType(3) == CCommandMessage::SLOT_EMPTY)
        return 0;
    // A field with content leaves the mouse entirely to it. Each path is tested before its deeper
    // part is taken, and an absent one is passed on as null.
    if (m_content) {
        return m_content->TrackMouse(path ? path->GetDeeper() : nullptr, start ? start->GetDeeper() : nullptr,
                                     end ? end->GetDeeper() : nullptr, anchor ? anchor->GetDeeper() : nullptr, message,
                                     GetChildStyle(style));
    }
    DevicePoint point;
    CFormatState* state = nullptr;
    // The order of the two tests matters: `state` is null until GetMousePoint has filled it.
    if (GetMousePoint(message, point, state) && ContainsPoint(point, *state, path)) {
        NoteFieldPointer(message);
        return MOUSE_NOTED;
    }
    return CDocObject::TrackMouse(path, start, end, anchor, message, style);
}

// --- Layout ---------------------------------------------------------------------------------------------------------

CCharString CInputField::Caption(CFormatState& state, const CParagraph* paragraph) const {
    // A reset caption is used whole and whatever the view's flags say; only submit captions are
    // hidden or cut.
    if (m_attributes->type == TYPE_RESET)
        return m_attributes->value;
    COutputDevice* device = state.GetOutputDevice();
    // Submit captions are hidden while the view asks for it, and in documents that cannot be submitted.
    if (!device || !device->IsDisplayFlagClear(state.GetView(), 1) || (paragraph && paragraph->IsReadOnly()))
        return CCharString();
    return Cut(m_attributes->value, CAPTION_LIMIT);
}

// The box is as wide as the sample row or the content, whichever is wider, with an inset on each
// side. A sample of 100, content of 130 and an inset of 10 give 150. `lineState` may be null;
// otherwise it learns which part of the field changed.
void CInputField::MeasureTextBox(CFormatState& state, CInputFieldBox& record, CLineSpacingState* lineState,
                                 CTexParagraph* paragraph) {
    COutputDevice* device = state.GetOutputDevice();
    state.SelectTagFont();
    // A size of 20 gives twenty letters. The test for a positive size also keeps a negative number
    // from turning into a huge unsigned length.
    const std::string sample(static_cast<size_t>(m_attributes->size > 0 ? m_attributes->size : DEFAULT_SIZE), 'm');
    CBox box;
    if (device)
        device->MeasureNarrowText(box, state.GetView(), state.GetCurrentFont(), sample.data(),
                                  static_cast<int>(sample.size()));
    const int32_t inset = FontParam(state, PARAM_INSET);
    const int32_t rule = FontParam(state, PARAM_RULE);
    // The content reports its change here and not into `lineState`, because its widths count from
    // the content's edges and must first be converted to the field's.
    CLineSpacingState fresh;
    int32_t contentWidth = 0;
    if (m_content) {
        m_content->Measure(0, state, GetChildStyle(GetMode()), nullptr, &fresh, paragraph);
        const CBox content = m_content->GetCachedBox(state.GetView());
        box.height = std::max(box.height, content.height);
        box.depth = std::max(box.depth, content.depth);
        box.width = std::max(box.width, content.width);
        contentWidth = content.width;
        // The content was measured with the same state, so the tag font is selected again for what
        // follows.
        state.SelectTagFont();
    }
    if (lineState) {
        // When something earlier in the line has changed already, the changed stretch now reaches
        // through this field, and the width after it starts again from 0.
        if (lineState->changed) {
            lineState->widthAfter = 0;
        } else if (fresh.changed) {
            // The line learns where in the field the content changed.
            lineState->widthBefore += fresh.widthBefore + inset;
            // This must run before the insets are added to box.width. With a width of 100, content
            // of 80, an inset of 10 and 30 unchanged at the content's end, the result is 60: those
            // 30, the 20 of free room beside the content and the right inset.
            lineState->widthAfter = box.width + inset + fresh.widthAfter - contentWidth;
        }
        lineState->changed = true;
    }
    // Kept in the record because drawing, hit tests and offsets all shift by the same inset to
    // reach the content.
    record.m_inset = inset;
    box.width += 2 * inset;
    box.height += 4 * rule;
    box.depth += 4 * rule;
    record.SetBox(box, 1);
}

// The caption is measured in the tag font and gets an inset on each side and four rule thicknesses
// above and below.
void CInputField::MeasureButton(CFormatState& state, CInputFieldBox& record, CLineSpacingState* lineState,
                                CTexParagraph* paragraph) {
    const CCharString caption = Caption(state, paragraph);
    CBox box;
    // An empty caption, as for a hidden submit button, skips the insets and rules. DrawButton
    // relies on this: it draws nothing when the recorded width is 0.
    if (!caption.IsEmpty()) {
        SelectMathFont(this, state, 0, true);
        state.SelectTagFont();
        if (COutputDevice* device = state.GetOutputDevice())
            device->MeasureNarrowText(box, state.GetView(), state.GetCurrentFont(), caption.GetString(),
                                      caption.GetLength());
        record.m_inset = FontParam(state, PARAM_INSET);
        const int32_t rule = FontParam(state, PARAM_RULE);
        box.width += 2 * record.m_inset;
        box.height += 4 * rule;
        box.depth += 4 * rule;
        // Counterpart of the first SelectMathFont call. FontParam reads the current font, so both
        // parameters have to be taken before this point.
        SelectMathFont(this, state, GetMode(), false);
    }
    record.m_margin = 0;
    record.SetBox(box, 1);
    NoteNewLayout(lineState);
}

void CInputField::MeasurePicture(CFormatState& state, CInputFieldBox& record, CLineSpacingState* lineState,
                                 const CParagraph* paragraph) {
    // The picture is made at the first measuring and then kept, so neither its name nor its folder
    // is looked up again while m_picture holds one.
    if (!m_picture.GetPicture()) {
        // A picture field shows its source; check boxes and radio buttons the built-in pair of their type, the
        // unchecked image first.
        // A relative source is one of the program's own pictures.
        const bool image = m_attributes->type == TYPE_IMAGE;
        const CCharString name =
            image ? m_attributes->source
                  : ResString(ResourcesOf(state.GetStyleTable()), static_cast<unsigned>(m_attributes->type));
        const CCharString folder =
            image ? AppFolder(AppServicesOf(paragraph), CAppServices::FOLDER_RESOURCES) : CCharString();
        // Without a name no picture is made, and the field is recorded without margins.
        if (!name.IsEmpty())
            m_picture.SetPicture(MakePicture(PictureMakerOf(AppServicesOf(paragraph)),
                                             std::string(name.GetString(), static_cast<size_t>(name.GetLength())),
                                             std::string(folder.GetString(), static_cast<size_t>(folder.GetLength()))));
    }
    CBox box;
    record.m_margin = 0;
    if (CPicture* picture = m_picture.GetPicture()) {
        // A checked field wants image 1, the second of the pair. A picture with a single image
        // fails the test (1 is not below 1) and keeps the index it has.
        const int wanted = m_attributes->checked ? 1 : 0;
        if (wanted < picture->GetImageCount())
            picture->SetImageIndex(wanted);
        m_picture.Measure(state, box);
        // The margin is a font parameter, so the tag font has to be current before it is read.
        state.SelectTagFont();
        record.m_margin = FontParam(state, PARAM_PICTURE_MARGIN);
        // A picture 40 wide with a margin of 3 takes 46. Draw later passes the same margin to the
        // picture.
        box.width += 2 * record.m_margin;
    }
    record.SetBox(box, 1);
    NoteNewLayout(lineState);
}

// A valid record is reused, and the line only gets its width added; otherwise the shape's own
// method fills the record. `result`, when given, is set from the record in both cases, but stays
// untouched if no record could be made.
void CInputField::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result,
                          CLineSpacingState* lineState, CTexParagraph* paragraph) {
    auto* record = static_cast<CInputFieldBox*>(GetOrCreateBox(state.GetView()));
    if (!record)
        return;
    if (record->GetValid()) {
        AddCachedWidth(lineState, record->GetBox()->width);
    } else {
        // Has to come before the measuring, which reads the mode back through GetMode for the
        // content's style and for ending the caption's font selection.
        SetMode(style);
        if (IsTextBox()) {
            MeasureTextBox(state, *record, lineState, paragraph);
        } else if (IsButton()) {
            MeasureButton(state, *record, lineState, paragraph);
        } else {
            MeasurePicture(state, *record, lineState, paragraph);
        }
    }
    if (result)
        result->Set(*record->GetBox(), 0, 0, false);
}

// --- Drawing and hit tests ------------------------------------------------------------------------------------------

void CInputField::DrawButton(CFormatState& state, const DevicePoint& position, CInputFieldBox& record) {
    COutputDevice* device = state.GetOutputDevice();
    const CBox box = *record.GetBox();
    // Leaves before any font is selected, so there is nothing to restore.
    if (!device || box.width == 0)
        return;
    SelectMathFont(this, state, 0, true);
    state.SelectTagFont();
    const LayoutKey key = state.GetView();
    int32_t face = 0;
    CStyleTable* styles = state.GetStyleTable();
    // A face of 0 counts as unset even when the property is found. A real one is marked with
    // BRUSH_COLOUR_BIT; otherwise the brush value is 1.
    const bool hasFace = styles && styles->GetDefaultProperty(PROP_BUTTON_FACE, face) && face != 0;
    const uint32_t colour = hasFace ? static_cast<uint32_t>(face) | COutputDevice::BRUSH_COLOUR_BIT : 1u;
    // The face goes first, since the caption is drawn on top of it.
    device->FillBox(key, state.GetCurrentFont(), position, box, colour, 4);
    // Cut exactly as Caption cuts it for measuring; a longer text would run out of the recorded
    // box.
    const CCharString caption =
        m_attributes->type == TYPE_SUBMIT ? Cut(m_attributes->value, CAPTION_LIMIT) : m_attributes->value;
    device->DrawGlyph(key, state.GetCurrentFont(), caption.GetString(), caption.GetLength(),
                      DevicePoint{position.x + record.m_inset, position.y});
    SelectMathFont(this, state, GetMode(), false);
}

void CInputField::DrawTextBox(CFormatState& state, const DevicePoint& position, CInputFieldBox& record) {
    COutputDevice* device = state.GetOutputDevice();
    if (!device)
        return;
    const LayoutKey key = state.GetView();
    const CBox box = *record.GetBox();
    const int32_t e = record.m_inset;
    state.SelectTagFont();
    const int32_t rule = FontParam(state, PARAM_RULE);
    // `position.y` is the baseline and y grows downwards: height 12 and depth 4 at y 100 fill from
    // 88 to 104.
    device->FillBackground(key, DevicePoint{position.x, position.y - box.height},
                           DevicePoint{position.x + box.width, position.y + box.depth});
    // The frame's outline, centred on the middle of the box's height.
    const DevicePoint middle{position.x + e / 2, position.y + (box.depth - box.height) / 2};
    // In numbers: with an inset of 10 and a width of 120 the outline starts 5 in and is 110 long,
    // leaving half an inset free at each end. Height 12, depth 4 and a rule of 1 put its middle 4
    // above the baseline, with 8 - 2 = 6 as its half height.
    device->DrawRule(key, state.GetCurrentFont(), middle, (box.height + box.depth) / 2 - 2 * rule, box.width - e, 0,
                     false);
    // A password's content is never shown.
    if (m_attributes->type == TYPE_TEXT && m_content) {
        // Drawing moves the position and widths it is given, so the content gets copies of its
        // own: nothing to skip, and its full width to draw.
        DevicePoint at{position.x + e, position.y + rule};
        int32_t skip = 0;
        int32_t remaining = m_content->GetCachedWidth(key);
        m_content->Draw(state, at, nullptr, skip, remaining);
    }
}

// Without a record or attributes nothing is drawn and the position stays where it was.
void CInputField::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t& skipWidth,
                       int32_t& remainingWidth) {
    auto* record = static_cast<CInputFieldBox*>(FindBox(state.GetView()));
    if (!record || !m_attributes)
        return;
    if (IsButton())
        DrawButton(state, position, *record);
    else if (IsTextBox())
        DrawTextBox(state, position, *record);
    else
        m_picture.Draw(state, position, *record->GetBox(), record->m_margin);
    const int32_t width = record->GetBox()->width;
    // The field is drawn whole even when the skip ends inside it, so the skipped part is credited
    // back. With a skip of 30, 250 remaining and a width of 100, 180 remain and the skip is used
    // up.
    remainingWidth += skipWidth - width;
    skipWidth = 0;
    position.x += width;
}

// A null answer means the point is not inside the field, and `rightX` tells the side: it grows by
// the field's width when the point lies after the field and stays as it was when it lies before.
std::unique_ptr<CPositionPath> CInputField::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state,
                                                    int value, int flag, int32_t& rightX, CBox* box) {
    auto* record = static_cast<CInputFieldBox*>(FindBox(state.GetView()));
    if (!m_content) {
        // A measured reset button is always passed over, wherever in it the point falls.
        if (record && m_attributes && m_attributes->type == TYPE_RESET) {
            rightX += record->GetBox()->width;
            return nullptr;
        }
        return CDocObject::HitTest(x, hint, state, value, flag, rightX, box);
    }
    // Without a record there is no inset to work with; that case and a nonzero `flag` treat the
    // field as one object.
    if (!record || flag != 0)
        return CDocObject::HitTest(x, hint, state, value, flag, rightX, box);
    // The edge tests need the x from before the shift. With a width of 120 and an inset of 10,
    // values below 5 fall before the field and values above 115 after it; the rest goes to the
    // content.
    const int32_t given = x;
    const int32_t width = record->GetBox()->width;
    const int32_t e = record->m_inset;
    x -= e;
    // The frame's left and right halves fall before and after the field.
    if (given < e / 2)
        return nullptr;
    if (given > width - e / 2) {
        rightX += width;
        return nullptr;
    }
    std::unique_ptr<CPositionPath> inner =
        m_content->HitTest(x, hint ? hint->GetDeeper() : nullptr, state, value, flag, rightX, box);
    // When the content finds no position of its own, the path goes to its start if the point is in
    // the left inset, and to its end otherwise.
    if (!inner)
        inner = std::make_unique<CPositionPath>(m_content.get(), x < 0 ? 0 : m_content->GetChildCount());
    auto path = std::make_unique<CPositionPath>(this, 1);
    path->SetDeeper(std::move(inner));
    // The content counted from its own left edge, so the inset is added to get back to the
    // field's.
    rightX += e;
    return path;
}

// Only points over the content itself are passed to it: with an inset of 10 and content 80 wide, x
// from 10 to 89. The insets and the free room to the right belong to the field as a whole, and
// there an answer of 0 becomes -1.
int CInputField::GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                                std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) {
    auto* record = static_cast<CInputFieldBox*>(FindBox(state.GetView()));
    const int32_t e = record ? record->m_inset : 0;
    if (!record || !m_content || point.x < e || point.x >= e + m_content->GetCachedWidth(state.GetView())) {
        const int answer = CDocObject::GetItemRangeAt(point, path, state, style, outStart, outEnd);
        return answer == 0 ? -1 : answer;
    }
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    const int answer = m_content->GetItemRangeAt({point.x - e, point.y}, path ? path->GetDeeper() : nullptr, state,
                                                 GetChildStyle(style), start, end);
    // A missing end stays null; wrapping it would make it look like a position in the field.
    const auto wrap = [this](std::unique_ptr<CPositionPath> inner) {
        if (!inner)
            return inner;
        auto level = std::make_unique<CPositionPath>(this, 1);
        level->SetDeeper(std::move(inner));
        return level;
    };
    outStart = wrap(std::move(start));
    outEnd = wrap(std::move(end));
    return answer;
}
