/*
 * Moves cursors over the paragraph records of a document and keeps the loaded paragraphs, the
 * headings, the pictures and the undo copies in step with them. A caller holds an integer handle,
 * which GetReference turns into a record reference before work is done on it. Text is read from a
 * loaded paragraph when that has unwritten edits, otherwise from its record. BeginUndoStep copies
 * records to a table's undo companion before it deletes them, and RestoreUndoStep inserts them
 * again. Inserting and deleting also correct the ordinal that GetOrdinal remembers, through
 * NoteInserted after the change and NoteDeleted before it.
 */
#include "document/objects/input_state.h"
#include "document/objects/tag_handle.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"
#include "storage/graphics_store.h"
#include "storage/para_record.h"
#include "storage/record_ref.h"
#include "storage/style_table.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Editor flags that refuse tags of pasted records: environment tags and tags of classes 5 to 9, tags of classes 3
// and 4, tags of class 4.
enum : int { EDITOR_NO_ENVIRONMENTS = 0x10, EDITOR_NO_HEADINGS = 0x20, EDITOR_NO_CLASS_4 = 0x4 };

// The environment test needs no style table, so a record can be refused even when styles is null.
// The tag test goes by class: a tag of class 4 is refused by 0x20 or by 0x4, one of class 3 by
// 0x20 alone, and one of class 7 by 0x10.
bool EditorRefusesTags(CParaRecord& record, CDocStyleTable* styles, int flags) {
    CCharString value;
    if ((flags & EDITOR_NO_ENVIRONMENTS) && record.GetAttribute("et", 1, value))
        return true;
    // Without a style table the class cannot be looked up, and a record with no tag has nothing to
    // refuse, so both are accepted.
    if (!styles || !record.GetAttribute("tag", 1, value))
        return false;
    const int tagClass = styles->GetTagDefinition(styles->FindTagByName(value.GetString()));
    return (tagClass >= 5 && tagClass <= 9 && (flags & EDITOR_NO_ENVIRONMENTS)) ||
           ((tagClass == 3 || tagClass == 4) && (flags & EDITOR_NO_HEADINGS)) ||
           (tagClass == 4 && (flags & EDITOR_NO_CLASS_4));
}

} // namespace

// Gives null both for a handle without an entry and for an entry whose reference is no longer
// valid, so callers need one test for the two cases.
CRecordRef* CDocContent::GetReference(int handle) const {
    CRecordRef* reference = m_handles.GetPtr(handle);
    return reference && reference->IsValid() ? reference : nullptr;
}

// Returns 0 for failure, so 0 is not a usable handle. When the new entry cannot be attached to the
// editor's table it is removed again, which keeps unattached cursors out of m_handles.
int CDocContent::OpenCursor(CEditController* editor) {
    CRecordTable* table = GetEditorTable(editor);
    if (!table)
        return 0;
    const int handle = m_handles.Add(0);
    if (handle && !m_handles.GetPtr(handle)->Attach(table)) {
        m_handles.Remove(handle);
        return 0;
    }
    return handle;
}

bool CDocContent::Move(int handle, int how) {
    CRecordRef* reference = GetReference(handle);
    return reference && reference->Move(how);
}

// With relative false, count is a position that starts at 1: a count of 3 goes to the first record
// and then takes two steps forward. Running out of records ends the walk early and still gives
// true; false means that the handle has no valid reference. In a relative move the direction comes
// from forward, not from the sign of count.
bool CDocContent::MoveBy(int handle, bool relative, int count, bool forward) {
    CRecordRef* reference = GetReference(handle);
    if (!reference)
        return false;
    if (!relative) {
        if (!reference->MoveFirst())
            return true;
        count -= 1;
        forward = true;
    }
    for (int step = 0; step < std::abs(count); ++step) {
        if (!(forward ? reference->MoveNext() : reference->MovePrevious()))
            break;
    }
    return true;
}

// Returns the cached paragraph, or builds one from the stored record and adds it to the cache. A
// lookup in the cache counts as a use of the paragraph, to be given back with ReleaseParagraph or
// CloseParagraph.
CParagraph* CDocContent::GetParagraph(int handle, CDocStyleTable* styles) {
    CRecordRef* reference = GetReference(handle);
    if (!reference)
        return nullptr;
    if (CParagraph* cached = m_cache.GetParagraph(*reference))
        return cached;
    CByteBuffer record;
    reference->ReadInto(record);
    CParaRecord header(record);
    CCharString value;
    if (!m_makeParagraph || !header.GetAttribute("type", 1, value) || value != "texpara")
        return nullptr;
    std::unique_ptr<CParagraph> made = m_makeParagraph(reference->GetRecordNumber(), this);
    // The plain pointer is taken before Add, which may take the paragraph out of made.
    CParagraph* paragraph = made.get();
    if (!paragraph)
        return nullptr;
    // While this operation is current, InsertRecordText adds no heading entries. The flag tells
    // whether this call began the operation, so that a nested call does not end one begun further
    // out.
    const bool holding = BeginOperation(OP_LOAD_PARAGRAPH);
    m_cache.Add(made, *reference);
    if (styles) {
        // A missing tag and an empty one are treated alike: the paragraph gets the default tag
        // from the resources.
        if (!header.GetAttribute("tag", 1, value) || value.IsEmpty())
            value = ResString(ResourcesOf(GetAppServices()), STRING_DEFAULT_TAG);
        paragraph->SetTag(CTagHandle(value.GetString(), styles));
        // Occurrences count from 1 and are pushed in the order in which the header holds them; the
        // first missing or empty one ends the list.
        for (int occurrence = 1; header.GetAttribute("et", occurrence, value) && !value.IsEmpty(); ++occurrence)
            paragraph->PushEnvironmentTag(CTagHandle(value.GetString(), styles));
    }
    const uint16_t length = header.HeaderLength();
    // The frames read take their pictures from the entries bound to this record.
    if (m_graphics)
        m_graphics->SetSlotMode(m_graphics->GetSlotMode(), FormatRecordRef(*reference).c_str());
    // The body is what follows the header: a record of 120 bytes with a header of 30 is read from
    // offset 30 for 90 bytes.
    paragraph->ReadBody(1, &record, length, record.GetLength() - length, styles);
    if (m_graphics)
        m_graphics->SetSlotMode(m_graphics->GetSlotMode(), "");
    if (holding)
        EndOperation(OP_LOAD_PARAGRAPH);
    return paragraph;
}

bool CDocContent::IsLoaded(int handle) const {
    const CRecordRef* reference = GetReference(handle);
    return reference && m_cache.Contains(*reference);
}

// Gives back one use and leaves the paragraph in the cache, with any edits still unwritten. True
// means that the handle was valid, not that a paragraph was loaded.
bool CDocContent::ReleaseParagraph(int handle) {
    const CRecordRef* reference = GetReference(handle);
    if (!reference)
        return false;
    m_cache.Unpin(*reference);
    return true;
}

bool CDocContent::CloseParagraph(int handle) {
    const CRecordRef* reference = GetReference(handle);
    if (!reference || !m_cache.Contains(*reference))
        return false;
    // This lookup adds a use of its own, which is given back at once so that it does not count
    // against the removal at the end.
    CParagraph* paragraph = m_cache.GetParagraph(*reference);
    m_cache.Unpin(*reference);
    // A paragraph whose record cannot take it stays loaded and modified: its edits are not lost.
    if (paragraph->IsModified() && !WriteParagraphRecord(*paragraph))
        return false;
    return m_cache.Remove(*reference, CParagraphCache::REMOVE_IDLE);
}

// Takes the entry straight from m_handles and not through GetReference, so a cursor whose
// reference is no longer valid can still be put on a new record. The entry is overwritten before
// Find runs, so after a failure the cursor holds the target and not its earlier place; callers
// that need that place copy it first.
bool CDocContent::StandOn(int handle, const CRecordRef& target) {
    CRecordRef* reference = m_handles.GetPtr(handle);
    if (!reference || !target.IsValid())
        return false;
    *reference = target;
    return reference->Find();
}

bool CDocContent::SetToParagraph(int handle, const CParagraph* paragraph) {
    CRecordRef found;
    return m_handles.GetPtr(handle) && m_cache.FindReference(paragraph, found) && StandOn(handle, found);
}

// Composes the record as it would be written now, without storing it. The stored record is read
// first because UpdateRecordHeader works on that text; the header length it returns is where
// WriteBody starts the body. A result of 0 means that the record could not be read or its header
// not updated.
uint32_t CDocContent::BuildRecordText(CRecordRef& reference, CParagraph& paragraph, CByteBuffer& record) {
    if (reference.ReadInto(record) == 0)
        return 0;
    const uint16_t header = UpdateRecordHeader(paragraph, record);
    if (header == 0)
        return 0;
    bool done = false;
    uint16_t bodyLength = 0;
    paragraph.WriteBody(done, record, header, bodyLength);
    return record.GetLength();
}

uint32_t CDocContent::GetRecordText(int handle, CByteBuffer& buffer) {
    CRecordRef* reference = GetReference(handle);
    return reference ? ReadCurrentText(*reference, buffer) : 0;
}

// Lets callers see unwritten edits: a modified paragraph is composed afresh, and otherwise the
// stored bytes are used. CountEquationNumbersBefore relies on this to count the displays in
// paragraphs still being edited.
uint32_t CDocContent::ReadCurrentText(CRecordRef& reference, CByteBuffer& buffer) {
    if (m_cache.IsModified(reference)) {
        CParagraph* paragraph = m_cache.GetParagraph(reference);
        const uint32_t length = BuildRecordText(reference, *paragraph, buffer);
        m_cache.Unpin(reference);
        return length;
    }
    return reference.ReadInto(buffer);
}

// A loaded paragraph supplies the header from its present state, whether or not it is marked
// modified; otherwise the stored header is used. The buffer is cut to the header, so no body bytes
// reach the caller.
uint16_t CDocContent::GetRecordHeader(int handle, CByteBuffer& buffer) {
    CRecordRef* reference = GetReference(handle);
    if (!reference)
        return 0;
    reference->ReadInto(buffer);
    CParagraph* paragraph = m_cache.GetParagraph(*reference);
    uint16_t header = 0;
    if (paragraph) {
        header = UpdateRecordHeader(*paragraph, buffer);
        m_cache.Unpin(*reference);
    } else {
        header = CParaRecord(buffer).HeaderLength();
    }
    buffer.SetLength(header);
    return header;
}

// Puts a new header in front of the stored body. With a new header of 40 bytes and a stored record
// of 200 whose header takes 25, the 175 body bytes are appended and 215 are written.
bool CDocContent::ReplaceRecordHeader(int handle, const CByteBuffer& header) {
    CRecordRef* reference = GetReference(handle);
    if (!reference || !reference->GetTable()->CanWrite())
        return false;
    CByteBuffer record(header);
    const uint16_t length = CParaRecord(record).HeaderLength();
    // The buffer must hold a header and nothing more: extra bytes would end up between the new
    // header and the stored body.
    if (length == 0 || length != record.GetLength())
        return false;
    CByteBuffer stored;
    if (reference->ReadInto(stored) == 0)
        return false;
    const uint16_t storedHeader = CParaRecord(stored).HeaderLength();
    if (storedHeader == 0)
        return false;
    record.Append(stored.GetData() + storedHeader, static_cast<int>(stored.GetLength() - storedHeader));
    return reference->WriteFrom(record);
}

bool CDocContent::InsertParagraphRecord(int handle, CEditController* editor, int kind, CDocStyleTable* styles) {
    CRecordRef* reference = GetReference(handle);
    if (!reference)
        return false;
    CByteBuffer record;
    const CCharString tag = styles ? DefaultTagName(styles, GetEditorFlags(editor)) : CCharString();
    if (!CParaRecord(record).WriteHeader(kind, tag.IsEmpty() ? nullptr : tag.GetString()) ||
        !reference->InsertWithData(record, false, false))
        return false;
    NoteInserted(*reference);
    return true;
}

// Inserts the text as a new record after the cursor, which then stands on it. If the editor
// refuses the record's tags, the body is kept under a new header with the default tag, so the
// caller's buffer may come back changed.
bool CDocContent::InsertRecordText(int handle, CEditController* editor, CByteBuffer& buffer, bool shortKey,
                                   CDocStyleTable* styles, bool registerHeading) {
    CRecordRef* reference = GetReference(handle);
    if (!reference || !reference->GetTable()->CanWrite() || !GetEditorTable(editor))
        return false;
    const int flags = GetEditorFlags(editor);
    CParaRecord record(buffer);
    if (const uint16_t header = record.HeaderLength(); header && EditorRefusesTags(record, styles, flags)) {
        // The body is copied out because WriteHeader writes to the same buffer.
        const std::string body(reinterpret_cast<const char*>(buffer.GetData()) + header, buffer.GetLength() - header);
        const CCharString tag = DefaultTagName(styles, flags);
        record.WriteHeader(CParaRecord::KIND_TEX, tag.IsEmpty() ? nullptr : tag.GetString());
        buffer.Append(body.data(), static_cast<int>(body.size()));
    }
    // The record is created empty before its text is ready: the pictures are rewritten under its
    // reference, which exists only after the insertion.
    if (!reference->InsertEmptyAfter(shortKey))
        return false;
    NoteInserted(*reference);
    if (m_graphics) {
        const uint32_t previous = m_graphics->SetSlotMode(GRAPHICS_MODE_PASTING, FormatRecordRef(*reference).c_str());
        m_graphics->RewriteFramesInText(buffer, false);
        m_graphics->SetSlotMode(previous, "");
    }
    if (!reference->WriteFrom(buffer))
        return false;
    // Headings of a paragraph being loaded are the loader's to report.
    if (registerHeading && m_currentOperation != OP_LOAD_PARAGRAPH)
        AddHeadingEntry(*reference, styles);
    return true;
}

// Returns 0 when nothing was deleted, 1 when the record is gone but positions in the paragraph
// keep it in the cache, detached, and 2 when the paragraph was removed too. The record comes from
// the paragraph; the cursor is only checked to exist and is not moved.
int CDocContent::DeleteParagraph(int handle, CParagraph* paragraph) {
    CRecordRef found;
    if (!m_handles.GetPtr(handle) || !m_cache.FindReference(paragraph, found) || !found.GetTable()->CanWrite() ||
        !found.Find())
        return 0;
    // The comparison with the remembered ordinal and the reference text are both taken while the
    // record still has its place in the table.
    NoteDeleted(found);
    const std::string deleted = FormatRecordRef(found);
    // The record goes first: a paragraph whose record stays is not detached.
    if (!found.Delete())
        return 0;
    SetAsidePictures(deleted);
    paragraph->Detach();
    if (paragraph->HasPositions())
        return 1;
    m_cache.Remove(found, CParagraphCache::REMOVE_ALWAYS);
    return 2;
}

// The cursor steps to its neighbour first, and the copy left behind is deleted. With no neighbour
// on the chosen side nothing is deleted, so the sole record of a table stays.
bool CDocContent::DeleteAndMove(int handle, bool forward) {
    CRecordRef* reference = GetReference(handle);
    if (!reference || !reference->GetTable()->CanWrite())
        return false;
    CRecordRef left = *reference;
    if (!(forward ? reference->MoveNext() : reference->MovePrevious()))
        return false;
    NoteDeleted(left);
    const std::string deleted = FormatRecordRef(left);
    if (left.Delete())
        SetAsidePictures(deleted);
    return true;
}

bool CDocContent::GotoKey(int handle, const char* key, CDocStyleTable* styles, bool withOld) {
    const CRecordRef* reference = GetReference(handle);
    const CRecordRef* target = key ? m_keys.Find(key, CKeyTable::ANY_KIND) : nullptr;
    if (m_printCopy || !reference || !target || IsScratchRecord(*reference))
        return false;
    // A copy is needed because StandOn overwrites the entry that reference points to, and the
    // notification takes both the old and the new place.
    const CRecordRef from = *reference;
    if (!StandOn(handle, *target))
        return false;
    NotifyOutlineChange(from, *GetReference(handle), LOCATION_JUMP, styles, withOld);
    return true;
}

bool CDocContent::GotoRefText(int handle, const char*& text, uint32_t& remaining) {
    CRecordRef target;
    return m_handles.GetPtr(handle) && ParseRefText(text, remaining, target) && StandOn(handle, target);
}

bool CDocContent::SetFromRefText(int handle, const char* text) {
    uint32_t remaining = text ? static_cast<uint32_t>(strlen(text)) : 0;
    return text && GotoRefText(handle, text, remaining);
}

bool CDocContent::GetRefText(int handle, CCharString& text) const {
    const CRecordRef* reference = GetReference(handle);
    if (!reference)
        return false;
    const std::string formatted = FormatRecordRef(*reference);
    text = CCharString(formatted.data(), static_cast<int>(formatted.size()));
    return true;
}

// A missing style table, a missing property and a level of 0 all lead to the default depth.
int CDocContent::HeadingDepth(CDocStyleTable* styles) const {
    int32_t depth = 0;
    if (!styles || !styles->GetDefaultProperty(PROP_HEADING_LEVEL, depth) || depth == 0)
        depth = DEFAULT_HEADING_DEPTH;
    return depth;
}

// A how of 1 goes to the heading after index, 2 to the one before it, and other values to index
// itself. With five entries, 1 and index 2 give 3, while 2 and index 0 give -1, for which there is
// no entry. A cursor in another store is refused, as the outline belongs to m_store.
bool CDocContent::GotoOutline(int handle, int how, int index, CDocStyleTable* styles) {
    const CRecordRef* reference = GetReference(handle);
    if (m_printCopy || !reference || IsScratchRecord(*reference) || &reference->GetTable()->GetStore() != m_store.get())
        return false;
    const int count = m_outline.GetCount();
    int target = index;
    if (how == 1) {
        // Both values mean that no heading is current, 0xFFFF being -1 in 16 bits; the next
        // heading is then the first.
        if (index == -1 || index == 0xFFFF)
            target = count > 0 ? 0 : -1;
        else
            target = index < count ? index + 1 : -1;
    } else if (how == 2) {
        target = index != 0 ? index - 1 : -1;
    } else if (index >= count) {
        target = -1;
    }
    const COutlineEntry* entry =
        target >= 0 ? m_outline.GetEntry(m_outline.FindNth(target, HeadingDepth(styles))) : nullptr;
    const CRecordRef from = *reference;
    if (!entry || !StandOn(handle, entry->reference))
        return false;
    NotifyOutlineChange(from, *GetReference(handle), LOCATION_JUMP, styles, true);
    return true;
}

// Finds the record's place, counted from 1, by walking from the last answer: if that was 10 and
// the cursor stands on record 12, two steps are enough. The total is set before the walk, so it
// can be filled in even when the result is false.
bool CDocContent::GetOrdinal(int handle, int& ordinal, int& count) {
    CRecordRef* reference = GetReference(handle);
    if (!reference || reference->IsUndoHandle())
        return false;
    count = reference->GetRecordCount();
    CRecordTable* table = reference->GetTable();
    // The walk starts from the last answer in the same table, else from the first record.
    if (m_ordinal <= 0 || m_ordinalRef.GetTable() != table || table->IsStale(m_ordinalRef.GetHandle())) {
        // Zero means that nothing is remembered. It is set before the restart, so a failed Attach
        // or MoveFirst leaves no ordinal that belongs to another place.
        m_ordinal = 0;
        if (!m_ordinalRef.Attach(table) || !m_ordinalRef.MoveFirst())
            return false;
        m_ordinal = 1;
    }
    for (int order = reference->Compare(m_ordinalRef); order != CRecordTable::ORDER_SAME;
         order = reference->Compare(m_ordinalRef)) {
        const bool forward = order == CRecordTable::ORDER_AFTER;
        if (order == CRecordTable::ORDER_UNRELATED ||
            !(forward ? m_ordinalRef.MoveNext() : m_ordinalRef.MovePrevious())) {
            m_ordinal = 0;
            return false;
        }
        m_ordinal += forward ? 1 : -1;
        // A deleted position between two records has no ordinal of its own.
        const int now = reference->Compare(m_ordinalRef);
        if (now != CRecordTable::ORDER_SAME && now != order) {
            m_ordinal = 0;
            return false;
        }
    }
    ordinal = m_ordinal;
    return true;
}

// Reporting an empty text for the record tells the store that its frames are gone. RestoreUndoStep
// makes the same call with the real text to bring them back.
void CDocContent::SetAsidePictures(const std::string& record) {
    if (m_graphics)
        m_graphics->FollowRecordText(record.c_str(), CByteBuffer());
}

// A null table comes from DropUndoSteps, which has by then dropped the steps of all the tables in
// m_undoSteps. The early return saves composing the text of the modified paragraphs when no
// picture is set aside.
void CDocContent::DropSetAsidePictures(const char* table) {
    if (!m_graphics || !m_graphics->HasSetAside())
        return;
    // A frame that an undo brought back into a paragraph not yet written keeps its picture, which comes back when
    // the paragraph is written; a frame deleted since is set aside only then, with the step that can undo it.
    CByteBuffer unwritten;
    int counter = 0;
    CRecordRef reference;
    while (CParagraph* paragraph = m_cache.NextEntry(counter, reference)) {
        CByteBuffer text;
        if (paragraph->IsModified() && !paragraph->IsDetached() && BuildRecordText(reference, *paragraph, text))
            unwritten.Append(text);
    }
    m_graphics->DropSetAside(table, unwritten);
}

// Call this once the record is in the table. If place 7 is remembered and a record is inserted
// before it, that place becomes 8; an insertion after it changes nothing.
void CDocContent::NoteInserted(const CRecordRef& reference) {
    if (m_ordinal > 0 && reference.Compare(m_ordinalRef) == CRecordTable::ORDER_BEFORE)
        ++m_ordinal;
}

// Call this before the deletion, while the record can still be compared. With 7 remembered,
// deleting an earlier record gives 6; deleting the remembered record itself forgets the ordinal,
// and the next GetOrdinal starts from the first record.
void CDocContent::NoteDeleted(const CRecordRef& reference) {
    const int order = m_ordinal > 0 ? reference.Compare(m_ordinalRef) : CRecordTable::ORDER_UNRELATED;
    if (order == CRecordTable::ORDER_BEFORE)
        --m_ordinal;
    else if (order == CRecordTable::ORDER_SAME)
        m_ordinal = 0;
}

int CDocContent::CompareRecords(int a, int b) const {
    const CRecordRef* first = GetReference(a);
    const CRecordRef* second = GetReference(b);
    return first && second ? first->Compare(*second) : CRecordTable::ORDER_UNRELATED;
}

bool CDocContent::SetModified(int handle) {
    if (const CRecordRef* reference = GetReference(handle))
        reference->GetTable()->SetModified();
    else if (m_store)
        m_store->SetModified();
    return true;
}

// The step belongs to the table and not to the record, so all cursors in one table share it.
CUndoStep* CDocContent::GetUndoStep(int handle) const {
    const CRecordRef* reference = GetReference(handle);
    return reference ? reference->GetTable()->GetAttachedValue() : nullptr;
}

// A held step is refused by DiscardUndoStep and continued by BeginUndoStep. DropUndoSteps drops it
// all the same.
bool CDocContent::HoldUndoStep(int handle, bool held) {
    CUndoStep* step = GetUndoStep(handle);
    if (step)
        step->held = held;
    return step != nullptr;
}

CUndoStepRecord* CDocContent::GetUndoRecord(int handle) const {
    const CUndoStep* step = GetUndoStep(handle);
    return step ? step->record.get() : nullptr;
}

bool CDocContent::DiscardUndoStep(int handle) {
    const CRecordRef* reference = GetReference(handle);
    if (!reference)
        return false;
    CRecordTable* table = reference->GetTable();
    const CUndoStep* step = table->GetAttachedValue();
    if (step && step->held)
        return false;
    // Noted before the state is cleared below, since afterwards there is no telling whether there
    // was a step.
    const bool discarded = step || table->HasUndoState();
    // The table has a plain pointer to a step that m_undoSteps owns, so the pointer is cleared
    // before erase frees the step.
    table->SetAttachedValue(nullptr);
    m_undoSteps.erase(table);
    if (table->HasUndoState())
        table->DropUndo();
    // Only a step that went can no longer bring pictures back: with none, the pictures set aside are those of an
    // edit whose own step is about to be begun.
    if (discarded)
        DropSetAsidePictures(table->GetName().GetString());
    return true;
}

void CDocContent::DropUndoSteps(CEditController* editor, bool drop) {
    for (auto& [table, step] : m_undoSteps) {
        table->SetAttachedValue(nullptr);
        if (table->HasUndoState())
            table->DropUndo();
    }
    m_undoSteps.clear();
    DropSetAsidePictures(nullptr);
    if (!drop)
        m_cache.ForEach([editor](CParagraph& paragraph) { paragraph.ResetMarkStates(editor); });
}

// Starts an undo step for the cursor's table and takes the records from first to last out of it.
// Unless the pending step is held, that step is discarded, and each record is copied to the undo
// companion before its deletion. Under a held step the records are deleted without new copies and
// the result is false. If first or last has no valid reference, or first is in another table, a
// fresh step is still attached, with no records.
bool CDocContent::BeginUndoStep(int handle, std::unique_ptr<CUndoStepRecord> record, int first, int last,
                                CParagraphChangeList* changes) {
    CRecordRef* reference = GetReference(handle);
    if (!reference)
        return false;
    CRecordTable* table = reference->GetTable();
    const CUndoStep* pending = table->GetAttachedValue();
    const bool fresh = !pending || !pending->held;
    std::unique_ptr<CUndoStep> step;
    const bool holding = fresh && BeginOperation(OP_UNDO_STEP);
    if (fresh) {
        DiscardUndoStep(handle);
        step = std::make_unique<CUndoStep>();
        step->record = std::move(record);
    }
    const CRecordRef* from = GetReference(first);
    const CRecordRef* to = GetReference(last);
    if (from && to && from->GetTable() == table) {
        CRecordRef walker = *from;
        CRecordRef copy;
        bool kept = !fresh || reference->MakeUndoReference(copy);
        CByteBuffer text;
        for (bool more = walker.Find(); more && kept;) {
            // Decided before the record is deleted. Anything other than BEFORE ends the walk after
            // this record: with records 4 to 6, the first two compare as before the last and the
            // third as the same, so three are taken. If first lies after last, one record is
            // taken.
            const bool atLast = walker.Compare(*to) != CRecordTable::ORDER_BEFORE;
            if (CParagraph* paragraph = m_cache.GetParagraph(walker)) {
                // Unwritten edits go to the record first, because the undo copy is read from
                // there.
                if (fresh && paragraph->IsModified())
                    WriteParagraphRecord(*paragraph);
                paragraph->Detach();
                if (changes)
                    changes->Note(paragraph, 0, true, nullptr, CParagraphChange::KIND_REMOVED);
                // This look and the use of whoever loaded it.
                m_cache.Unpin(walker);
                m_cache.Unpin(walker);
            }
            // A record is deleted only once its copy is kept.
            if (fresh) {
                // A failed copy clears kept, which leaves this record in place and ends the walk.
                kept = walker.ReadInto(text) == text.GetLength() && copy.InsertWithData(text, false, false);
                if (kept)
                    CollectKeysOfRecord(walker, copy, *step);
            }
            if (kept) {
                NoteDeleted(walker);
                const std::string deleted = FormatRecordRef(walker);
                if (walker.Delete())
                    SetAsidePictures(deleted);
            }
            more = !atLast && walker.MoveNext();
        }
    }
    if (fresh) {
        table->SetAttachedValue(step.get());
        m_undoSteps[table] = std::move(step);
    }
    if (holding)
        EndOperation(OP_UNDO_STEP);
    // A held step keeps its own record: the caller's is freed, and the caller learns that it was not kept.
    return fresh;
}

// Inserts the kept records after the cursor, which moves on to each new one, so they come back in
// their old order. The copies stay in the undo companion. False can also mean that there was
// nothing to restore, or that an insertion failed after earlier records had gone in.
bool CDocContent::RestoreUndoStep(int handle, CDocStyleTable* styles) {
    CRecordRef* reference = GetReference(handle);
    if (m_printCopy || !reference || IsScratchRecord(*reference) || !reference->GetTable()->CanWrite() ||
        !reference->GetTable()->HasUndoTable())
        return false;
    CRecordRef kept;
    if (!reference->MakeUndoReference(kept))
        return false;
    const CUndoStep* step = reference->GetTable()->GetAttachedValue();
    bool restored = false;
    CByteBuffer text;
    for (bool more = kept.MoveFirst(); more; more = kept.MoveNext()) {
        kept.ReadInto(text);
        if (!reference->InsertWithData(text, false, false))
            return false;
        NoteInserted(*reference);
        if (m_graphics)
            m_graphics->FollowRecordText(FormatRecordRef(*reference).c_str(), text);
        // The keys were collected under the undo copy's reference, and are moved here to the
        // record just inserted.
        if (step)
            RestoreKeysOfRecord(kept, *reference, *step);
        AddHeadingEntry(*reference, styles);
        restored = true;
    }
    return restored;
}

// Value 1 is the kind of the pending undo step, or 0 without one. Values 5 and 6 come from the
// outline, or are set to -1 and 0 when the cursor is in another store or there are no headings.
bool CDocContent::UpdateInputState(int handle, CInputState& input, CDocStyleTable* styles) {
    const CRecordRef* reference = GetReference(handle);
    if (m_printCopy || !reference || IsScratchRecord(*reference))
        return false;
    const CUndoStepRecord* record = GetUndoRecord(handle);
    input.SetValue(1, record ? record->GetKind() : 0);
    if (&reference->GetTable()->GetStore() == m_store.get() && m_outline.GetCount() > 0) {
        m_outline.SetNavigationState(input, *reference, HeadingDepth(styles));
    } else {
        input.SetValue(5, -1);
        input.SetValue(6, 0);
    }
    return true;
}

bool CDocContent::ExportPicturesForCopy(CByteBuffer& text) {
    if (!m_graphics)
        return false;
    // The clipboard's uses of the pictures are counted while the copy is made, and kept for the pasted copy.
    const uint32_t previous = m_graphics->SetSlotMode(GRAPHICS_MODE_CLIPBOARD_BEGIN, nullptr);
    // The mode returned here is not kept: it would be the one set just above, and putting that
    // back would not restore the caller's mode.
    m_graphics->SetSlotMode(GRAPHICS_MODE_CLIPBOARD, nullptr);
    const bool changed = m_graphics->RewriteFramesInText(text, true);
    m_graphics->SetSlotMode(previous, nullptr);
    m_graphics->EndClipboardMode();
    return changed;
}
