/*
 * Keeps entries in chained buckets, each entry allocated in one piece with a copy of its key
 * behind it. Hash picks the bucket and FindEntry searches its chain; the tag takes part in the
 * search but not in the hash. A second list links entries in insertion order, leaving out those
 * added by SetValue or with noOrder. NthEntry numbers entries by bucket instead and remembers
 * where it stopped, a place that must be forgotten whenever entries are added or removed. The key
 * mode decides both hash and comparison, so it has to be the same for storing and looking up.
 */
#include "foundation/hash_dictionary.h"

#include "foundation/text_functions.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// C-locale upper case of a byte, whatever locale the program runs in.
unsigned char UpperByte(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// strncmp (or strnicmp with `fold`) over n bytes: whether they are equal up to n bytes or up to a common zero byte.
bool BytesEqual(const unsigned char* a, const unsigned char* b, int n, bool fold) {
    for (int i = 0; i < n; ++i) {
        const unsigned char x = fold ? UpperByte(a[i]) : a[i], y = fold ? UpperByte(b[i]) : b[i];
        if (x != y)
            return false;
        // The bytes are equal here, so both keys end at this zero and whatever follows does not
        // count.
        if (x == 0)
            return true;
    }
    return true;
}

char16_t UnitAt(const void* key, int index) {
    char16_t unit;
    // Copying the two bytes works at any address, where reading through a char16_t pointer would
    // need an aligned one.
    std::memcpy(&unit, static_cast<const unsigned char*>(key) + 2 * index, 2);
    return unit;
}

} // namespace

// At least one bucket is made, because Hash takes the remainder by the bucket count and NthEntry
// reads bucket 0 unconditionally.
CHashDictionary::CHashDictionary(int buckets, bool ownsValues)
    : m_buckets(nullptr), m_bucketCount(buckets > 0 ? buckets : 1), m_ownsValues(ownsValues) {
    m_buckets = new Entry*[m_bucketCount]();
}

CHashDictionary::~CHashDictionary() {
    Clear();
    delete[] m_buckets;
}

void CHashDictionary::Clear() {
    // The walk goes by bucket because entries left out of the insertion order can be reached only
    // this way.
    for (int b = 0; b < m_bucketCount; ++b) {
        for (Entry* entry = m_buckets[b]; entry;) {
            Entry* next = entry->nextInBucket;
            FreeEntry(entry);
            entry = next;
        }
        m_buckets[b] = nullptr;
    }
    m_first = m_last = nullptr;
    ForgetWalk();
}

int CHashDictionary::Hash(const void* key, int length) const {
    // Unsigned arithmetic wraps on overflow and keeps the remainder from being negative. In
    // KEYS_BYTES the key "AB" gives 65 × 65599 + 66 = 4264001, which is bucket 1 of 10.
    uint32_t h = 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(key);
    switch (m_keyMode) {
    case KEYS_BYTES:
        for (int i = 0; i < length; ++i)
            h = h * 65599u + bytes[i];
        break;
    case KEYS_BYTES_NO_CASE:
        for (int i = 0; i < length; ++i)
            h = h * 65599u + UpperByte(bytes[i]);
        break;
    case KEYS_UTF16:
        // Lengths are in bytes, so the unit count is half; an odd last byte takes no part in the
        // hash.
        for (int i = 0; i < length / 2; ++i)
            h = h * 65599u + UnitAt(key, i);
        break;
    default:
        for (int i = 0; i < length / 2; ++i)
            h = h * 65599u + WideFoldCase(UnitAt(key, i));
        break;
    }
    return static_cast<int>(h % static_cast<uint32_t>(m_bucketCount));
}

bool CHashDictionary::KeysEqual(const Entry* entry, const void* key, int length) const {
    const unsigned char* bytes = static_cast<const unsigned char*>(key);
    switch (m_keyMode) {
    case KEYS_BYTES:
        return BytesEqual(entry->Key(), bytes, length, false);
    case KEYS_BYTES_NO_CASE:
        return BytesEqual(entry->Key(), bytes, length, true);
    case KEYS_UTF16:
        return WideCompareN(reinterpret_cast<const char16_t*>(entry->Key()), static_cast<const char16_t*>(key),
                            length / 2) == 0;
    default:
        return WideCompareNoCaseN(reinterpret_cast<const char16_t*>(entry->Key()), static_cast<const char16_t*>(key),
                                  length / 2) == 0;
    }
}

CHashDictionary::Entry* CHashDictionary::NewEntry(const void* key, int length, int32_t tag, void* value) const {
    if (length < 0)
        length = 0;
    // One allocation holds the entry and its key, which is why Key() can point just behind the
    // struct.
    void* storage = ::operator new(sizeof(Entry) + static_cast<size_t>(length));
    Entry* entry = new (storage) Entry{nullptr, nullptr, tag, value, length};
    unsigned char* copy = entry->Key();
    std::memset(copy, 0, static_cast<size_t>(length));
    // Copied as strncpy or wcsncpy would: up to the first zero element, the rest zero.
    if (m_keyMode == KEYS_BYTES || m_keyMode == KEYS_BYTES_NO_CASE) {
        const unsigned char* bytes = static_cast<const unsigned char*>(key);
        for (int i = 0; i < length && bytes[i]; ++i)
            copy[i] = bytes[i];
    } else {
        char16_t* units = reinterpret_cast<char16_t*>(copy);
        for (int i = 0; i < length / 2 && UnitAt(key, i); ++i)
            units[i] = UnitAt(key, i);
    }
    return entry;
}

void CHashDictionary::FreeEntry(Entry* entry) const {
    if (m_ownsValues)
        std::free(entry->value);
    // The entry was built by placement new in raw storage, so it is destroyed and its storage
    // released in two separate steps.
    entry->~Entry();
    ::operator delete(entry);
}

void CHashDictionary::LinkInOrder(Entry* entry) {
    // NewEntry leaves nextInOrder null, so the appended entry ends the list without further work.
    if (m_last)
        m_last->nextInOrder = entry;
    else
        m_first = entry;
    m_last = entry;
}

CHashDictionary::Entry* CHashDictionary::FindEntry(const void* key, int length, int32_t tag) const {
    for (Entry* entry = m_buckets[Hash(key, length)]; entry; entry = entry->nextInBucket) {
        // The length is checked first because KeysEqual reads that many bytes from both keys. A
        // stored tag equal to TAG_ANY cannot be singled out, since asking for it matches every
        // tag.
        if (entry->keyLength == length && (tag == TAG_ANY || entry->tag == tag) && KeysEqual(entry, key, length))
            return entry;
    }
    return nullptr;
}

bool CHashDictionary::Find(const void* key, int length, int32_t tag, void** value) const {
    const Entry* entry = FindEntry(key, length, tag);
    // A stored null and a missing entry both give a null value; only the return value tells them
    // apart.
    if (value)
        *value = entry ? entry->value : nullptr;
    return entry != nullptr;
}

void CHashDictionary::Insert(const void* key, int length, int32_t tag, void* value, bool noOrder) {
    Entry* entry = NewEntry(key, length, tag, value);
    // The new entry goes in front of any older one with the same key and tag, which lookups then
    // reach only after the newer one is removed.
    Entry*& head = m_buckets[Hash(key, length)];
    entry->nextInBucket = head;
    head = entry;
    if (!noOrder)
        LinkInOrder(entry);
    // A new head shifts the numbers of all entries behind it, so a remembered NthEntry place would
    // be wrong.
    ForgetWalk();
    m_modified = true;
}

bool CHashDictionary::FindOrInsert(const void* key, int length, int32_t tag, void* value, bool noOrder) {
    // With TAG_ANY an entry of any tag prevents the insertion. On false the offered value is
    // neither stored nor freed, so it stays with the caller even when the dictionary owns its
    // values.
    if (FindEntry(key, length, tag))
        return false;
    Insert(key, length, tag, value, noOrder);
    return true;
}

bool CHashDictionary::SetValue(const void* key, int length, int32_t tag, void* value) {
    Entry* entry = FindEntry(key, length, tag);
    if (!entry) {
        // The entry is left out of the insertion order, so NextInOrder does not visit it while
        // NthEntry does.
        Insert(key, length, tag, value, true);
        return true;
    }
    // Setting the pointer already stored must not free it, or the entry would keep a dangling
    // value.
    if (m_ownsValues && entry->value != value)
        std::free(entry->value);
    entry->value = value;
    m_modified = true;
    return true;
}

CHashDictionary::Entry* CHashDictionary::SetTag(const void* key, int length, int32_t tag, int32_t newTag) {
    Entry* entry = FindEntry(key, length, tag);
    if (entry) {
        // The tag is not hashed, so the entry stays in its bucket and a remembered NthEntry place
        // remains valid.
        entry->tag = newTag;
        m_modified = true;
    }
    return entry;
}

bool CHashDictionary::Remove(const void* key, int length, int32_t tag) {
    Entry* entry = FindEntry(key, length, tag);
    if (!entry)
        return false;
    RemoveEntry(key, length, entry);
    return true;
}

void CHashDictionary::RemoveEntry(const void* key, int length, Entry* entry) {
    // The entry does not store its hash, so the bucket is worked out again from the key. Walking
    // by the address of each link lets the head and later entries be unlinked the same way.
    Entry** link = &m_buckets[Hash(key, length)];
    while (*link && *link != entry)
        link = &(*link)->nextInBucket;
    if (!*link)
        return; // not an entry of this key's bucket
    *link = entry->nextInBucket;

    // An entry outside the insertion order (SetValue, or inserted with noOrder) is not found here.
    Entry** orderLink = &m_first;
    // Needed when the last entry goes: m_last steps back to it, or becomes null when the entry was
    // the only one. The list is singly linked, so finding the entry takes a walk from the start.
    Entry* previous = nullptr;
    while (*orderLink && *orderLink != entry) {
        previous = *orderLink;
        orderLink = &previous->nextInOrder;
    }
    if (*orderLink) {
        *orderLink = entry->nextInOrder;
        if (m_last == entry)
            m_last = previous;
    }
    FreeEntry(entry);
    ForgetWalk();
    m_modified = true;
}

void CHashDictionary::CopyOut(const Entry* entry, void* keyBuffer, int* length, int32_t* tag, void** value) {
    // The buffer must have room for the whole stored key; a first call with a null buffer can ask
    // for the length.
    if (keyBuffer)
        std::memcpy(keyBuffer, entry->Key(), static_cast<size_t>(entry->keyLength));
    if (length)
        *length = entry->keyLength;
    if (tag)
        *tag = entry->tag;
    if (value)
        *value = entry->value;
}

const CHashDictionary::Entry* CHashDictionary::NextInOrder(const Entry* entry, void* keyBuffer, int* length,
                                                           int32_t* tag, void** value) const {
    // The cursor is read here, so an entry must not be removed before the one after it has been
    // fetched. An entry outside the insertion order has no successor and ends the walk at once.
    const Entry* next = entry ? entry->nextInOrder : m_first;
    if (next)
        CopyOut(next, keyBuffer, length, tag, value);
    return next;
}

const CHashDictionary::Entry* CHashDictionary::NextInOrderStr(const Entry* entry, CCharString& key, int32_t* tag,
                                                              void** value) const {
    const Entry* next = NextInOrder(entry, nullptr, nullptr, tag, value);
    // At the end of the list key keeps its previous content.
    if (next)
        key = CCharString(reinterpret_cast<const char*>(next->Key()), next->keyLength);
    return next;
}

int CHashDictionary::NthEntry(int position, int32_t tag, void* keyBuffer, int* length, int32_t* tagOut,
                              void** value) const {
    // From where the last call stopped when the position lies at or beyond it, else from the first bucket.
    WalkPlace place;
    const Entry* entry = m_buckets[0];
    // With two entries in bucket 0, none in bucket 1 and one in bucket 2, a call with position 2
    // resumes behind the second entry, finds that chain finished, passes the empty bucket and
    // returns 3. A position below the remembered number starts over, since chains cannot be walked
    // backwards.
    if (m_walk.entry && position >= m_walk.number) {
        place = m_walk;
        entry = m_walk.entry->nextInBucket;
    }
    for (;;) {
        for (; entry; entry = entry->nextInBucket) {
            ++place.number;
            // Entries of other tags are counted too, so a number means the same entry whatever tag
            // is asked for. Here 0 stands for any tag, not TAG_ANY as in lookups.
            if (place.number > position && (tag == 0 || entry->tag == tag)) {
                place.entry = entry;
                // This writes to the dictionary although the method is const, so simultaneous
                // calls on one dictionary need a lock.
                m_walk = place;
                CopyOut(entry, keyBuffer, length, tagOut, value);
                return place.number;
            }
        }
        if (++place.bucket >= m_bucketCount)
            return 0;
        entry = m_buckets[place.bucket];
    }
}
