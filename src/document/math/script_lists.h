#pragma once

#include "document/objects/object_list.h"
#include "document/objects/position_path.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CCommandMessage;
class CDocObject;
class CTexParagraph;
struct CEditContext;
struct CTexWriterState;

// The SUPER (child 1) and SUB (child 2) lists that a big operator or a function carries, either missing, with what
// both do alike with them: copying, writing, taking over a following script, caret entry and walking, and the
// script commands.
class CScriptLists {
public:
    enum : int { INDEX_SUPER = 1, INDEX_SUB = 2 };

    CScriptLists() = default;
    CScriptLists(const CScriptLists& source, CTexParagraph* paragraph);
    CScriptLists(const CScriptLists&) = delete;
    CScriptLists& operator=(const CScriptLists&) = delete;

    // Child 1 SUPER, 2 SUB, else null.
    CObjectList* Get(int index) const;
    std::unique_ptr<CObjectList>& Slot(int index) { return index == INDEX_SUB ? m_sub : m_super; }
    CObjectList* GetSuper() const { return m_super.get(); }
    CObjectList* GetSub() const { return m_sub.get(); }
    bool HasAny() const { return m_super || m_sub; }
    // Each list missing or empty.
    bool IsEmpty() const;
    // A range inside one list: that list's depth + 1; else 1 + the deeper list (a missing list counts 0).
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end);

    // "_{...}" then "^{...}" for the lists there are; a list holding just a multi-line script writes that alone.
    void WriteScripts(CByteBuffer& buffer, CTexWriterState& state);
    // Takes over the lists of a following non-empty SCRIPT: a list missing here is made, and the script's content
    // moves to the end of this object's list. `joinPath` (when given) receives a path {owner, index} to the first
    // join point. Whether anything moved.
    bool TakeScriptsOf(CDocObject& owner, CDocObject& script, CTexParagraph* paragraph,
                       std::unique_ptr<CPositionPath>* joinPath);

    // Into SUPER when there is one, else SUB, at that list's edge (side 1 start, 2 end); null without lists.
    std::unique_ptr<CPositionPath> MakeEdgePath(CDocObject& owner, int side) const;
    // The caret walk through the lists: SUPER then SUB forwards, SUB then SUPER backwards.
    bool NextPosition(CDocObject& owner, std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph);

    // The script commands both objects share. Each answers as HandleCommand does; `mode` the list's mode word for
    // a list made anew.
    // Enters the list of the index, made when missing: the caret at its end when it existed, else at its start.
    int EnterList(CDocObject& owner, int index, uint16_t mode, CEditContext& context);
    // A prime at the end of SUPER, made when missing.
    int AppendPrime(uint16_t mode, CEditContext& context);
    // At a path in an empty list: deletes the list and puts the caret before the owner (5); 1 in a list with content.
    int DeleteEmptyListAt(CPositionPath& path, CEditContext& context);
    // From one list to the start of the other, made when missing.
    int MoveToOtherList(CPositionPath& path, uint16_t mode, CEditContext& context);

private:
    std::unique_ptr<CPositionPath> PathInto(CDocObject& owner, int index, int side) const;

    std::unique_ptr<CObjectList> m_super;
    std::unique_ptr<CObjectList> m_sub;
};

// Whether an insert request asks for a prime: a SPECCHAR request whose text begins with the apostrophe.
bool IsPrimeRequest(const CCommandMessage& message);
