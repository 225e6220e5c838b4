/*
 * Builds a document's content from the records that a style filter produces from LaTeX.
 * ReadLatexFile opens a new working file and the filter, then takes records, definitions, preamble
 * and front matter in turn and makes the outline last. The stages share m_store, m_tables and
 * m_graphics: records are stored as paragraphs, their keys and input fields are registered by
 * record reference, and picture paths become aliases on the way in. The preamble has to be
 * imported before TakePreamble looks up the style file, and the filter stays open until its front
 * matter has been copied.
 */
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"
#include "storage/para_record.h"
#include "storage/preamble_text.h"
#include "storage/style_filter_dll.h"
#include "storage/style_folder.h"
#include "storage/style_table.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

namespace {

CCharString ToString(const StyleFilterText& text) {
    return text.text ? CCharString(text.text, static_cast<int>(text.length)) : CCharString();
}

} // namespace

// A record begins with three digits and "<", as in "034<", and has to fit a stored record whole.
// The text is measured by its length, so no terminator is needed.
bool CDocContent::IsFilterRecordText(const StyleFilterText& text) {
    return text.text && text.length >= 4 && text.length <= CRecordStore::MAX_RECORD &&
           std::isdigit(static_cast<unsigned char>(text.text[0])) &&
           std::isdigit(static_cast<unsigned char>(text.text[1])) &&
           std::isdigit(static_cast<unsigned char>(text.text[2])) && text.text[3] == '<';
}

// The fields are an array of pointers between two ends. The cursor advances only when an entry is
// returned; a null entry ends the walk even if others follow it.
const StyleFilterText* CDocContent::NextInputFieldText(const StyleFilterRecord& record, uint32_t& cursor) {
    if (!record.fields || record.fields_end < record.fields)
        return nullptr;
    const auto count = static_cast<uint32_t>(record.fields_end - record.fields);
    return cursor < count && record.fields[cursor] ? record.fields[cursor++] : nullptr;
}

// Follows the same rules as NextInputFieldText, for the array of keys.
const StyleFilterKeyEntry* CDocContent::NextKeyEntry(const StyleFilterRecord& record, uint32_t& cursor) {
    if (!record.keys || record.keys_end < record.keys)
        return nullptr;
    const auto count = static_cast<uint32_t>(record.keys_end - record.keys);
    return cursor < count && record.keys[cursor] ? record.keys[cursor++] : nullptr;
}

bool CDocContent::ReadLatexFile(CStyleFilterDll* filter, const CPathName& working, const CPathName& document,
                                const CPathName& kept, CDocStyleTable* styles) {
    if (!filter || !filter->IsLoaded()) {
        ShowMessage(GetMessageService(), MSG_WARNING, MSG_FILTER_NOT_LOADED,
                    filter ? filter->GetPath().GetString() : "");
        return false;
    }
    m_accessMode = ACCESS_READ_WRITE;
    // Read-only applies to the document here: the working file is opened for writing even when the
    // document cannot be saved.
    SetReadOnly(!GetFileAttrFlag(document, 0) || !CanCreateFilesIn(document, true));
    auto store = std::make_unique<CRecordStore>(GetMessageService());
    if (!store->Open(working, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true)) {
        ShowMessage(GetMessageService(), MSG_WARNING, MSG_WORKING_FILE_UNREADABLE, working.GetOsText().GetString());
        return false;
    }
    SetRecordStore(std::move(store));
    if (!m_graphics)
        m_graphics = std::make_unique<CEmptyGraphicsStore>();
    const CCharString path = document.GetOsText();
    m_readFrom = document;
    m_graphics->SetDocumentFolders(m_webSource.IsEmpty() ? path.GetString() : m_webSource.GetText().GetString(),
                                   nullptr);
    const int opened = filter->Open(path.GetString(), filter->GetDataPath().GetString(), STYLE_FILTER_READ,
                                    GetStyleFolder(m_settings, GetAppServices()).GetString());
    int status = 0;
    if (opened <= 0) {
        ShowMessage(GetMessageService(), MSG_WARNING, opened == 0 ? MSG_FILTER_READ_NOTHING : MSG_FILTER_READ_ERROR,
                    path.GetString());
        filter->Close(true, status);
        return false;
    }
    const bool complete = ReadFilterRecords(*filter);
    // The new working file's paragraphs name pictures by alias: its graphics records are due with its first write.
    m_graphicsUnwritten = true;
    m_graphics->ReportMissingFiles();
    ReadFilterDefinitions(*filter, styles);
    ReadFilterPreamble(*filter, kept);
    // A key defined twice takes the place of the usual status text, so the user learns of it
    // without having to answer a box.
    if (!m_printCopy && !m_secondKey.empty())
        ShowStatusTextId(AppServicesOf(m_host), MSG_KEY_IN_USE, m_secondKey.c_str());
    else if (!m_printCopy)
        ShowStatusTextId(AppServicesOf(m_host), STRING_WORKING_FILE_READ);
    if (!TakePreamble(styles, false)) {
        filter->Close(true, status);
        return false;
    }
    ImportFrontMatter(filter->FrontMatter());
    filter->Close(true, status);
    m_preamble.SetSlot(CPreamble::SLOT_CLOSE_STATUS, nullptr, status & 0xFFFF, CPreamble::TYPE_LENGTH);
    BuildOutline(styles);
    m_upToDate = true;
    if (!complete) {
        // Saving the part read would replace the whole file: the document opens read-only, Save As still works.
        SetReadOnly(true);
        ShowMessage(GetMessageService(), MSG_WARNING, MSG_READ_STOPPED_EARLY, path.GetString());
    }
    return true;
}

// False means that the reading stopped early, but the records stored so far stay. ReadLatexFile
// goes on with them and makes the document read-only.
bool CDocContent::ReadFilterRecords(CStyleFilterDll& filter) {
    m_tables.SetCurrentStore(m_store.get());
    // Frames name their files by path in LaTeX and by alias in the records.
    CGraphicsModeScope loading(*m_graphics, GRAPHICS_MODE_LOADING);
    CCharString tableName;
    CRecordRef at;
    CByteBuffer buffer;
    int count = 0;
    for (const StyleFilterRecord* record = filter.NextRecord(); record && record->code != STYLE_FILTER_CODE_END;
         record = filter.NextRecord()) {
        int code = record->code;
        // A record that is not of the record form, or too long to be stored whole, is not stored in part.
        if (code != STYLE_FILTER_CODE_SKIP && code < STYLE_FILTER_CODE_BAD_RECORD &&
            !IsFilterRecordText(record->record))
            code = STYLE_FILTER_CODE_BAD_RECORD;
        switch (code) {
        case STYLE_FILTER_CODE_BAD_RECORD:
            ShowMessage(GetMessageService(), MSG_WARNING, MSG_BAD_RECORD);
            return false;
        case STYLE_FILTER_CODE_READ_FAILED:
            ShowMessage(GetMessageService(), MSG_WARNING, MSG_FILTER_READ_FAILED);
            return false;
        case STYLE_FILTER_CODE_ABORTED:
            ShowMessage(GetMessageService(), MSG_WARNING, MSG_FILTER_ABORTED);
            return false;
        case STYLE_FILTER_CODE_SKIP:
            continue;
        default:
            break;
        }
        ++count;
        if (!m_printCopy)
            ShowStatusTextId(AppServicesOf(m_host), STRING_PARAGRAPH_PROGRESS, count);
        CCharString name = ToString(record->table);
        if (name.IsEmpty())
            name = CCharString("MAIN");
        // The table is looked up again only when the name changes. For records of MAIN, then
        // another table, then MAIN again, MoveLast returns to the end of MAIN, so the later ones
        // follow the earlier ones.
        if (name != tableName || !at.IsValid()) {
            int handle = m_tables.FindByName(name);
            CRecordTable* table = handle ? m_tables.Get(handle) : CreateTableView(name, handle);
            if (!table)
                return false;
            at.Attach(table);
            at.MoveLast();
            tableName = name;
        }
        buffer.Put(record->record.text, static_cast<int>(record->record.length), CByteBuffer::PUT_REPLACE);
        // Frames are rewritten before the text is stored, and their pending entries are attached
        // after it, because the reference of the new record exists only once it is inserted.
        m_graphics->RewriteFramesInText(buffer, false);
        if (!at.InsertWithData(buffer, false, false))
            return false;
        m_graphics->AttachPendingEntries(FormatRecordRef(at).c_str());
        RegisterRecord(*record, at);
    }
    return true;
}

// Only the first key found twice is remembered, cut to MAX_KEY, for the status text that
// ReadLatexFile shows.
void CDocContent::RegisterRecord(const StyleFilterRecord& record, const CRecordRef& reference) {
    if (IsScratchRecord(reference))
        return;
    uint32_t cursor = 0;
    while (const StyleFilterKeyEntry* entry = NextKeyEntry(record, cursor)) {
        const std::string key(entry->text.text ? entry->text.text : "", entry->text.text ? entry->text.length : 0);
        // A note, not a box: opening a file never waits on the user, and both definitions stay in the text.
        if (!m_keys.Insert(key, entry->kind, reference) && m_secondKey.empty())
            m_secondKey = key.substr(0, CKeyTable::MAX_KEY);
    }
    cursor = 0;
    while (const StyleFilterText* field = NextInputFieldText(record, cursor)) {
        // A field without text is passed over and the walk goes on, unlike a null entry, which
        // ends it.
        if (field->text)
            RegisterInputFieldText(CCharString(field->text, static_cast<int>(field->length)), reference);
    }
}

// Definitions are gathered in the form that ReadDefinitionRecord reads back, so that a reused
// working copy can register them without the filter. They are stored even when there are no styles
// to register them with.
void CDocContent::ReadFilterDefinitions(CStyleFilterDll& filter, CDocStyleTable* styles) {
    if (!(filter.Flags() & STYLE_FILTER_HAS_DEFINITIONS))
        return;
    CByteBuffer definitions;
    char name[STYLE_FILTER_DEFINITION_BUFFER];
    char text[STYLE_FILTER_DEFINITION_BUFFER];
    intptr_t cursor = 0;
    for (;;) {
        int number = 0;
        name[0] = text[0] = '\0';
        // The cursor belongs to the filter: it is handed back as received, and 0 marks the end.
        cursor = filter.NextDefinition(cursor, name, text, STYLE_FILTER_DEFINITION_BUFFER, number);
        if (cursor == 0)
            break;
        // A filter that fills a buffer to its end leaves no terminator.
        name[sizeof name - 1] = text[sizeof text - 1] = '\0';
        if (styles)
            RegisterDefinition(CCharString(name), CCharString(text), number, *styles);
        definitions.AppendSz(name);
        definitions.AppendSz(text);
        definitions.AppendSz(std::to_string(number).c_str());
    }
    m_store->WriteTyped(definitions, CRecordStore::TYPED_DEFINITIONS, 0);
}

void CDocContent::ReadFilterPreamble(CStyleFilterDll& filter, const CPathName& kept) {
    const StyleFilterPreamble* block = filter.GetPreamble();
    if (!block) {
        m_preamble.Clear();
        return;
    }
    CPreambleText text;
    for (int slot = 0; slot < STYLE_FILTER_PREAMBLE_SLOTS; ++slot)
        text.SetText(slot, block->slots[slot].text, block->slots[slot].length);
    const char* classLine = text.GetText(CPreamble::SLOT_CLASS);
    // The class line is renewed before ImportText, so that the preamble takes in the new text.
    if (classLine && std::strstr(classLine, "qqaa") && ReapplyDocStyle(text) && !IsReadOnly())
        m_store->SetModified();
    m_preamble.ImportText(text);
    const int flags = m_preamble.GetFlags();
    if (flags & CPreamble::FLAG_NOTE) {
        CCharString note;
        m_preamble.GetSlotRawText(CPreamble::SLOT_NOTE, note);
        ShowMessage(GetMessageService(), MSG_WARNING, MSG_PREAMBLE_NOTE, note.Left(MAX_NOTE).GetString());
    }
    // Without the keep flag the kept copy is deleted and cannot be reused at the next opening. If
    // a withdrawing flag is set as well, the keep and no-LaTeX flags are cleared but the file is
    // left.
    if (!(flags & CPreamble::FLAG_KEEP_WORKING_COPY)) {
        if (!kept.IsEmpty())
            DeletePathItem(kept);
    } else if (flags & CPreamble::FLAGS_WITHDRAW_KEEP) {
        m_preamble.SetFlags(flags & ~(CPreamble::FLAG_KEEP_WORKING_COPY | CPreamble::FLAG_NO_LATEX));
    }
}

// Looks in the first section of the given name for a line starting with DOCSTYLE, in either case,
// and returns it from its first nonblank character.
bool CDocContent::FindDocStyle(const CCharString& file, const CCharString& section, CCharString& line) {
    const std::string_view name(file.GetString(), static_cast<size_t>(file.GetLength()));
    // Only a file of the style folder itself.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return false;
    std::ifstream input(std::string(GetStyleFolder(m_settings, GetAppServices()).GetString()) + "/" +
                        std::string(name));
    if (!input)
        return false;
    const std::string wanted(section.GetString(), static_cast<size_t>(section.GetLength()));
    bool inside = false;
    for (std::string text; std::getline(input, text);) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (!inside) {
            // The size test comes first so that the index of the closing bracket is valid. For
            // "article", 7 characters long, the bracket must be at index 8, as in "[Article]";
            // case is ignored and text after the bracket is allowed.
            inside = text.size() > wanted.size() + 1 && text[0] == '[' && text[wanted.size() + 1] == ']' &&
                     strncasecmp(text.c_str() + 1, wanted.c_str(), wanted.size()) == 0;
            continue;
        }
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        // The next section begins here, so the wanted one has no such line.
        if (text[start] == '[')
            return false;
        if (strncasecmp(text.c_str() + start, "DOCSTYLE", 8) == 0) {
            line = CCharString(text.c_str() + start);
            return true;
        }
    }
    return false;
}

// True means that the class line was changed. A style file that cannot be found or a line that
// comes out the same leaves the text as it was.
bool CDocContent::ReapplyDocStyle(CPreambleText& text) {
    const char* styleSlot = text.GetText(CPreamble::SLOT_CLASS_EXTRA);
    const char* classLine = text.GetText(CPreamble::SLOT_CLASS);
    if (!styleSlot || !classLine)
        return false;
    const std::string_view slot(styleSlot);
    const size_t equals = slot.find('=');
    // The slot has the form "x=file,section,more". For "x=art.ini,report,more" the marks are at 1,
    // 9 and 16, giving the file "art.ini" and the section "report"; without the last comma the
    // section runs to the end. A missing "=" is passed on as npos, so one test covers both.
    const size_t comma = equals == std::string_view::npos ? equals : slot.find(',', equals + 1);
    if (comma == std::string_view::npos)
        return false;
    const size_t sectionEnd = slot.find(',', comma + 1);
    const std::string file(slot.substr(equals + 1, comma - equals - 1));
    const std::string section(
        slot.substr(comma + 1, sectionEnd == std::string_view::npos ? sectionEnd : sectionEnd - comma - 1));
    CCharString line;
    if (!FindDocStyle(CCharString(file.c_str()), CCharString(section.c_str()), line) || line.IsEmpty())
        return false;
    const std::string_view found(line.GetString(), static_cast<size_t>(line.GetLength()));
    const size_t valueAt = found.find('=');
    const std::string value(valueAt == std::string_view::npos ? found : found.substr(valueAt + 1));
    // The first 14 characters of the class line are kept and the rest gives way to the value:
    // "ABCDEFGHIJKLMNold" with "DOCSTYLE=new" becomes "ABCDEFGHIJKLMNnew".
    const std::string updated = std::string(classLine).substr(0, 14) + value;
    if (updated == classLine)
        return false;
    text.SetText(CPreamble::SLOT_CLASS, updated.c_str(), static_cast<int>(updated.size()));
    return true;
}

// Turns the filter's list of front matter items into records of the abstract table, which is
// created if it does not exist yet.
void CDocContent::ImportFrontMatter(const StyleFilterFrontItem* items) {
    if (!m_store || !m_store->IsWritable() || !items)
        return;
    int handle = m_tables.FindByName(CCharString(ABSTRACT_TABLE));
    CRecordTable* table = handle ? m_tables.Get(handle) : CreateTableView(CCharString(ABSTRACT_TABLE), handle);
    if (!table)
        return;
    const CResourceModule* resources = ResourcesOf(GetAppServices());
    CCharString prefix =
        FormatResString(resources, STRING_FRONT_MATTER_HEADER, ResString(resources, STRING_DEFAULT_TAG).GetString());
    // The last character of the formatted header is taken off so that the et attribute can be
    // added before the closing " >".
    prefix = prefix.Left(prefix.GetLength() - 1);
    CRecordRef at;
    at.Attach(table);
    // Before the table's own records until an item of kind 110 is met; after them from then on.
    bool appending = false;
    bool first = true;
    CByteBuffer record;
    for (const StyleFilterFrontItem* item = items; item; item = item->next) {
        if (item->kind == FRONT_MATTER_APPEND) {
            appending = true;
            continue;
        }
        const std::string environment = "f_" + std::to_string(item->kind - 100);
        // Items of these kinds carry just their caption. Their empty text still makes one piece,
        // so one record is written.
        const bool captionOnly = item->kind >= 111 && item->kind <= 115;
        const std::string_view text =
            captionOnly || !item->text.text ? std::string_view() : std::string_view(item->text.text, item->text.length);
        size_t start = 0;
        for (bool firstPiece = true;; firstPiece = false) {
            // The text is split at double backslashes, one record to a piece: "A\\B" gives two,
            // and only the first gets the caption label. A break at the very end adds an empty
            // record.
            const size_t cut = text.find("\\\\", start);
            const std::string_view piece = text.substr(start, cut == std::string_view::npos ? cut : cut - start);
            std::string header = std::string(prefix.GetString()) + "et=\"" + environment + "\" >";
            char digits[4];
            // The number counts its own three digits as well: with a prefix of 20 characters and
            // f_11 the header has 31, so the record starts with "034".
            snprintf(digits, sizeof digits, "%03d", static_cast<int>(header.size() + 3));
            std::string body = digits + header;
            if (firstPiece)
                body += std::string("\\QIT{\\QLS{") + (item->caption ? item->caption : "") + "}}";
            body.append(piece);
            record.Put(body.data(), static_cast<int>(body.size()), CByteBuffer::PUT_REPLACE);
            bool inserted = false;
            if (appending) {
                at.MoveLast();
                inserted = at.IsValid() && at.InsertWithData(record, false, false);
            } else if (first) {
                // The first item goes before the table's first record, or simply into an empty
                // table. Later ones follow the record just inserted, which keeps the items in list
                // order.
                inserted =
                    (at.MoveFirst() ? at.InsertWithData(record, false, true) : at.InsertWithData(record, false, false));
            } else {
                inserted = at.InsertWithData(record, false, false);
            }
            if (!inserted)
                break;
            first = false;
            if (cut == std::string_view::npos)
                break;
            start = cut + 2;
        }
    }
}

// Runs after the records are in place and walks MAIN from its first record to its last, so
// headings in other tables are not entered. A print copy has no outline.
void CDocContent::BuildOutline(CDocStyleTable* styles) {
    if (m_printCopy)
        return;
    const int handle = m_tables.FindByName(CCharString("MAIN"));
    if (!handle)
        return;
    CRecordRef at;
    at.Attach(m_tables.Get(handle));
    for (bool more = at.MoveFirst(); more; more = at.MoveNext())
        AddHeadingEntry(at, styles);
}
