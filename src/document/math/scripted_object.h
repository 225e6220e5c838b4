#pragma once

#include "document/math/script_lists.h"
#include "document/math/structure_box.h"
#include "document/objects/doc_object.h"

#include <cstdint>
#include <memory>

// The base of the structures that carry their own SUPER (child 1) and SUB (child 2) lists, placed as limits or as
// scripts beside a nucleus of their own: big operators and functions. Towards its neighbours each is an operator,
// and its layout depends on their classes.
class CScriptedObject : public CDocObject {
public:
    // The values of the box record both keep first: the lists' origins; a class keeps its own from VALUE_OWN.
    enum : int { VALUE_SUB_X, VALUE_SUB_RAISE, VALUE_SUP_X, VALUE_SUP_RAISE, VALUE_OWN };

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    // The list at the path first, then the object's own commands; a change invalidates the layout.
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    CObjectList* GetSubscriptList() override { return m_lists.GetSub(); }
    CObjectList* GetSuperscriptList() override { return m_lists.GetSuper(); }
    bool AbsorbScripts(CDocObject& script, CTexParagraph* paragraph) override;
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    bool IsEmpty() override { return m_lists.IsEmpty(); }
    int GetContentMode() override { return MODE_MATH; }
    CDocObject* GetChild(int index) override { return m_lists.Get(index); }
    int GetChildCount() override { return 2; }
    int GetAtomClass(int) override { return 1; }
    int GetChildCountCached() override { return 2; }
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    // A range inside one list is that list's, within the list's box; a range across the lists covers the object.
    FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                           CFormatState& state) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override { return m_lists.MakeEdgePath(*this, side); }
    CDocObject* GetChildAt(int index) override { return m_lists.Get(index); }
    int MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag,
                  std::unique_ptr<CPositionPath>* joinPath) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph) override {
        return m_lists.NextPosition(*this, path, limit, forward, paragraph);
    }

protected:
    CScriptedObject(int32_t kind, uint16_t mode) : CDocObject(kind, mode) {}
    CScriptedObject(const CScriptedObject& source, CTexParagraph* paragraph);

    // Whether the object takes over the lists of a following script.
    virtual bool TakesScripts() const { return true; }
    virtual int HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context) = 0;
    // Lays the object out in its mode word between the neighbours' classes (m_prevClass, m_nextClass).
    virtual CBox Layout(CFormatState& state, CTexParagraph* paragraph) = 0;

    // Reads the scripts that follow into new lists: the limits placement the markup names, -1 when a list failed.
    int ReadScripts(CParagraph* owner, CTextScanner& scanner);
    // The limits keyword of a placement, then the scripts.
    void WriteScripts(CByteBuffer& buffer, CTexWriterState& state, int placement);
    // Places the lists there are against the nucleus box, as limits or as scripts, and keeps their origins in the
    // record shifted right by `before`.
    void PlaceLists(bool asLimit, CBox& nucleus, CFormatState& state, uint16_t mode, int32_t italicCorrection,
                    CStructureBox& record, int32_t before);
    // Draws the lists at the origins the record keeps.
    void DrawLists(CFormatState& state, const DevicePoint& origin, const CStructureBox& record);
    // The script commands at the end and inside a list that both share: entering a list, a prime, deleting an
    // empty list, moving to the other list. 0 for other requests.
    int HandleScriptCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context);

    // Where the list at the index has its origin for the key (x right, y up from the object's baseline).
    DevicePoint ListOrigin(LayoutKey key, int index) const;

    CScriptLists m_lists;
    int32_t m_prevClass = 0;
    int32_t m_nextClass = 0;
};
