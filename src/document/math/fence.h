#pragma once

#include "document/math/math_structure.h"
#include "document/objects/object_list.h"

#include <cstdint>
#include <memory>

// A fence's layout: the delimiters' parts of the width and their centres around the axis.
struct CFenceLayout {
    // The largest half-height of a delimiter from the axis.
    int32_t m_half = 0;
    // The space before and the left delimiter's width.
    int32_t m_leftPart = 0;
    int32_t m_leftCentre = 0;
    int32_t m_rightCentre = 0;
    // The rule gap, the right delimiter's width and the space after.
    int32_t m_rightPart = 0;
    int32_t m_axis = 0;
};
using CFenceBox = CStructureRecord<CFenceLayout>;

// A body (FENCED, child 1) between a left and a right delimiter that grow with it, centred on the math axis.
// Delimiters are the private-use glyphs 57472-57494.
class CFence : public CMathStructure {
public:
    CFence(uint16_t mode, unsigned left, unsigned right);
    // The reader's fence: it reads both delimiters and the body between them.
    explicit CFence(uint16_t mode) : CMathStructure(FENCE, mode) {}
    CFence(const CFence& source, CTexParagraph* paragraph);

    // The right delimiter for side 2, the left one otherwise.
    unsigned GetDelimiter(int side) const { return side == 2 ? m_right : m_left; }

    CObjectList* GetBodyList() override { return List(1).get(); }
    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    int GetAtomClass(int) override { return ATOM_DELIMITED; }
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool FillMessageValues(CCommandMessage& message) override;
    void InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) override;
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;

protected:
    int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context,
                         bool& changed) override;
    void Layout(CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState) override;
    DevicePoint GetChildPlace(LayoutKey key, int index) override;

private:
    // Passes over the blank that the writer puts after a delimiter.
    void TakeDelimiterBlank(CTextScanner& scanner) const;

    unsigned m_left = 0;
    unsigned m_right = 0;
    // The delimiters changed or the layout was dropped: the next layout reports a changed line.
    bool m_relayout = false;
};
