#pragma once

#include "latex_document.h"
#include "record_keys.h"

#include "storage/style_filter_api.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// What one open of the filter reads, handed out through the entries: the records one after another, then the
// preamble block and the front matter. Everything handed out stays valid until the session ends.
class CFilterSession {
public:
    // Reads the file with the filter's data file and the style folder; > 0 success, 0 an empty file, < 0 when it
    // cannot be read.
    int Open(const std::string& path, const std::string& dataPath, const std::string& styleFolder);
    const StyleFilterRecord* NextRecord();
    const StyleFilterPreamble* Preamble();
    const StyleFilterFrontItem* FrontMatter();
    bool HasDefinitions() const { return !m_document.definitions.empty(); }
    // What the file read needs of a typesetting run, as a save of it reports it.
    int GetTypesetNeeds() const { return m_typesetNeeds; }
    // The definition at the cursor into the buffers (cut to their capacity); the next cursor, 0 past the last.
    intptr_t NextDefinition(intptr_t cursor, char* name, char* text, int32_t capacity, int32_t* number) const;

    // The slots of the preamble block this filter fills.
    enum : int {
        SLOT_OTHER_LINES = 2,
        SLOT_CLASS_LINE = 3,
        SLOT_PACKAGES = 4,
        // The time of the last save, which the program stamps before every save.
        SLOT_SAVED_TIME = 11,
        SLOT_FLAGS = 16,
        SLOT_UNSET_INTEGER = 29,
        SLOT_TRAILER = 47,
        SLOT_ENCODING = 48,
        // The byte-order mark that opens the file.
        SLOT_BYTE_ORDER_MARK = 49,
        // Set for a file without a class line (a chapter or a fragment): the class line the program keeps in its
        // place is none of the file's.
        SLOT_WITHOUT_CLASS_LINE = 50,
        // The class line as the file has it.
        SLOT_CLASS_SOURCE = 51,
        SLOT_GRAPHICS_OPTIONS = 60
    };
    enum : int32_t { FLAG_DOCUMENT_CLASS = 0x400 };

private:
    void BuildPreamble();
    void BuildFrontMatter();
    void SetSlot(int slot, const std::string& text);
    // The key entries and input-field texts of the record handed out.
    void FillKeys(const std::string& record);

    CLatexDocument m_document;
    int m_typesetNeeds = 0;
    size_t m_next = 0;
    StyleFilterRecord m_record{};
    CRecordKeys m_keys;
    std::vector<StyleFilterKeyEntry> m_keyEntries;
    std::vector<const StyleFilterKeyEntry*> m_keyPointers;
    std::vector<StyleFilterText> m_fieldEntries;
    std::vector<const StyleFilterText*> m_fieldPointers;
    std::array<std::string, STYLE_FILTER_PREAMBLE_SLOTS> m_slotTexts;
    StyleFilterPreamble m_preamble{};
    std::vector<StyleFilterFrontItem> m_front;
};
