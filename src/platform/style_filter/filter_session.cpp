/*
 * Reads a whole LaTeX file at the open and hands it out as plain pointers and lengths. Open stores
 * the parsed document and builds the preamble block and the front-matter list at once, while
 * NextRecord steps through the records with a cursor that only moves forward. The pointers lead
 * into strings the session itself holds, so the document must not change after the open. One
 * record structure, with its key and field arrays, serves each call of NextRecord and is refilled
 * there.
 */
#include "filter_session.h"

#include "class_line.h"
#include "latex_file_reader.h"
#include "slot_comment.h"
#include "typeset_needs.h"

#include <algorithm>

int CFilterSession::Open(const std::string& path, const std::string& dataPath, const std::string& styleFolder) {
    std::string source;
    if (!CLatexFileReader::ReadBytes(path, source))
        return -1;
    m_document = CLatexFileReader(dataPath, styleFolder).Read(source, DocumentFolder(path));
    // Taken from the raw bytes, as CFilterSave::Close takes them from the text it writes, so that
    // a read and a save report by the same measure.
    m_typesetNeeds = TypesetNeedsOf(source);
    // The records point into the document, not into the source, which goes now.
    BuildPreamble();
    BuildFrontMatter();
    // An empty file is an empty document: a document of nothing but blanks saves to one.
    return 1;
}

const StyleFilterRecord* CFilterSession::NextRecord() {
    m_record = StyleFilterRecord{};
    // Past the last record the caller gets the cleared structure, not null, and the cursor stays
    // where it is, so further calls give the same.
    if (m_next >= m_document.records.size())
        return &m_record;
    const std::string& text = m_document.records[m_next++];
    m_record.code = STYLE_FILTER_CODE_RECORD;
    m_record.record = {text.data(), static_cast<uint32_t>(text.size())};
    FillKeys(text);
    return &m_record;
}

void CFilterSession::FillKeys(const std::string& record) {
    m_keys = CollectRecordKeys(record);
    m_keyEntries.clear();
    for (const std::string& label : m_keys.labels)
        m_keyEntries.push_back({{label.data(), static_cast<uint32_t>(label.size())}, kLabelKeyKind});
    // The pointers are collected in a second pass, because an entry's address is final only when
    // the entry vector has stopped growing.
    m_keyPointers.clear();
    for (const StyleFilterKeyEntry& entry : m_keyEntries)
        m_keyPointers.push_back(&entry);
    m_fieldEntries.clear();
    for (const std::string& field : m_keys.fields)
        m_fieldEntries.push_back({field.data(), static_cast<uint32_t>(field.size())});
    m_fieldPointers.clear();
    for (const StyleFilterText& entry : m_fieldEntries)
        m_fieldPointers.push_back(&entry);
    // Without keys both pointers stay null from the cleared record; otherwise the end pointer is
    // one past the last.
    if (!m_keyPointers.empty()) {
        m_record.keys = m_keyPointers.data();
        m_record.keys_end = m_keyPointers.data() + m_keyPointers.size();
    }
    if (!m_fieldPointers.empty()) {
        m_record.fields = m_fieldPointers.data();
        m_record.fields_end = m_fieldPointers.data() + m_fieldPointers.size();
    }
}

void CFilterSession::SetSlot(int slot, const std::string& text) {
    // The text is copied first, and the slot points at the copy. The length leaves out the closing
    // null.
    m_slotTexts[static_cast<size_t>(slot)] = text;
    m_preamble.slots[slot] = {m_slotTexts[static_cast<size_t>(slot)].c_str(), static_cast<int32_t>(text.size())};
}

void CFilterSession::BuildPreamble() {
    m_preamble = StyleFilterPreamble{};
    // Defaults come first, then the slots the document carries, then those taken from the file's
    // own lines, so a later step replaces an earlier one.
    m_preamble.slots[SLOT_UNSET_INTEGER].length = -1;
    m_preamble.slots[SLOT_GRAPHICS_OPTIONS].length = 32;
    for (const auto& [slot, text] : m_document.slots) {
        if (slot != kBibliographyModeSlot)
            SetSlot(slot, text);
        else if (text.size() == 1 && IsWrittenMode(text[0] - '0'))
            m_preamble.slots[slot].length = text[0] - '0';
    }
    // The program keeps the class line in a form of its own, which has no room for comments, blanks or empty
    // options: it gets that form, and the line as written comes back where it means the same.
    if (!m_document.classLine.empty()) {
        SetSlot(SLOT_CLASS_LINE, PlainClassLine(m_document.classLine));
        SetSlot(SLOT_CLASS_SOURCE, m_document.classLine);
    }
    if (!m_document.packages.empty())
        SetSlot(SLOT_PACKAGES, m_document.packages);
    if (!m_document.otherLines.empty())
        SetSlot(SLOT_OTHER_LINES, m_document.otherLines);
    if (!m_document.trailer.empty())
        SetSlot(SLOT_TRAILER, m_document.trailer);
    if (!m_document.encoding.empty())
        SetSlot(SLOT_ENCODING, m_document.encoding);
    if (!m_document.byteOrderMark.empty())
        SetSlot(SLOT_BYTE_ORDER_MARK, m_document.byteOrderMark);
    if (m_document.classLine.empty())
        SetSlot(SLOT_WITHOUT_CLASS_LINE, "1");
    if (m_document.documentClass)
        m_preamble.slots[SLOT_FLAGS].length |= FLAG_DOCUMENT_CLASS;
}

void CFilterSession::BuildFrontMatter() {
    m_front.clear();
    m_front.reserve(m_document.front.size());
    for (const CFrontItem& item : m_document.front) {
        StyleFilterFrontItem entry{};
        entry.kind = item.kind;
        entry.caption = item.caption.c_str();
        entry.text = {item.text.data(), static_cast<uint32_t>(item.text.size())};
        m_front.push_back(entry);
    }
    // Linked only after the vector is filled, so that the addresses hold. The last entry keeps its
    // null next, and writing i + 1 keeps an empty list from wrapping below zero.
    for (size_t i = 0; i + 1 < m_front.size(); ++i)
        m_front[i].next = &m_front[i + 1];
}

intptr_t CFilterSession::NextDefinition(intptr_t cursor, char* name, char* text, int32_t capacity,
                                        int32_t* number) const {
    if (cursor < 0 || static_cast<size_t>(cursor) >= m_document.definitions.size() || capacity <= 0)
        return 0;
    const CDefinition& definition = m_document.definitions[static_cast<size_t>(cursor)];
    const auto copy = [capacity](char* buffer, const std::string& value) {
        if (!buffer)
            return;
        // A capacity of 8 keeps at most 7 bytes and the closing null; a capacity of zero, refused
        // above, would wrap here.
        const size_t length = std::min(value.size(), static_cast<size_t>(capacity) - 1);
        value.copy(buffer, length);
        buffer[length] = '\0';
    };
    copy(name, definition.name);
    copy(text, definition.text);
    if (number)
        *number = definition.kind;
    // The cursor is an index starting at 0. After the last definition it equals their number, and
    // the next call answers 0.
    return cursor + 1;
}

const StyleFilterPreamble* CFilterSession::Preamble() {
    return &m_preamble;
}

const StyleFilterFrontItem* CFilterSession::FrontMatter() {
    return m_front.empty() ? nullptr : m_front.data();
}
