#pragma once

#include <cstdint>
#include <memory>

class CGridCell;
class CTexParagraph;

// The grid cells of a tabular object in list order, owned, with a cursor that remembers the last cell reached by
// number so that walking the cells one after the other is cheap.
class CCellList {
public:
    struct Node {
        Node* next = nullptr;
        Node* previous = nullptr;
        std::unique_ptr<CGridCell> cell;
    };
    // Insertion orders: 0 at the end; by (top, left), (bottom, right), (left, top) or (right, bottom). Among equal
    // keys the new cell comes first.
    enum : int {
        ORDER_APPEND = 0,
        ORDER_TOP_LEFT = 1,
        ORDER_BOTTOM_RIGHT = 2,
        ORDER_LEFT_TOP = 3,
        ORDER_RIGHT_BOTTOM = 4,
    };
    static constexpr int MAX_CELLS = UINT16_MAX;

    CCellList() = default;
    // Every cell of the source cloned in order for the owning paragraph.
    CCellList(const CCellList& source, CTexParagraph* paragraph);
    CCellList(const CCellList&) = delete;
    CCellList& operator=(const CCellList&) = delete;
    ~CCellList() { DeleteAll(); }

    void DeleteAll();
    // False (the cell deleted) when the list already holds the most cells it can count.
    bool Insert(std::unique_ptr<CGridCell> cell, int order);
    // Deletes the n-th cell (1-based); false when there is none.
    bool RemoveAt(int n);
    bool Remove(const CGridCell* cell);
    Node* Find(const CGridCell* cell) const;
    // Empties the list, handing its cells back in order (the caller rebuilds the list in a new order).
    template <class Sink>
    void DetachAllInto(Sink sink) {
        for (Node* node = m_first; node;) {
            Node* next = node->next;
            sink(std::move(node->cell));
            delete node;
            node = next;
        }
        Reset();
    }
    // The n-th cell (1-based), null for 0 or past the end; GetAt moves the cursor there, PeekAt leaves it.
    CGridCell* GetAt(int n);
    CGridCell* PeekAt(int n) const;
    // Iteration: a null iterator yields the first cell; each call steps the iterator on; null at the end.
    CGridCell* Next(Node*& iterator) const;
    int IndexOf(const CGridCell* cell) const;
    bool IsEmpty() const { return m_first == nullptr; }
    int GetCount() const { return m_count; }

private:
    void Reset() {
        m_first = m_last = m_cursor = nullptr;
        m_count = 0;
        m_cursorIndex = 0;
    }
    void CursorToFirst() {
        m_cursor = m_first;
        m_cursorIndex = m_first ? 1 : 0;
    }
    Node* Walk(int n, int& index) const;
    void Unlink(Node* node);

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_cursor = nullptr;
    uint16_t m_count = 0;
    uint16_t m_cursorIndex = 0;
};
