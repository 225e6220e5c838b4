/*
 * Keeps laid-out items in a doubly linked list and walks them with one cursor whose meaning
 * depends on a state. Moves, deletions and insertions keep the node pointer, its index and the
 * state in step, because SeekIndex starts its walk from them. A deletion leaves the cursor so that
 * a following Next, Previous or insertion continues from the gap. AppendNew and InsertNew pass a
 * factory-made item through InsertMade to Insert, which does the linking.
 */
#include "editing/display_list.h"

#include "editing/display_item.h"

#include <cstdlib>

CDisplayList::~CDisplayList() {
    Node* node = m_head;
    while (node) {
        Node* next = node->next;
        delete node;
        node = next;
    }
}

void CDisplayList::Rewind() {
    m_cursor = m_head;
    m_cursorIndex = 0;
    m_state = LIST_BEFORE_FIRST;
}

bool CDisplayList::Next() {
    if (m_count == 0 || m_cursor == nullptr)
        return false;
    switch (m_state) {
    case LIST_BEFORE_FIRST:
    case LIST_AFTER_DELETE:
        // After Rewind or a deletion the cursor's node has not been visited yet, so the state
        // changes and the node stays: with items A, B, C, deleting B and calling Next makes C
        // current.
        m_state = LIST_ON_ITEM;
        return true;
    case LIST_ON_ITEM:
        if (m_cursor->next == nullptr) {
            m_state = LIST_PAST_END;
            return false;
        }
        m_cursor = m_cursor->next;
        ++m_cursorIndex;
        return true;
    case LIST_PAST_END:
        break;
    }
    return false;
}

bool CDisplayList::Previous() {
    if (m_state == LIST_BEFORE_FIRST)
        return false;
    if (m_count == 0) {
        m_state = LIST_BEFORE_FIRST;
        return false;
    }
    if (m_state == LIST_PAST_END) {
        m_cursor = m_tail;
        m_cursorIndex = m_count - 1;
        m_state = LIST_ON_ITEM;
        return true;
    }
    if (m_cursor == m_head) {
        m_state = LIST_BEFORE_FIRST;
        return false;
    }
    m_cursor = m_cursor->previous;
    --m_cursorIndex;
    m_state = LIST_ON_ITEM;
    return true;
}

CDisplayItem* CDisplayList::Current() const {
    return m_state == LIST_ON_ITEM && m_cursor ? m_cursor->item.get() : nullptr;
}

int CDisplayList::GetIndex() const {
    return m_cursor ? m_cursorIndex : 0;
}

bool CDisplayList::SeekIndex(int index) {
    if (index < 0 || index >= m_count)
        return false;
    // From the nearest of the head, the cursor and the tail: walks by index cost what they move.
    Node* node = m_head;
    int at = 0;
    // With 10 items, the cursor at 6 and index 8 wanted, the cursor beats the head (2 steps
    // against 8), then the tail beats the cursor (1 against 2).
    if (m_cursor && std::abs(index - m_cursorIndex) < index) {
        node = m_cursor;
        at = m_cursorIndex;
    }
    if (m_count - 1 - index < std::abs(index - at)) {
        node = m_tail;
        at = m_count - 1;
    }
    for (; at < index; ++at)
        node = node->next;
    for (; at > index; --at)
        node = node->previous;
    m_cursor = node;
    m_cursorIndex = index;
    m_state = LIST_ON_ITEM;
    return true;
}

bool CDisplayList::DeleteCurrent() {
    if (m_state != LIST_ON_ITEM || m_cursor == nullptr)
        return false;
    Node* node = m_cursor;
    m_state = LIST_AFTER_DELETE;
    if (node == m_head && node == m_tail) {
        m_head = m_tail = m_cursor = nullptr;
        m_cursorIndex = 0;
        m_state = LIST_BEFORE_FIRST;
    } else if (node == m_head) {
        m_head = m_cursor = node->next;
        m_head->previous = nullptr;
    } else if (node == m_tail) {
        m_tail = m_cursor = node->previous;
        m_tail->next = nullptr;
        // The cursor falls back to the new tail, hence the lower index; the past-end state makes a
        // following insertion append where the deleted item stood.
        --m_cursorIndex;
        m_state = LIST_PAST_END;
    } else {
        node->previous->next = node->next;
        node->next->previous = node->previous;
        // The successor slides into the deleted node's place, so the index stays right unchanged.
        m_cursor = node->next;
    }
    delete node;
    --m_count;
    return true;
}

void CDisplayList::Insert(std::unique_ptr<CDisplayItem> item) {
    Node* node = new Node;
    node->item = std::move(item);
    if (m_count == 0 || m_cursor == nullptr) {
        m_head = m_tail = node;
        m_cursorIndex = 0;
    } else if (m_state == LIST_PAST_END) {
        node->previous = m_tail;
        m_tail->next = node;
        m_tail = node;
        // The count is still the old one here, which is the appended node's 0-based index.
        m_cursorIndex = m_count;
    } else {
        node->next = m_cursor;
        node->previous = m_cursor->previous;
        if (m_cursor->previous)
            m_cursor->previous->next = node;
        else
            m_head = node;
        m_cursor->previous = node;
    }
    m_cursor = node;
    m_state = LIST_ON_ITEM;
    ++m_count;
}

CDisplayItem* CDisplayList::InsertMade(std::unique_ptr<CDisplayItem> item) {
    CDisplayItem* made = item.get();
    if (made)
        Insert(std::move(item));
    return made;
}

CDisplayItem* CDisplayList::AppendNew(int kind) {
    if (m_tail) {
        m_cursor = m_tail;
        m_cursorIndex = m_count - 1;
        // Set before the item is made, so an unknown kind returns null but still leaves the cursor
        // past the end.
        m_state = LIST_PAST_END;
    } else {
        Rewind();
    }
    return InsertMade(CreateItem(kind));
}

CDisplayItem* CDisplayList::InsertNew(int kind) {
    return InsertMade(CreateItem(kind));
}
