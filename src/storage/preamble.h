#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "storage/doc_class_record.h"
#include "storage/preamble_links.h"

#include <cstdint>
#include <memory>
#include <string>

class CPreambleText;

// Everything a document knows about itself outside its paragraphs: 64 numbered slots of typed values (class line,
// summary, page setup, definitions, links, form attributes, what the style filter reports) and two words. It goes to
// and from the style filter as a text block, and into the working file as a chunk stream of typed records.
class CPreamble {
public:
    enum : int { SLOT_COUNT = 64 };
    // Slot types as SetSlot takes them; a slot of raw bytes reports TYPE_RAW.
    enum : int {
        TYPE_EMPTY = 0,
        TYPE_RAW = 1,
        TYPE_BYTE_BUFFER = 2,
        TYPE_CLASS_RECORD = 3,
        TYPE_CLEAR = 4, // empties the slot without marking the preamble dirty
        TYPE_INTEGER = 5,
        TYPE_TEXT = 6,
        TYPE_LENGTH = 7, // the slot carries only its length
        TYPE_LINK_LIST = 8,
    };
    // Slots this class gives a meaning to.
    enum : int {
        SLOT_CLASS = 3,
        SLOT_PACKAGES = 4,
        SLOT_BIBLIOGRAPHY_MODE = 8, // an integer: BIBLIOGRAPHY_BIBTEX, else a manual bibliography
        SLOT_NOTE = 15,
        SLOT_FLAGS = 16, // the flags word, in the text block only
        SLOT_DEFINITIONS_FIRST = 19,
        SLOT_DEFINITIONS_LAST = 23,
        SLOT_SECOND_WORD = 24, // the second word, in the text block only
        SLOT_CLASS_EXTRA = 25,
        SLOT_STYLE_FILE_PATH = 26,
        SLOT_CLOSE_STATUS = 28, // the low 16 bits of the filter's close status, as a length
        SLOT_NEW_MINUS_ONE = 29,
        SLOT_STYLE_FILE_NAME = 30,
        SLOT_STYLE_FOLDER = 31,
        SLOT_LINKS = 32,
        SLOT_FORM = 59, // the attribute text of the document's form: its METHOD and ACTION
    };
    // The bibliography modes of SLOT_BIBLIOGRAPHY_MODE.
    enum : int { BIBLIOGRAPHY_MANUAL = 1, BIBLIOGRAPHY_BIBTEX = 2 };
    // Flags word: the class line is written as "\documentclass" (clear: "\documentstyle").
    // FLAG_READ_ONLY_LATEX: the saved LaTeX file is made read-only.
    // FLAG_NOTE: the style filter left a note for the user in SLOT_NOTE. FLAG_NO_ABSTRACT: the front matter is not
    // written. FLAG_KEEP_WORKING_COPY: the working file is kept beside the document when it is saved, which
    // FLAGS_WITHDRAW_KEEP withdraw together with FLAG_NO_LATEX (an ordinary save writes no LaTeX).
    enum : int {
        FLAG_READ_ONLY_LATEX = 0x10,
        FLAG_NO_ABSTRACT = 0x20,
        FLAG_NOTE = 0x40,
        FLAG_DOCUMENTCLASS = 0x400,
        FLAG_KEEP_WORKING_COPY = 0x800,
        FLAG_NO_LATEX = 0x1000,
        FLAGS_WITHDRAW_KEEP = 0x20 | 0x200,
    };
    // Chunks of the stored form: at most this many bytes; items are added while fewer than ITEM_ROOM are used.
    enum : uint32_t { CHUNK_BYTES = 29998, ITEM_ROOM = 29986, ITEM_HEAD = 12, WORDS_HEAD = 8 };

    // Where the chunk writer stands: the slot and the offset inside that slot's data.
    struct ChunkCursor {
        int slot = 0;
        uint32_t offset = 0;
    };

    CPreamble();
    CPreamble(const CPreamble&) = delete;
    CPreamble& operator=(const CPreamble&) = delete;
    ~CPreamble();

    bool IsDirty() const { return m_dirty; }
    void ClearDirty() { m_dirty = false; }
    int GetFlags() const { return m_flags; }
    // The second word is the save class: the formatter passes (1 to 3) the LaTeX file last written (saved or
    // exported for typesetting) needs; 0 before any.
    int GetSecondWord() const { return m_secondWord; }
    void SetSecondWord(int word) { m_secondWord = word; }

    // Types 1 (a copy of `length` bytes), 4, 5 (the integer is `length`), 6 (a copy of `length` bytes of text) and
    // 7 (`length` alone). Every type but 4 marks the preamble dirty. False for a slot outside 0 to 63 or another
    // type.
    bool SetSlot(int index, const void* value, int length, int type);
    bool SetSlot(int index, const CByteBuffer& buffer);
    bool SetSlot(int index, std::unique_ptr<CDocClassRecord> record);
    bool SetSlot(int index, CPreambleLinkList links);
    // False for an empty slot; else the type (TYPE_RAW for raw bytes), the value (raw bytes, text bytes, the byte
    // buffer, the class record or the link list; null for types 5 and 7) and the length (the byte count for types 1
    // and 6, the integer for types 5 and 7).
    bool GetSlot(int index, const void*& value, int& length, int& type) const;
    int GetSlotType(int index) const;
    // The filter's close status of the LaTeX file last read or written (SLOT_CLOSE_STATUS); 0 without one.
    int GetCloseStatus() const;
    // The slot's raw bytes; false without any.
    bool GetSlotRawText(int index, CCharString& text) const;
    // The text of a slot of text or raw bytes, up to its first NUL; false for a slot of another kind or none.
    bool GetSlotString(int index, CCharString& text) const;
    // The raw bytes with a NUL when they fit the capacity; else false.
    bool GetSlotText(int index, char* buffer, int capacity) const;
    // Replaces the raw bytes; does not mark the preamble dirty.
    bool SetSlotRaw(int index, const void* bytes, int length);
    const CDocClassRecord* GetClassRecord() const;
    const CPreambleLinkList* GetLinks() const;

    // The flags word; the class record's command follows FLAG_DOCUMENTCLASS.
    void SetFlags(int flags);
    // Every slot freed, both words 0, slot 29 the length -1.
    void Clear();
    void Assign(const CPreamble& other);
    // Slot 3 the record of "\documentclass{article}", FLAG_DOCUMENTCLASS set.
    void SetDefaultClass();

    // From the text block the style filter gave after reading a document, and into the block it takes to write one.
    void ImportText(const CPreambleText& block);
    void ExportText(CPreambleText& block) const;

    // Fills one chunk from the cursor (start at slot 0, offset 0); false once every slot is written.
    bool WriteChunk(CByteBuffer& buffer, ChunkCursor& cursor) const;
    // Takes chunk `index` of the stream; chunk 0 clears the preamble first. False when the chunk does not read.
    bool ReadChunk(const CByteBuffer& buffer, int index);

    // The OR of the bits of all links; the HREF value of the first link whose bits meet the mask.
    int GetLinkTypes() const;
    CCharString FindLinkByType(int mask) const;

private:
    struct Slot {
        int type = TYPE_EMPTY;
        int length = 0;
        bool hasRaw = false;
        std::string raw;
        std::string text;
        CByteBuffer buffer;
        std::unique_ptr<CDocClassRecord> record;
        std::unique_ptr<CPreambleLinkList> links;
    };

    static bool IsSlot(int index) { return index >= 0 && index < SLOT_COUNT; }
    // The type an item of the stored form names, and its data.
    int StoredType(const Slot& slot) const { return slot.hasRaw && slot.type == TYPE_EMPTY ? TYPE_RAW : slot.type; }
    std::string ItemData(const Slot& slot) const;
    // One item of a chunk, with the data that continues the item before it when it names the same slot and type.
    bool ReadItem(int index, int type, const unsigned char* data, uint32_t count);

    bool m_dirty = false;
    int m_flags = 0;
    int m_secondWord = 0;
    Slot m_slots[SLOT_COUNT];
    // The item read last: a class record or link list split over chunks is taken whole once all its bytes are in.
    int m_lastItemSlot = -1;
    int m_lastItemType = TYPE_EMPTY;
    std::string m_itemBytes;
};
