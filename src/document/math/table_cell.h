#pragma once

#include "document/objects/object_list.h"

#include <memory>

class CDocumentHost;

// The content of a matrix cell (ENTRY) or table cell (TABLECELL): an object list that, while its grid cell has a
// fixed paragraph width, is shown as that width instead of its children. Shown, it is one item with the positions
// 0 and 1 and is edited only through the cell property dialog, which receives a copy and sends the content back.
class CTableCell : public CObjectList {
public:
    CTableCell(int32_t kind, uint16_t mode) : CObjectList(kind, mode) {}
    CTableCell(const CTableCell& source, CTexParagraph* paragraph)
        : CObjectList(source, paragraph), m_showsWidth(source.m_showsWidth) {}

    bool IsShown() const { return m_showsWidth; }

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    int HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                           CEditContext& context) override;
    bool SpansSingleItem(const CPositionPath* start, const CPositionPath* end) override;
    bool CanTakeScriptAt(const CPositionPath* path) override;
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    CDocObject* GetChild(int index) override;
    CDocObject* GetChildAt(int index) override;
    int GetChildCount() override;
    int GetChildCountCached() override;
    bool HasMark() const override { return m_showsWidth; }
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    bool MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    // Shown, the whole content is written whatever the range.
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    // The cell property request: a clone of this cell, shown no more, in slot 1; whoever takes the request owns it.
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    // Shown, a replacement answers done and changes nothing: the content is the property dialog's to change.
    bool ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                        CTexParagraph* paragraph) override;
    void SetMinimumBox(LayoutKey key, const CBox& box) override;
    void SetCellFlag(bool flag) override;
    bool GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) override;
    bool IsValidPosition(int index) override;
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;

private:
    std::unique_ptr<CCommandMessage> PropertiesRequest(CDocumentHost* target) const;
    bool CoversWhole(const CPositionPath* start, const CPositionPath* end);

    bool m_showsWidth = false;
};
