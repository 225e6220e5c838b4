/*
 * Keeps each pair as one heap node threaded through two sorted hash chains, so that a text can be
 * found as either string of a pair. Insert links the new node into both chains, Lookup tries the
 * first strings before the second ones, and Clear frees through one set of chains only. The early
 * stop in Lookup relies on the order that LinkSorted keeps.
 */
#include "foundation/string_pair_map.h"

namespace {

// Links the node into a chain kept in ascending case-insensitive order of the key that `keyOf` reads, before any
// node with an equal key.
template <typename KeyOf, typename NextOf>
void LinkSorted(CStringPairMap::StringPairNode*& head, CStringPairMap::StringPairNode* node, KeyOf keyOf,
                NextOf nextOf) {
    CStringPairMap::StringPairNode** link = &head;
    // The strict comparison stops at an equal key, so of several pairs with equal second strings
    // the newest comes first, and a search by second string returns its spelling.
    while (*link && keyOf(*link).CompareNoCase(keyOf(node).GetString()) < 0)
        link = &nextOf(*link);
    nextOf(node) = *link;
    *link = node;
}

} // namespace

void CStringPairMap::Init() {
    for (StringPairNode*& head : m_heads)
        head = nullptr;
}

int CStringPairMap::Hash(const char* text) {
    unsigned sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        sum += *p;
    // The two cases of an ASCII letter differ by 32, a multiple of 8, so they share a bucket: "ab"
    // sums to 195 and "AB" to 131, both 3 mod 8.
    return static_cast<int>(sum % BUCKETS);
}

bool CStringPairMap::Insert(const CCharString& first, const CCharString& second) {
    StringPairNode*& firstHead = m_heads[BUCKETS + Hash(first.GetString())];
    for (const StringPairNode* node = firstHead; node; node = node->nextByFirst) {
        if (node->first.CompareNoCase(first.GetString()) == 0)
            return false;
    }
    StringPairNode* node = new StringPairNode{first, second, nullptr, nullptr};
    LinkSorted(
        firstHead, node, [](StringPairNode* n) -> const CCharString& { return n->first; },
        [](StringPairNode* n) -> StringPairNode*& { return n->nextByFirst; });
    LinkSorted(
        m_heads[Hash(second.GetString())], node, [](StringPairNode* n) -> const CCharString& { return n->second; },
        [](StringPairNode* n) -> StringPairNode*& { return n->nextBySecond; });
    return true;
}

const CCharString* CStringPairMap::Lookup(const char* text) const {
    // The chains are sorted, so a search stops at the first key that sorts after the text.
    for (const StringPairNode* node = m_heads[BUCKETS + Hash(text)]; node; node = node->nextByFirst) {
        const int order = node->first.CompareNoCase(text);
        if (order == 0)
            return &node->second;
        if (order > 0)
            break;
    }
    for (const StringPairNode* node = m_heads[Hash(text)]; node; node = node->nextBySecond) {
        const int order = node->second.CompareNoCase(text);
        if (order == 0)
            return &node->second;
        if (order > 0)
            break;
    }
    return nullptr;
}

bool CStringPairMap::IsEmpty() const {
    for (const StringPairNode* head : m_heads) {
        if (head)
            return false;
    }
    return true;
}

void CStringPairMap::Clear() {
    // Every node lies in exactly one first-string chain.
    for (int bucket = BUCKETS; bucket < 2 * BUCKETS; ++bucket) {
        for (StringPairNode* node = m_heads[bucket]; node;) {
            StringPairNode* next = node->nextByFirst;
            delete node;
            node = next;
        }
    }
    // The second-string heads still point at deleted nodes until this resets them.
    Init();
}
