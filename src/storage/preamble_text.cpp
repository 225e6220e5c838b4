/*
 * Keeps the numbered pairs of text and length, and ignores slot numbers outside the array. SetText
 * copies its input, TakeText adopts the buffer as it is, and Assign goes through SetText.
 */
#include "storage/preamble_text.h"

#include <cstring>

CPreambleText::CPreambleText() {
    m_pairs[SLOT_NEW_MINUS_ONE].length = -1;
    m_pairs[SLOT_GRAPHICS_OPTIONS].length = NEW_GRAPHICS_OPTIONS;
}

const char* CPreambleText::GetText(int n) const {
    return n >= 0 && n < SLOT_COUNT ? m_pairs[n].text.get() : nullptr;
}

int CPreambleText::GetLength(int n) const {
    return n >= 0 && n < SLOT_COUNT ? m_pairs[n].length : 0;
}

void CPreambleText::SetText(int n, const char* text, int length) {
    if (n < 0 || n >= SLOT_COUNT)
        return;
    // The copy is complete before the old text is freed, so the source may be this slot's own
    // text.
    std::unique_ptr<char[]> copy;
    if (text && length >= 0) {
        // A text of length 0 still gets one byte, which keeps it distinct from null.
        copy = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
        memcpy(copy.get(), text, static_cast<size_t>(length));
        copy[length] = 0;
    }
    m_pairs[n].text = std::move(copy);
    m_pairs[n].length = length;
}

void CPreambleText::TakeText(int n, std::unique_ptr<char[]> text, int length) {
    if (n < 0 || n >= SLOT_COUNT)
        return;
    m_pairs[n].text = std::move(text);
    m_pairs[n].length = length;
}

void CPreambleText::Assign(const CPreambleText& other) {
    for (int n = 0; n < SLOT_COUNT; ++n)
        SetText(n, other.m_pairs[n].text.get(), other.m_pairs[n].length);
}
