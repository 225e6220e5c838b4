#pragma once

#include <memory>

class CDisplayItem;

// The laid-out items of a view in document order. The list walks with one explicit cursor instead of iterators:
// callers position it (Rewind, SeekIndex, Next, Previous) and read or delete the current item. It owns its items.
class CDisplayList {
public:
    // Where the cursor stands.
    enum State : int {
        // No item is current; the cursor is at the head (null on an empty list).
        LIST_BEFORE_FIRST = 0,
        // The cursor's item is current.
        LIST_ON_ITEM = 1,
        // The current item was deleted; the cursor is at its successor, which the next Next makes current.
        LIST_AFTER_DELETE = 2,
        // No item is current; the cursor is at the tail and an insertion appends.
        LIST_PAST_END = 3,
    };
    // Item kinds of the factory.
    enum Kind : int { DISPLAY_BLOCK = 0, DISPLAY_LINE = 1 };

    CDisplayList() = default;
    CDisplayList(const CDisplayList&) = delete;
    CDisplayList& operator=(const CDisplayList&) = delete;
    ~CDisplayList();

    void Rewind();
    // Makes the next item current; false (nothing changed) past the end or on an empty list.
    bool Next();
    bool Previous();
    // The current item, null when none is.
    CDisplayItem* Current() const;
    // The 0-based place of the cursor's node, whatever the state (0 on an empty list).
    int GetIndex() const;
    // Makes the item of the index current; false, the cursor unchanged, when there is none.
    bool SeekIndex(int index);
    // Deletes the current item; false when none is current.
    bool DeleteCurrent();
    // Links the item in before the cursor's node (appends past the end) and makes it current.
    void Insert(std::unique_ptr<CDisplayItem> item);
    // A new item of the kind appended at the end, or inserted at the cursor; the new item, null for an unknown kind.
    CDisplayItem* AppendNew(int kind);
    CDisplayItem* InsertNew(int kind);
    // A new item of the kind: a block that belongs to no editor, or a line; null for any other kind.
    static std::unique_ptr<CDisplayItem> CreateItem(int kind);

    int GetCount() const { return m_count; }
    State GetState() const { return m_state; }
    bool IsPastEndOrEmpty() const { return m_state == LIST_PAST_END || m_count == 0; }
    bool IsBeforeFirstOrEmpty() const { return m_state == LIST_BEFORE_FIRST || m_count == 0; }

private:
    struct Node {
        Node* previous = nullptr;
        Node* next = nullptr;
        std::unique_ptr<CDisplayItem> item;
    };

    CDisplayItem* InsertMade(std::unique_ptr<CDisplayItem> item);

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_cursor = nullptr;
    // The 0-based place of m_cursor's node (0 without one), so that seeking by index walks from the nearest node.
    int m_cursorIndex = 0;
    State m_state = LIST_BEFORE_FIRST;
    int m_count = 0;
};
