#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/resource_module.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CDiskFile;

// The bytes of a catalogue image: a data resource of the resource module (read in place), or a file read on demand.
class CCatalogSource {
public:
    enum : int { KIND_RESOURCE = 0, KIND_FILE = 1 };

    CCatalogSource();
    CCatalogSource(const CCatalogSource&) = delete;
    CCatalogSource& operator=(const CCatalogSource&) = delete;
    // A file source closes its file; a resource source just drops the resource.
    ~CCatalogSource();

    // Kind 0: the data resource of the type and id in the module (null: none); whether it exists. Without it every
    // read fails.
    bool FromResource(unsigned id, const CResourceModule* module, unsigned type = CResourceModule::TYPE_CATALOG);
    // Kind 1: the catalogue file at the path, opened for reading; whether it opened.
    bool FromFile(const char* path);
    // Kind 1: an open file, which the source now owns.
    void FromDiskFile(std::unique_ptr<CDiskFile> file);
    int GetKind() const { return m_kind; }

    // Copies up to n bytes from the offset into the destination; `copied` (when given) receives how many. A file
    // reads up to n bytes with CDiskFile::Read (the stop flag is not used) and fails only without a file or when
    // CDiskFile::Seek fails. A resource
    // fails without a resource or when the offset lies past its end; otherwise it is true at once for n = 0, and else
    // copies the byte at the offset (whatever it is), then further bytes until n are copied, the resource ends, or,
    // with `stopAfterZero`, one of these further bytes was a zero.
    bool ReadAt(uint32_t offset, uint32_t n, bool stopAfterZero, unsigned char* destination,
                uint32_t* copied = nullptr) const;

private:
    void Close();

    int m_kind = KIND_RESOURCE;
    const CByteBuffer* m_resource = nullptr;
    std::unique_ptr<CDiskFile> m_file;
};

// A read-only table mapping 16-bit keys to short names and names back to keys, each with a value byte, read in place
// from a catalogue image. The image (big-endian throughout, offsets from its start):
//
//   0       2        N1, the number of slots of the key table (more than PROBE_STEP)
//   2       2        N2, the number of slots of the name table (more than PROBE_STEP)
//   4       2        not read
//   6       4 × N1   key table: slots of {key: 16 bits, record offset: 16 bits}; key 0xFFFF marks an empty slot
//   6+4×N1  4 × N2   name table: slots of the same form
//   record  ≤ 128    one value byte, the name's bytes (at most 126), a zero byte
//
// A key's home slot is key mod N1, a name's is HashName mod N2; probing steps on by PROBE_STEP slots, wrapping once
// past the end, and ends at an empty slot or back at the home slot. Only the two slot tables are held in memory;
// records are read at each lookup, except that NamedValueFromKey remembers what it has read and KeyFromName the names
// it found last. Every lookup that probes a table holds its write lock.
class CResourceCatalog {
public:
    enum : unsigned {
        VALUE_WIDTH = 1,
        PROBE_STEP = 79,
        EMPTY_KEY = 0xFFFF,
        HEADER_SIZE = 6,
        SLOT_SIZE = 4,
        RECORD_SIZE = 128,
        MAX_NAME_LENGTH = RECORD_SIZE - 2,
    };

    // Loads the header and both slot tables from the source, which the catalogue uses but does not own: it must
    // outlive the catalogue. An image whose header or tables cannot be read whole, or whose tables have no more slots
    // than PROBE_STEP, leaves a catalogue that finds nothing.
    explicit CResourceCatalog(const CCatalogSource& source);
    CResourceCatalog(const CResourceCatalog&) = delete;
    CResourceCatalog& operator=(const CResourceCatalog&) = delete;

    bool IsLoaded() const { return m_keySlots != 0; }
    unsigned GetKeySlots() const { return m_keySlots; }
    unsigned GetNameSlots() const { return m_nameSlots; }

    // The name of a key (at most 127 bytes) and its value byte; returns the name's length. 0 when absent: the name is
    // then empty and the value untouched.
    int NameFromKey(unsigned key, CCharString& name, unsigned char* value = nullptr) const;
    // The same into a buffer of `size` bytes: at most size − 1 name bytes, terminated; the buffer holds an empty text
    // when the key is absent.
    int NameFromKeyBuf(unsigned key, char* buffer, int size, unsigned char* value = nullptr) const;
    // The value byte of a key's record; 0 when absent.
    unsigned char ValueFromKey(unsigned key) const;
    // The value byte of a key whose record holds a name; -1 when the key is absent or its name is empty. Each key's
    // answer is read once and then remembered, since readers ask it for every character of a text.
    int NamedValueFromKey(unsigned key) const {
        if (m_namedValues && key < PAGES * PAGE_KEYS) {
            if (const NamedValuePage* page = m_namedValues[key / PAGE_KEYS].get()) {
                if (const int value = (*page)[key % PAGE_KEYS]; value != NOT_READ)
                    return value;
            }
        }
        return RememberNamedValue(key);
    }
    // The key of a name and its value byte; 0 when absent (the value is then untouched). A name found is remembered
    // in place of the last one of its home slot (readers look up the same few commands in every paragraph).
    unsigned KeyFromName(const char* bytes, int length, unsigned char* value = nullptr) const;
    unsigned KeyFromNameStr(const CCharString& text, unsigned char* value = nullptr) const;
    // The home slot of a name in the name table; 0 without a table.
    unsigned HashName(const char* bytes, int length) const;

    // The 16-bit name hash before the mod N2: over the bytes b (unsigned), h ^= ((b[i] × 128) + b[i + 1]) >> (i mod 4)
    // for i = 0, 2, 4, … while i < length − 1, then for an odd length h ^= b[length − 1] << ((length − 1) mod 4).
    static unsigned NameHash(const char* bytes, int length);
    // The slot after `slot` in a probe of a table of `slotCount` slots (slotCount > PROBE_STEP).
    static unsigned NextSlot(unsigned slot, unsigned slotCount) {
        slot += PROBE_STEP;
        return slot >= slotCount ? slot - slotCount : slot;
    }

private:
    // Loads one slot table, converting its 16-bit fields to the machine's order; false when it cannot be read whole.
    bool LoadTable(CByteBuffer& table, uint32_t offset, unsigned slotCount);
    // The record offset of a key's slot; false when the key is absent.
    bool FindKey(unsigned key, uint32_t& recordOffset) const;
    // Reads a record of up to n bytes into `record` (RECORD_SIZE + 1 bytes, zero-filled first).
    bool ReadRecord(uint32_t recordOffset, uint32_t n, unsigned char* record) const;
    // NamedValueFromKey for a key not remembered yet: read from its record, and remembered unless the read failed.
    int RememberNamedValue(unsigned key) const;
    // NamedValueFromKey read from the record; `lasting` is false when the record could not be read.
    int ReadNamedValue(unsigned key, bool& lasting) const;

    // The remembered answers of NamedValueFromKey, in pages of 256 keys made on first use; NOT_READ for a key not
    // asked yet.
    enum : unsigned { PAGE_KEYS = 256, PAGES = 0x10000 / PAGE_KEYS };
    static constexpr int16_t NOT_READ = -2;
    using NamedValuePage = std::array<int16_t, PAGE_KEYS>;
    mutable std::unique_ptr<std::unique_ptr<NamedValuePage>[]> m_namedValues;

    // The names KeyFromName found, by home slot modulo FOUND_NAMES; made on first use.
    enum : unsigned { FOUND_NAMES = 256 };
    struct FoundName {
        std::string name;
        unsigned key = 0;
        unsigned char value = 0;
    };
    mutable std::unique_ptr<FoundName[]> m_foundNames;

    unsigned m_keySlots = 0;
    unsigned m_nameSlots = 0;
    uint32_t m_keyTableOffset = HEADER_SIZE;
    uint32_t m_nameTableOffset = HEADER_SIZE;
    mutable CByteBuffer m_keyTable;
    mutable CByteBuffer m_nameTable;
    const CCatalogSource* m_source;
};
