#pragma once

#include "document/math/math_structure.h"
#include "document/objects/object_list.h"

#include <cstdint>
#include <memory>

// A script's layout: the nucleus it was placed against and the places of the two lists.
struct CScriptLayout {
    int32_t m_nucleusItalic = 0;
    int32_t m_nucleusHeight = 0;
    int32_t m_nucleusDepth = 0;
    int32_t m_subX = 0;
    int32_t m_subRaise = 0;
    int32_t m_supX = 0;
    int32_t m_supRaise = 0;
};
using CScriptBox = CStructureRecord<CScriptLayout>;

// A subscript (SUB, child 2), a superscript (SUPER, child 1) or both, attached to the object before it in its list:
// the nucleus, whose box, italic correction and character flag arrive in the measure result. Either list may be
// missing.
class CScript : public CMathStructure {
public:
    // Only SUB (`subscript` set) or only SUPER.
    CScript(uint16_t mode, bool subscript);
    // The reader's script: no lists until it reads them.
    explicit CScript(uint16_t mode) : CMathStructure(SCRIPT, mode) {}
    CScript(const CScript& source, CTexParagraph* paragraph);

    CObjectList* GetSubscriptList() override { return List(2).get(); }
    CObjectList* GetSuperscriptList() override { return List(1).get(); }
    // A following script's lists: a list this one lacks is taken whole, another's content goes at the end of this
    // one's.
    bool AbsorbScripts(CDocObject& script, CTexParagraph* paragraph) override;
    int MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag,
                  std::unique_ptr<CPositionPath>* joinPath) override;
    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    int GetChildCount() override { return 2; }
    int GetChildCountCached() override { return 2; }
    int GetAtomClass(int) override { return ATOM_CLOSE; }
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    bool HasScripts() const override { return true; }
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    // "_{...}" before "^{...}", after a "{}" guard when the object before carries scripts of its own.
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    // The nucleus is the measure result's box: a layout is kept while the nucleus and the mode word stay the same.
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    bool FillMessageValues(CCommandMessage& message) override;
    // The placement step of measuring: measures the lists in the child style, places them against the nucleus the
    // record describes and stores the box, the nucleus values and the lists' offsets in the cached box of the
    // formatting state's layout, which must exist (nothing is done without it or without a formatting state). After
    // a nucleus of class 2 or 3 the box widens by font parameter 31 or 32 of the tag font. The argument and the
    // paragraph pass through to the lists' measuring.
    void PlaceScripts(int argument, CFormatState* state, uint16_t style, const CMeasureResult& nucleus,
                      CTexParagraph* paragraph);
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;
    // A point right of a script's x and within its height (below the subscript's top, above the superscript's
    // bottom) selects in that script; elsewhere nothing.
    int GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                       std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) override;

protected:
    int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context,
                         bool& changed) override;
    void Layout(CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState) override;
    DevicePoint GetChildPlace(LayoutKey key, int index) override;

private:
    // The list of child `index`, made when missing; whether it was made goes to `changed`.
    CObjectList& EnsureList(int index, bool& changed);
    // Takes the other script's lists; the index of the last list that received anything, 0 for none.
    int TakeScriptsOf(CScript& other, CTexParagraph* paragraph);
    int InsertIntoScript(CCommandMessage& message, int mode, CEditContext& context, bool& changed);
};
