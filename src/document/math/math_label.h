#pragma once

#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"

#include <cstdint>
#include <memory>

struct CObjectRequest;

// A label list set centred over (LBL_OVER) or under (LBL_UNDER) a body list, like a limit; towards its neighbours
// the whole is a relation.
class CLabel : public CDocObject {
public:
    enum : int { CHILD_BODY = 1, CHILD_LABEL = 2 };

    // With an empty body and label list.
    CLabel(int32_t labelKind, uint16_t mode);
    CLabel(const CLabel& source, CTexParagraph* paragraph);
    // The object constructor of the kind: the reader's form (without lists), or the label kind of an insert request.
    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    int32_t GetLabelKind() const { return m_labelKind; }

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    CObjectList* GetLabelList() override { return m_label.get(); }
    CObjectList* GetBodyList() override { return m_body.get(); }
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    bool IsEmpty() override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    int GetContentMode() override { return MODE_MATH; }
    CDocObject* GetChild(int index) override;
    int GetChildCount() override { return 2; }
    int GetAtomClass(int) override { return 3; }
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    int GetChildCountCached() override { return 2; }
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    // A range inside the body or the label is that list's, on its own baseline; any other covers the object.
    FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                           CFormatState& state) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    CDocObject* GetChildAt(int index) override { return GetChild(index); }
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    bool FillMessageValues(CCommandMessage& message) override;
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph) override;

private:
    CLabel(int32_t labelKind, uint16_t mode, std::nullptr_t) : CDocObject(LABEL, mode), m_labelKind(labelKind) {}

    bool IsOver() const { return m_labelKind == LBL_OVER; }
    // Where the body or the label has its origin for the key (x right, y up from the object's baseline).
    DevicePoint ChildOrigin(LayoutKey key, int index) const;
    CBox Layout(CFormatState& state, int32_t prevClass, int32_t nextClass, CTexParagraph* paragraph);
    int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context);

    int32_t m_labelKind;
    int32_t m_prevClass = 0;
    int32_t m_nextClass = 0;
    std::unique_ptr<CObjectList> m_body;
    std::unique_ptr<CObjectList> m_label;
};
