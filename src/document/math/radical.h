#pragma once

#include "document/math/math_structure.h"
#include "document/objects/object_list.h"

#include <cstdint>
#include <memory>

// A radical's layout: the root sign and the places of the index and the radicand.
struct CRadicalLayout {
    int32_t m_signTop = 0;
    int32_t m_signWidth = 0;
    int32_t m_indexX = 0;
    int32_t m_indexRaise = 0;
    int32_t m_radicandX = 0;
    int32_t m_radicandRaise = 0;
};
using CRadicalBox = CStructureRecord<CRadicalLayout>;

// A root sign over a radicand (RADICAND, child 1) with an optional root index (ROOTID, child 2, set in
// scriptscript style).
class CRadical : public CMathStructure {
public:
    // The root sign's glyph.
    enum : unsigned { GLYPH_RADICAL = 57505 };

    // A new radical with an empty radicand and, with `withIndex`, an empty index.
    CRadical(uint16_t mode, bool withIndex);
    // The reader's radical: the keyword just read tells whether an index comes first.
    explicit CRadical(uint16_t mode) : CMathStructure(RADICAL, mode) {}
    CRadical(const CRadical& source, CTexParagraph* paragraph);

    CObjectList* GetRootIndexList() override { return List(2).get(); }
    CObjectList* GetBodyList() override { return List(1).get(); }
    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    int GetChildCount() override { return 2; }
    int GetChildCountCached() override { return 2; }
    int GetAtomClass(int) override { return ATOM_INNER; }
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool FillMessageValues(CCommandMessage& message) override;
    // Between index and radicand: from the radicand back into the index's end, from the index on to the
    // radicand's start.
    bool StepIntoSibling(CPositionPath& path, int direction, int flags) override;
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;
    // Under the sign's bar an item of the radicand; on the index an item there; elsewhere (the sign) nothing.
    int GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                       std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) override;

protected:
    int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context,
                         bool& changed) override;
    void Layout(CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState) override;
    DevicePoint GetChildPlace(LayoutKey key, int index) override;

private:
    // Adds or removes the index as asked; the list the caret goes to.
    CObjectList& SetIndexPresent(bool present, bool& changed);
    int Decorate(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context, bool& changed);

    // The index was just removed: the next layout reports a changed line.
    bool m_indexRemoved = false;
};
