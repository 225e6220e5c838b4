/*
 * Keeps the cells in a doubly linked list whose nodes own them, and numbers them from 1. Insert
 * puts a node at its sorted place or at the end, and Unlink is the common path of both removals.
 * Lookups by number share Walk, which goes on from the cursor if it can. A successful insertion or
 * removal shifts numbers, so both put the cursor back to the first cell.
 */
#include "document/math/cell_list.h"

#include "document/math/grid_cell.h"

namespace {

// Whether the new rectangle goes before a cell with the rectangle `at`: its first key is smaller, or equal and
// its second not larger.
bool GoesBefore(const CCellRect& cell, const CCellRect& at, int order) {
    // With the new cell at (1, 2), a cell at (1, 0) is passed because 0 >= 2 fails, and a cell at
    // (1, 3) stops the search.
    auto before = [](int first, int atFirst, int second, int atSecond) {
        return atFirst > first || (atFirst == first && atSecond >= second);
    };
    switch (order) {
    case CCellList::ORDER_TOP_LEFT:
        return before(cell.top, at.top, cell.left, at.left);
    case CCellList::ORDER_BOTTOM_RIGHT:
        return before(cell.bottom, at.bottom, cell.right, at.right);
    case CCellList::ORDER_LEFT_TOP:
        return before(cell.left, at.left, cell.top, at.top);
    case CCellList::ORDER_RIGHT_BOTTOM:
        return before(cell.right, at.right, cell.bottom, at.bottom);
    default:
        return false;
    }
}

} // namespace

CCellList::CCellList(const CCellList& source, CTexParagraph* paragraph) {
    Node* iterator = nullptr;
    while (const CGridCell* cell = source.Next(iterator))
        Insert(cell->Clone(paragraph), ORDER_APPEND);
}

void CCellList::DeleteAll() {
    // The sink takes each cell by value and drops it, which destroys the cell.
    DetachAllInto([](std::unique_ptr<CGridCell>) {});
}

bool CCellList::Insert(std::unique_ptr<CGridCell> cell, int order) {
    // The limit also keeps the 16-bit count from wrapping.
    if (!cell || m_count >= MAX_CELLS)
        return false;
    // Read before the move, which leaves `cell` null.
    const CCellRect rect = cell->GetRect();
    auto* node = new Node;
    node->cell = std::move(cell);
    // Appending goes straight to the end, so that a grid is built in linear time.
    Node* at = order == ORDER_APPEND ? nullptr : m_first;
    Node* last = order == ORDER_APPEND ? m_last : nullptr;
    // The search stops at the first match, so the list has to be sorted by the same order already
    // for the result to be sorted.
    while (at && !GoesBefore(rect, at->cell->GetRect(), order)) {
        last = at;
        at = at->next;
    }
    node->next = at;
    node->previous = last;
    if (at)
        at->previous = node;
    else
        m_last = node;
    if (last)
        last->next = node;
    else
        m_first = node;
    ++m_count;
    CursorToFirst();
    return true;
}

void CCellList::Unlink(Node* node) {
    if (node->previous)
        node->previous->next = node->next;
    else
        m_first = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        m_last = node->previous;
    // The node owns its cell, so this destroys the cell too. An iterator still standing on the
    // node must not be stepped afterwards.
    delete node;
    --m_count;
    CursorToFirst();
}

bool CCellList::RemoveAt(int n) {
    int index = 0;
    Node* node = Walk(n, index);
    if (!node)
        return false;
    Unlink(node);
    return true;
}

bool CCellList::Remove(const CGridCell* cell) {
    Node* node = Find(cell);
    if (!node)
        return false;
    Unlink(node);
    return true;
}

CCellList::Node* CCellList::Find(const CGridCell* cell) const {
    for (Node* node = m_first; node; node = node->next) {
        if (node->cell.get() == cell)
            return node;
    }
    return nullptr;
}

CCellList::Node* CCellList::Walk(int n, int& index) const {
    if (n <= 0 || n > m_count)
        return nullptr;
    Node* node = m_cursor;
    index = m_cursorIndex;
    // The links are followed forward here: with the cursor at 5, cell 7 takes two steps, while
    // cell 3 starts again from the first.
    if (!node || n < index) {
        node = m_first;
        index = 1;
    }
    while (node && index < n) {
        node = node->next;
        ++index;
    }
    return node;
}

CGridCell* CCellList::GetAt(int n) {
    int index = 0;
    Node* node = Walk(n, index);
    if (!node)
        return nullptr;
    m_cursor = node;
    m_cursorIndex = static_cast<uint16_t>(index);
    return node->cell.get();
}

CGridCell* CCellList::PeekAt(int n) const {
    int index = 0;
    Node* node = Walk(n, index);
    return node ? node->cell.get() : nullptr;
}

CGridCell* CCellList::Next(Node*& iterator) const {
    // After the end the iterator is null again, so one more call would start over; callers stop at
    // the null result.
    iterator = iterator ? iterator->next : m_first;
    return iterator ? iterator->cell.get() : nullptr;
}

int CCellList::IndexOf(const CGridCell* cell) const {
    int index = 1;
    for (Node* node = m_first; node; node = node->next, ++index) {
        if (node->cell.get() == cell)
            return index;
    }
    return 0;
}
