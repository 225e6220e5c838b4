#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"
#include "foundation/char_string.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CDocObject;
class CPositionMark;
class CTagHandle;

// What holds a chain of path levels: a level above, or a mark at the top. Cached caret geometry lives in the mark.
class CPositionHolder {
public:
    CPositionHolder() = default;
    CPositionHolder(const CPositionHolder&) = delete;
    CPositionHolder& operator=(const CPositionHolder&) = delete;
    virtual ~CPositionHolder() = default;

    virtual CPositionMark* GetMark() { return nullptr; }
    // Whether cached caret geometry was delivered.
    virtual bool GetCachedCaret(CBox&, DevicePoint&) { return false; }
    // Stores the mark's flags and answers the previous ones.
    virtual uint16_t SetMarkFlags(uint16_t) { return 0; }
};

// Content flags of a position (GetContentFlags).
enum : int {
    CONTENT_TEXT = 1,
    CONTENT_MATH = 2,
    CONTENT_TAGGED = 4,
    CONTENT_IN_STRUCTURE = 8,
};

// One level of a position: an object (borrowed) and an index in it, 0 before its first child and i just after child
// i. A deeper level, owned, lies inside child i: after position i - 1 and before position i. A chain runs from a
// paragraph's content root down; its top level may be held by a mark.
class CPositionPath : public CPositionHolder {
public:
    CPositionPath(CDocObject* object, int32_t index) : m_object(object), m_index(index) {}
    ~CPositionPath() override = default;

    // Passed up the chain to the mark at its top; false and 0 without one.
    bool GetCachedCaret(CBox& box, DevicePoint& point) override;
    uint16_t SetMarkFlags(uint16_t flags) override;

    CDocObject* GetObject() const { return m_object; }
    int32_t GetIndex() const { return m_index; }
    void SetIndex(int32_t index) { m_index = index; }
    CPositionPath* GetDeeper() const { return m_deeper.get(); }
    CPositionHolder* GetShallower() const { return m_shallower; }

    // Links a deeper level (replacing and deleting the old one) and answers it.
    CPositionPath* SetDeeper(std::unique_ptr<CPositionPath> level);
    // Detaches the deeper level and hands it over, without holder.
    std::unique_ptr<CPositionPath> TakeDeeper();
    void DropDeeper() { m_deeper.reset(); }
    // The level of this chain (this one or deeper) whose object is the given one; null when there is none.
    CPositionPath* FindLevel(const CDocObject* object) const;

    // A deep copy from this level down, without holder.
    std::unique_ptr<CPositionPath> Clone() const;
    // Copies object and index and assigns the deeper chain level by level, reusing the levels this chain has.
    void Assign(const CPositionPath& other);
    // Copies object and index and takes the other's deeper chain; the other level is deleted.
    void Assign(std::unique_ptr<CPositionPath> other);

    // 0 unrelated (either null, or the objects differ at a level), 1 a after b, 2 a before b, 3 equal.
    static int Compare(const CPositionPath* a, const CPositionPath* b);
    // Orders by index level by level (objects are not compared).
    bool IsBefore(const CPositionPath& other) const;
    bool IsAfter(const CPositionPath& other) const;
    // Equal indexes at every level and the same depth.
    bool IsEqual(const CPositionPath& other) const;
    bool IsDifferent(const CPositionPath& other) const { return !IsEqual(other); }
    bool IsBeforeOrEqual(const CPositionPath& other) const { return IsBefore(other) || IsEqual(other); }
    bool IsAfterOrEqual(const CPositionPath& other) const { return IsAfter(other) || IsEqual(other); }

    // Number of levels from this one down.
    int GetDepth() const;
    // Every level's index is its object's child count.
    bool IsAtEnd() const;
    // The child before the deepest level's position, and the one after it.
    CDocObject* GetObjectAt() const;
    CDocObject* GetObjectAfter() const;
    // The same, descending through lists to their last (first) leaf.
    CDocObject* GetLeafAt() const;
    CDocObject* GetLeafAfter() const;
    // Side 1: the kind at the end of the child before the deepest position (0 at index 0); otherwise the kind at the
    // start of the child after it (0 at the end).
    int32_t GetEdgeKindAt(int side) const;
    // The style word at the position: each level's object hands the style down, from this level.
    uint16_t GetStyleAt(uint16_t style) const;
    // The style word of the list where this path and `other`, both from the same object, part (they stand at
    // different indexes there, or one goes no deeper): content replacing the range between them goes into it.
    uint16_t GetStyleWhereParting(const CPositionPath& other, uint16_t style) const;
    // The object holding the level where this path and the other part.
    CDocObject* GetObjectWhereParting(const CPositionPath& other) const;
    // Whether neither path passes through a structure below the list where they part. Only then do a copy of the
    // range, which takes a structure an end lies in whole, and a replacement, which leaves it, take the same.
    bool PartsInPlainText(const CPositionPath& other) const;
    // The cached box of the innermost list (kinds LIST to TEXT_INPUT_LIST, PARA excepted) on the chain.
    bool GetInnermostListBox(CBox& box, LayoutKey key) const;
    // CONTENT_* flags of the position; the tag of the innermost tagged run is delivered when `tag` is given.
    int GetContentFlags(CTagHandle** tag) const;
    // Whether a level is a TEXT_INPUT_LIST; with another path, only the levels up to where both share their indexes.
    bool PassesTextInputList(const CPositionPath* other) const;

    // Appends "kind,index;" per level, the last with its terminating zero byte.
    void AppendCoordinates(CByteBuffer& buffer) const;
    // "PARA:2,WORD:1": each level's kind name and index, from this level down.
    CCharString ToText() const;
    // Rebuilds the chain from a text form under this level, whose object becomes the root: the number after the
    // first ":" is the index; after a "," the root's child at that index is read likewise. False when the deepest
    // index is not a valid position or a level names a missing child.
    bool FromText(const char* text, CDocObject* root);

private:
    friend class CPositionMark;

    const CPositionPath& GetDeepest() const;

    CDocObject* m_object;
    int32_t m_index;
    std::unique_ptr<CPositionPath> m_deeper;
    CPositionHolder* m_shallower = nullptr;
};

// Puts a level {list, index} in front of each of the two paths that is given (slot not null) and either holds a path
// or has an index that is a valid position of the list; used to lift a range found in a child into its container.
void PrependPathLevels(CDocObject& list, int32_t firstIndex, int32_t secondIndex, std::unique_ptr<CPositionPath>* first,
                       std::unique_ptr<CPositionPath>* second);
