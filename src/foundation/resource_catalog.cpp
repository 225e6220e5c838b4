/*
 * Finds names and value bytes by 16-bit key, and keys by name, in a catalogue image.
 * CCatalogSource hides whether the image is a resource or a file behind ReadAt, and the
 * CResourceCatalog constructor uses it to load the header and both slot tables. A lookup probes a
 * table for a record offset and then reads that record through the source. The lookups are const
 * but fill mutable caches, so threads that share a catalogue need their own synchronisation.
 */
#include "foundation/resource_catalog.h"

#include "foundation/disk_file.h"

#include <cstring>

namespace {

struct Slot {
    uint16_t key;
    uint16_t recordOffset;
};

// Slot s of a loaded table, whose fields are already in the machine's order.
Slot SlotAt(const unsigned char* table, unsigned s) {
    Slot slot;
    // Copying the bytes avoids any demand on the alignment of the table. Slot 80 has its key at
    // byte 320 and its record offset at byte 322; the caller keeps s below the slot count.
    std::memcpy(&slot.key, table + s * CResourceCatalog::SLOT_SIZE, 2);
    std::memcpy(&slot.recordOffset, table + s * CResourceCatalog::SLOT_SIZE + 2, 2);
    return slot;
}

// Holds a table's write lock for the length of one lookup; `data` is null when the lock was refused.
class CTableLock {
public:
    explicit CTableLock(CByteBuffer& table) : m_table(table), data(table.LockWrite()) {}
    ~CTableLock() {
        if (data)
            m_table.UnlockWrite();
    }
    // A copy would unlock the table a second time in its destructor.
    CTableLock(const CTableLock&) = delete;
    CTableLock& operator=(const CTableLock&) = delete;

private:
    CByteBuffer& m_table;

public:
    const unsigned char* const data;
};

// Length of the name in a record read into a zero-filled buffer: the bytes after the value byte up to the zero
// byte, at most 127.
int RecordNameLength(const unsigned char* record) {
    return static_cast<int>(strnlen(reinterpret_cast<const char*>(record + 1), CResourceCatalog::RECORD_SIZE - 1));
}

} // namespace

CCatalogSource::CCatalogSource() = default;

CCatalogSource::~CCatalogSource() {
    Close();
}

void CCatalogSource::Close() {
    m_file.reset();
    // The resource belongs to the module, so the pointer is dropped and nothing is freed.
    m_resource = nullptr;
}

bool CCatalogSource::FromResource(unsigned id, const CResourceModule* module, unsigned type) {
    Close();
    m_kind = KIND_RESOURCE;
    // The source keeps just this pointer, so the resource has to stay in place for as long as the
    // source is read.
    m_resource = module ? module->FindData(type, id) : nullptr;
    return m_resource != nullptr;
}

bool CCatalogSource::FromFile(const char* path) {
    Close();
    // Set before the path is checked, so after a failed open ReadAt takes the file branch and
    // fails for want of a file.
    m_kind = KIND_FILE;
    if (!path)
        return false;
    // Records start below 65536: a buffer that holds them all serves every lookup after the first without a read of
    // the file, where a smaller one would be refilled for most lookups.
    constexpr int bufferSize = 0x10000 + CResourceCatalog::RECORD_SIZE;
    // The size is 65664 bytes. A record at the highest 16-bit offset, 65535, ends by byte 65663
    // and still fits.
    auto file = std::make_unique<CDiskFile>(CPathName::FromNative(path), CDiskFile::OPEN_READ, bufferSize);
    if (!file->IsOpen())
        return false;
    m_file = std::move(file);
    return true;
}

void CCatalogSource::FromDiskFile(std::unique_ptr<CDiskFile> file) {
    Close();
    m_kind = KIND_FILE;
    m_file = std::move(file);
}

bool CCatalogSource::ReadAt(uint32_t offset, uint32_t n, bool stopAfterZero, unsigned char* destination,
                            uint32_t* copied) const {
    // Cleared first, so that a failed read reports 0 bytes.
    if (copied)
        *copied = 0;
    if (m_kind == KIND_FILE) {
        if (!m_file || m_file->Seek(offset) != CDiskFile::FILE_OK)
            return false;
        int count = 0;
        // A short read still returns true, so a caller that needs the full length has to compare
        // the copied count, as the constructor and LoadTable do.
        m_file->Read(destination, static_cast<int>(n), count);
        if (copied)
            *copied = static_cast<uint32_t>(count);
        return true;
    }
    if (!m_resource)
        return false;
    // Has to come before the copy below, which writes the first byte without looking at n.
    if (n == 0)
        return true;
    const uint32_t length = m_resource->GetLength();
    // This test also keeps the subtraction below from wrapping. With length 12, offset 10 and n
    // 128, two bytes are copied and the read succeeds.
    if (offset >= length)
        return false;
    const unsigned char* bytes = m_resource->GetData() + offset;
    const uint32_t available = length - offset;
    // The first byte (a record's value byte) is copied whatever it is; a zero among the following bytes ends the copy.
    destination[0] = bytes[0];
    uint32_t count = 1;
    while (count < n && count < available) {
        const unsigned char byte = bytes[count];
        destination[count++] = byte;
        if (stopAfterZero && byte == 0)
            break;
    }
    if (copied)
        *copied = count;
    return true;
}

CResourceCatalog::CResourceCatalog(const CCatalogSource& source) : m_source(&source) {
    unsigned char header[HEADER_SIZE];
    uint32_t copied = 0;
    // The slot counts are still 0 on each early return, which is what makes IsLoaded false.
    if (!source.ReadAt(0, HEADER_SIZE, false, header, &copied) || copied != HEADER_SIZE)
        return;
    const unsigned keySlots = header[0] << 8 | header[1];
    const unsigned nameSlots = header[2] << 8 | header[3];
    // NextSlot subtracts the slot count at most once. With 50 slots, slot 49 would step to 128 -
    // 50 = 78, outside the table, and with exactly 79 slots the probe would never leave its home
    // slot.
    if (keySlots <= PROBE_STEP || nameSlots <= PROBE_STEP)
        return;
    // The name table follows the key table directly: 100 key slots put it at 6 + 400 = 406.
    m_nameTableOffset = HEADER_SIZE + SLOT_SIZE * keySlots;
    if (!LoadTable(m_keyTable, m_keyTableOffset, keySlots) || !LoadTable(m_nameTable, m_nameTableOffset, nameSlots)) {
        m_keyTable.SetLength(0);
        m_nameTable.SetLength(0);
        return;
    }
    // Set last, because a non-zero key slot count is what tells the lookups that both tables are
    // usable.
    m_keySlots = keySlots;
    m_nameSlots = nameSlots;
}

bool CResourceCatalog::LoadTable(CByteBuffer& table, uint32_t offset, unsigned slots) {
    const uint32_t size = SLOT_SIZE * slots;
    if (!table.Reserve(size))
        return false;
    unsigned char* data = table.LockWrite();
    if (!data)
        return false;
    uint32_t copied = 0;
    const bool read = m_source->ReadAt(offset, size, false, data, &copied) && copied == size;
    if (read) {
        for (uint32_t i = 0; i < size; i += 2) {
            // The bytes 12 34 (hex) become the word 0x1234, stored in the machine's own order so
            // that SlotAt can copy it as it is.
            const uint16_t word = static_cast<uint16_t>(data[i] << 8 | data[i + 1]);
            std::memcpy(data + i, &word, 2);
        }
    }
    // Reached after a failed read too, so the lock is always given back; the length then becomes
    // 0.
    table.UnlockWrite();
    table.SetLength(read ? size : 0);
    return read;
}

bool CResourceCatalog::FindKey(unsigned key, uint32_t& recordOffset) const {
    // EMPTY_KEY has to be refused here, since it would match the first empty slot and return that
    // slot's offset as a record.
    if (!IsLoaded() || key >= EMPTY_KEY)
        return false;
    CTableLock lock(m_keyTable);
    if (!lock.data)
        return false;
    // With 100 slots, key 250 starts at slot 50 and goes on to 29 (129 - 100), then 8 (108 - 100).
    const unsigned home = key % m_keySlots;
    unsigned s = home;
    for (Slot slot = SlotAt(lock.data, s); slot.key != key; slot = SlotAt(lock.data, s)) {
        if (slot.key == EMPTY_KEY)
            return false;
        s = NextSlot(s, m_keySlots);
        // Ends the search in a table without empty slots; stepping by a fixed distance modulo the
        // slot count must come back to the home slot.
        if (s == home)
            return false;
    }
    recordOffset = SlotAt(lock.data, s).recordOffset;
    return true;
}

bool CResourceCatalog::ReadRecord(uint32_t recordOffset, uint32_t n, unsigned char* record) const {
    // ReadAt fills at most RECORD_SIZE bytes, so the extra last byte stays zero and the name is
    // terminated even when the record has no zero byte of its own.
    std::memset(record, 0, RECORD_SIZE + 1);
    return m_source->ReadAt(recordOffset, n < RECORD_SIZE ? n : RECORD_SIZE, true, record);
}

int CResourceCatalog::NameFromKey(unsigned key, CCharString& name, unsigned char* value) const {
    uint32_t recordOffset = 0;
    unsigned char record[RECORD_SIZE + 1];
    if (!FindKey(key, recordOffset) || !ReadRecord(recordOffset, RECORD_SIZE, record)) {
        name.Empty();
        return 0;
    }
    if (value)
        *value = record[0];
    // A record with an empty name also returns 0, but its value byte has been stored by then,
    // unlike for an absent key.
    const int length = RecordNameLength(record);
    name = CCharString(reinterpret_cast<const char*>(record + 1), length);
    return length;
}

int CResourceCatalog::NameFromKeyBuf(unsigned key, char* buffer, int size, unsigned char* value) const {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    uint32_t recordOffset = 0;
    unsigned char record[RECORD_SIZE + 1];
    // Reading `size` bytes gives the value byte and size - 1 name bytes, as many as fit before the
    // terminator. A buffer of 8 takes up to 7 name bytes.
    if (!FindKey(key, recordOffset) || !ReadRecord(recordOffset, static_cast<uint32_t>(size), record))
        return 0;
    if (value)
        *value = record[0];
    int length = RecordNameLength(record);
    if (length > size - 1)
        length = size - 1;
    std::memcpy(buffer, record + 1, length);
    buffer[length] = 0;
    return length;
}

unsigned char CResourceCatalog::ValueFromKey(unsigned key) const {
    uint32_t recordOffset = 0;
    unsigned char record[RECORD_SIZE + 1];
    if (!FindKey(key, recordOffset) || !ReadRecord(recordOffset, 1, record))
        return 0;
    // A stored value of 0 looks the same as an absent key; NamedValueFromKey tells them apart.
    return record[0];
}

int CResourceCatalog::ReadNamedValue(unsigned key, bool& lasting) const {
    lasting = true;
    uint32_t recordOffset = 0;
    if (!FindKey(key, recordOffset))
        return -1;
    // Two bytes of the record are enough to tell a present name from an empty one.
    unsigned char record[RECORD_SIZE + 1];
    lasting = ReadRecord(recordOffset, 2, record);
    // A record of value 5 and name "b" gives 5; value 5 with an empty name gives -1.
    return lasting && record[1] != 0 ? record[0] : -1;
}

int CResourceCatalog::RememberNamedValue(unsigned key) const {
    // Keys that no slot can hold are answered at once, without a page.
    if (!IsLoaded() || key >= EMPTY_KEY)
        return -1;
    if (!m_namedValues)
        m_namedValues = std::make_unique<std::unique_ptr<NamedValuePage>[]>(PAGES);
    std::unique_ptr<NamedValuePage>& page = m_namedValues[key / PAGE_KEYS];
    if (!page) {
        page = std::make_unique<NamedValuePage>();
        // NOT_READ (-2) lies outside the possible answers, -1 and 0 to 255, so a remembered -1 is
        // not looked up again.
        page->fill(NOT_READ);
    }
    bool lasting = true;
    const int value = ReadNamedValue(key, lasting);
    // Key 0x1234 is entry 52 of page 18. A failed record read leaves NOT_READ in place, so the
    // next call tries again.
    if (lasting)
        (*page)[key % PAGE_KEYS] = static_cast<int16_t>(value);
    return value;
}

unsigned CResourceCatalog::KeyFromName(const char* bytes, int length, unsigned char* value) const {
    if (!IsLoaded() || !bytes || length < 0)
        return 0;
    const unsigned home = HashName(bytes, length);
    if (!m_foundNames)
        m_foundNames = std::make_unique<FoundName[]>(FOUND_NAMES);
    // Home slots 5 and 261 share an entry, so the name has to be compared as well. Key 0 marks an
    // unused entry.
    FoundName& found = m_foundNames[home % FOUND_NAMES];
    if (found.key != 0 && found.name.compare(0, std::string::npos, bytes, static_cast<size_t>(length)) == 0) {
        if (value)
            *value = found.value;
        return found.key;
    }
    CTableLock lock(m_nameTable);
    if (!lock.data)
        return 0;
    unsigned s = home;
    for (Slot slot = SlotAt(lock.data, s); slot.key != EMPTY_KEY; slot = SlotAt(lock.data, s)) {
        unsigned char record[RECORD_SIZE + 1];
        // A record that cannot be read ends the whole search, because the name might be the one in
        // it.
        if (!ReadRecord(slot.recordOffset, RECORD_SIZE, record))
            return 0;
        // Without the length test, strncmp would accept a prefix: "b" would match a record named
        // "bold".
        if (RecordNameLength(record) == length &&
            std::strncmp(reinterpret_cast<const char*>(record + 1), bytes, static_cast<size_t>(length)) == 0) {
            found.name.assign(bytes, static_cast<size_t>(length));
            found.key = slot.key;
            found.value = record[0];
            if (value)
                *value = record[0];
            return slot.key;
        }
        s = NextSlot(s, m_nameSlots);
        if (s == home)
            return 0;
    }
    return 0;
}

unsigned CResourceCatalog::KeyFromNameStr(const CCharString& text, unsigned char* value) const {
    return KeyFromName(text.GetString(), text.GetLength(), value);
}

unsigned CResourceCatalog::NameHash(const char* bytes, int length) {
    // Read as unsigned, since bytes from 0x80 up could otherwise be negative and change the hash.
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    unsigned h = 0;
    // The image's name table is laid out by this hash, so a change here would make its names
    // unfindable. "abc" gives 97 × 128 + 98 = 12514 for the first pair, then XOR 99 << 2 = 396 for
    // the odd last byte: 12654.
    for (int i = 0; i < length - 1; i += 2)
        h ^= ((b[i] * 128u) + b[i + 1]) >> (i % 4);
    if (length > 0 && length % 2 != 0)
        h ^= static_cast<unsigned>(b[length - 1]) << ((length - 1) % 4);
    return h & 0xFFFF;
}

unsigned CResourceCatalog::HashName(const char* bytes, int length) const {
    // The test avoids a division by zero in a catalogue that did not load. With 100 slots, "abc"
    // has home slot 54.
    return m_nameSlots ? NameHash(bytes, length) % m_nameSlots : 0;
}
