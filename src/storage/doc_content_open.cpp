/*
 * Opens a document's content from a kept working copy or afresh from LaTeX, and looks after its
 * modified state and record file. Load tries a recovery file, an auto save and the kept copy in
 * that order, and calls ReadLatexFile when they yield nothing. CompanionState judges the copies by
 * existence, time and access; a usable one passes through ReuseWorkingCopy to OpenWorkingFile,
 * which replaces m_store and fills tables, graphics, preamble and definitions from its records.
 * Those readers take their data from m_store, so the store must be set before they run, and
 * m_tables is pointed away from a store that is dropped.
 */
#include "foundation/byte_buffer.h"
#include "foundation/byte_order.h"
#include "foundation/disk_file.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"
#include "storage/record_store.h"
#include "storage/style_table.h"
#include "storage/typed_record_stream.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsGiven(const CPathName& path) {
    return !path.IsEmpty();
}

CPathName WithExtension(const CPathName& path, const char* extension) {
    CPathName changed(path);
    changed.ChangeExtension(CCharString(extension));
    return changed;
}

// Whether two files hold the same bytes.
bool SameContents(const CPathName& a, const CPathName& b) {
    // The files are read in step, 4096 bytes at a time. Two equal files of 5000 bytes give 4096,
    // 904 and then 0, which ends the loop with true; files of 4096 and 5000 bytes part at the
    // second read, 0 against 904.
    CDiskFile first(a, CDiskFile::OPEN_READ, 0);
    CDiskFile second(b, CDiskFile::OPEN_READ, 0);
    // A file that cannot be opened counts as different, so a backup that cannot be read back is
    // not taken as made.
    if (!first.IsOpen() || !second.IsOpen())
        return false;
    char one[4096];
    char two[4096];
    for (;;) {
        int readOne = 0;
        int readTwo = 0;
        first.Read(one, sizeof one, readOne);
        second.Read(two, sizeof two, readTwo);
        if (readOne != readTwo || std::memcmp(one, two, static_cast<size_t>(readOne)) != 0)
            return false;
        if (readOne == 0)
            return true;
    }
}

} // namespace

// The result is 0 for an empty path or a missing file, so callers can test it as a plain "is
// there".
uint16_t CDocContent::CompanionState(const CPathName& file, const CPathName& reference) {
    if (!IsGiven(file) || !PathExists(file))
        return 0;
    uint16_t state = COMPANION_EXISTS;
    // A missing reference counts as older, and equal times are enough for COMPANION_NOT_OLDER.
    if (!PathExists(reference) || CompareFileTimes(file, reference) >= 0)
        state |= COMPANION_NOT_OLDER;
    if (!GetFileAttrFlag(file, 0) || !CanCreateFilesIn(file, true))
        state |= COMPANION_READ_ONLY;
    return state;
}

// Without styles the kept copy is the sole source: nothing is offered to the user, no LaTeX is
// read, and the preamble is left alone.
bool CDocContent::Load(const CPathName& working, const CPathName& kept, const CPathName& autoSave,
                       const CPathName& document, CStyleFilterDll* filter, CDocStyleTable* styles) {
    if (!styles)
        return ReuseWorkingCopy(document, kept, working, nullptr) == OPEN_REUSED;
    if (!IsGiven(document))
        return false;
    bool loaded = false;
    int offered = OPEN_FAILED;
    if (!document.IsUrl()) {
        offered = OfferRecoveryCopy(document, autoSave, kept, working, styles);
        if (offered == OPEN_FAILED)
            offered = OfferAutoSaveCopy(document, autoSave, kept, working, styles);
        if (offered == OPEN_FAILED)
            offered = ReuseWorkingCopy(document, kept, working, styles);
    }
    // OPEN_FAILED lets the next source be tried. OPEN_STYLE_REFUSED falls to the default case: the
    // copy was readable but its style file was not accepted, and reading the LaTeX file is not
    // tried instead.
    switch (offered) {
    case OPEN_REUSED:
        // A reused copy may hold edits that the document lacks, so the content counts as up to
        // date only if the document is at least as new as the kept copy.
        m_upToDate = CompareFileTimes(document, kept) >= 0;
        loaded = true;
        break;
    case OPEN_READ_ONLY_FAILED:
        m_store.reset();
        m_tables.SetCurrentStore(nullptr);
        [[fallthrough]];
    case OPEN_FAILED:
        loaded = ReadLatexFile(filter, working, document, kept, styles);
        m_upToDate = loaded;
        break;
    default:
        return false;
    }
    if (!loaded)
        return false;
    if (!m_tables.GetCurrentStore())
        m_tables.SetCurrentStore(m_store.get());
    if (m_store)
        m_store->ClearModified();
    return true;
}

// The result is OPEN_FAILED on every path. Accepting the offer puts the recovery file in the
// document's place and deletes the kept and auto save copies, so Load finds no companion to reuse
// and reads the recovered LaTeX.
int CDocContent::OfferRecoveryCopy(const CPathName& document, const CPathName& autoSave, const CPathName& kept,
                                   const CPathName&, CDocStyleTable*) {
    // The later stage of the work sets the bar: with a document of 9:00, a kept copy of 10:00 and
    // a recovery file of 9:30, no offer is made.
    const CPathName reference = CompanionState(kept, document) ? kept : document;
    const CPathName recovery = WithExtension(document, ".dmp");
    const uint16_t state = CompanionState(recovery, reference);
    if (!(state & COMPANION_NOT_OLDER) ||
        ShowMessage(GetMessageService(), MSG_YESNO, MSG_OFFER_RECOVERY, document.GetOsText().GetString()) != ANSWER_YES)
        return OPEN_FAILED;
    // The file from before the crash goes whole into the backup before the recovery copy takes its place. A document
    // that holds the recovery copy's bytes already (an earlier recovery) is left as it is, and so is its backup.
    if (!PathExists(document) || !SameContents(document, recovery)) {
        const CPathName backup = WithExtension(document, ".bak");
        const bool backedUp =
            !PathExists(document) || (CopyPathItem(document, backup) && SameContents(document, backup));
        if (!backedUp || !CopyPathItem(recovery, document)) {
            // The warning names the file at which the recovery stopped: the document if the backup
            // was made, otherwise the backup.
            ShowMessage(GetMessageService(), MSG_WARNING, MSG_RECOVERY_FAILED,
                        (backedUp ? document : backup).GetOsText().GetString());
            return OPEN_FAILED;
        }
    }
    // Both copies hold text from before the recovery and could otherwise be opened in place of the
    // recovered document.
    if (IsGiven(kept))
        DeletePathItem(kept);
    if (IsGiven(autoSave))
        DeletePathItem(autoSave);
    return OPEN_FAILED;
}

// An accepted auto save takes over the kept copy's name and is then opened as one, so it passes
// the same time and access checks.
int CDocContent::OfferAutoSaveCopy(const CPathName& document, const CPathName& autoSave, const CPathName& kept,
                                   const CPathName& working, CDocStyleTable* styles) {
    if (!IsGiven(kept) || !IsGiven(autoSave))
        return OPEN_FAILED;
    const CPathName reference = CompanionState(kept, document) ? kept : document;
    // The state of a missing auto save is 0 and lacks this bit too, so no question is asked about
    // it.
    if (!(CompanionState(autoSave, reference) & COMPANION_NOT_OLDER) ||
        ShowMessage(GetMessageService(), MSG_YESNO, MSG_OFFER_AUTO_SAVE, kept.GetOsText().GetString()) != ANSWER_YES)
        return OPEN_FAILED;
    if (PathExists(kept))
        DeletePathItem(kept);
    if (!MovePathItem(autoSave, kept))
        return OPEN_FAILED;
    return ReuseWorkingCopy(document, kept, working, styles);
}

// When a document is given, a writable kept copy is duplicated into working and opened there,
// which leaves the kept file as it was last saved. A read-only one is opened in place.
int CDocContent::ReuseWorkingCopy(const CPathName& document, const CPathName& kept, const CPathName& working,
                                  CDocStyleTable* styles) {
    const uint16_t state = CompanionState(kept, document);
    if (!state)
        return OPEN_FAILED;
    const int mode = state & COMPANION_READ_ONLY ? ACCESS_READ_ONLY : ACCESS_READ_WRITE;
    CPathName path = kept;
    if (mode == ACCESS_READ_WRITE && IsGiven(document)) {
        // A kept copy older than the document is refused for editing, because it lacks what the
        // document gained since. The read-only path skips this test and takes the copy whatever
        // its time.
        if (!(state & COMPANION_NOT_OLDER) || !CopyPathItem(kept, working))
            return OPEN_FAILED;
        path = working;
    }
    const int opened = OpenWorkingFile(path, document, mode, styles, kept.GetText(), styles == nullptr);
    if (opened != OPEN_FAILED)
        return opened;
    // A read-only file that fails stays on disk, unlike the writable case below, which deletes the
    // file it tried.
    if (mode == ACCESS_READ_ONLY)
        return OPEN_READ_ONLY_FAILED;
    DeletePathItem(path);
    return OPEN_FAILED;
}

// The previous store is dropped first, so after a failure the content has no store. The new one
// stays in a local pointer until its header is accepted.
int CDocContent::OpenWorkingFile(const CPathName& path, const CPathName& document, int mode, CDocStyleTable* styles,
                                 const CCharString& name, bool noStyle) {
    m_store.reset();
    m_tables.SetCurrentStore(nullptr);
    auto store = std::make_unique<CRecordStore>(GetMessageService());
    const bool opened = mode == ACCESS_READ_ONLY
                            ? store->Open(path, RECORD_ACCESS_READ_ONLY, CRecordFile::KIND_EXISTING, true)
                            : store->Open(path, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true);
    if (!opened) {
        ShowMessage(GetMessageService(), MSG_WARNING, MSG_WORKING_FILE_UNREADABLE, name.GetString());
        return OPEN_FAILED;
    }
    CByteBuffer header;
    // A header record that is missing or shorter than 4 bytes reads as version 0 and gets the same
    // message as a file of an older version.
    const uint32_t version = store->ReadTyped(header, CRecordStore::TYPED_DOCUMENT_HEADER, 0) && header.GetLength() >= 4
                                 ? ReadLe32(header.GetData())
                                 : 0;
    if (version != DOCUMENT_HEADER) {
        ShowMessage(GetMessageService(), MSG_WARNING,
                    version < DOCUMENT_HEADER ? MSG_WORKING_FILE_CANNOT_OPEN : MSG_WORKING_FILE_NEWER,
                    name.GetString());
        return OPEN_FAILED;
    }
    store->RestoreHeader(DOCUMENT_HEADER);
    m_accessMode = mode;
    SetRecordStore(std::move(store));
    int position = m_store->FirstTablePosition();
    int number = 0;
    CCharString table;
    while (m_store->NextTable(position, number, table)) {
        int handle = 0;
        CreateTableView(table, handle);
    }
    // A copy opened without its document (to print it) names its pictures as the document does, from its folder.
    const CPathName hostPath = m_host ? m_host->GetPathName() : CPathName();
    ReadGraphicsRecords(!document.IsEmpty() ? document : !hostPath.IsEmpty() ? hostPath : path);
    if (noStyle)
        return OPEN_REUSED;
    ReadPreambleRecords();
    ReadKeyRecords();
    ReadOutlineRecords();
    ReadFormFieldRecords();
    if (!m_printCopy)
        ShowStatusTextId(AppServicesOf(m_host), STRING_WORKING_FILE_READ);
    // Definitions enter the styles before the style file is located, in the same order as when a
    // LaTeX file is read.
    ReadDefinitionRecord(styles);
    return TakePreamble(styles, true) ? OPEN_REUSED : OPEN_STYLE_REFUSED;
}

CCharString CDocContent::GetPictureFolder() {
    CPathName path = m_host ? m_host->GetPathName() : CPathName();
    if (path.IsEmpty())
        path = m_readFrom;
    if (path.IsEmpty() || path.IsUrl())
        return CCharString();
    return path.GetFolder().GetOsText();
}

void CDocContent::ReadGraphicsRecords(const CPathName& document) {
    m_readFrom = document;
    if (!m_graphics)
        m_graphics = std::make_unique<CEmptyGraphicsStore>();
    // Picture names are resolved against the document's folder, wherever the document is now.
    m_graphics->SetDocumentFolders(
        m_webSource.IsEmpty() ? document.GetOsText().GetString() : m_webSource.GetText().GetString(), nullptr);
    ReadTypedStream(*m_store, CRecordStore::TYPED_GRAPHICS, [this](const CByteBuffer& chunk, int index) {
        return m_graphics->ReadChunk(chunk, index, DOCUMENT_HEADER);
    });
    m_graphics->ReportMissingFiles();
}

void CDocContent::ReadDefinitionRecord(CDocStyleTable* styles) {
    CByteBuffer definitions;
    if (!styles || !m_store->ReadTyped(definitions, CRecordStore::TYPED_DEFINITIONS, 0))
        return;
    uint32_t position = 0;
    CCharString name;
    CCharString text;
    CCharString kind;
    // The record is a run of strings in threes, as ReadFilterDefinitions writes them: "thm",
    // "Theorem", "1" registers thm as kind 1. The loop ends when no further name can be read.
    while (BufferNextString(definitions, position, name)) {
        BufferNextString(definitions, position, text);
        BufferNextString(definitions, position, kind);
        RegisterDefinition(name, text, std::atoi(kind.GetString()), *styles);
    }
}

bool CDocContent::RegisterDefinition(const CCharString& name, const CCharString& text, int kind,
                                     CDocStyleTable& styles) {
    struct Definition {
        int kind;
        const char* command;
        int tagClass;
        bool passesName;
    };
    static constexpr Definition DEFINITIONS[] = {
        {1, "newtheorem", 7, false}, {2, "newfield", 5, false}, {4, "newlist", 9, false},
        {5, "newlist", 9, true},     {6, "verbatim", 3, false},
    };
    // This is the answer for a kind that the table lacks, such as 3. Kinds 4 and 5 both give
    // "newlist" with class 9, but 5 passes the name twice where 4 passes the text.
    Definition definition = {0, "newenvironment", 6, true};
    for (const Definition& known : DEFINITIONS) {
        if (known.kind == kind)
            definition = known;
    }
    styles.AddTagDefinition(name.GetString(), definition.passesName ? name.GetString() : text.GetString(),
                            definition.tagClass, definition.command, true);
    return true;
}

// The preamble must be filled before this call, since the style file is looked up from three of
// its slots. False means that there are no styles or that the file was not accepted.
bool CDocContent::TakePreamble(CDocStyleTable* styles, bool force) {
    if (!styles)
        return false;
    StyleFileSlots slots;
    m_preamble.GetSlotRawText(CPreamble::SLOT_STYLE_FILE_PATH, slots.path);
    m_preamble.GetSlotRawText(CPreamble::SLOT_STYLE_FOLDER, slots.folder);
    m_preamble.GetSlotRawText(CPreamble::SLOT_STYLE_FILE_NAME, slots.name);
    const CCharString name = slots.name;
    if (!styles->LocateStyleFile(slots, force))
        return false;
    // The locator may name the style file it found otherwise.
    if (slots.name != name)
        m_preamble.SetSlotRaw(CPreamble::SLOT_STYLE_FILE_NAME, slots.name.GetString(), slots.name.GetLength());
    return true;
}

// Without an editor, a change in the store or in any table counts. With one, its own table decides
// first: a table that cannot be written is never modified, and a writable one without changes
// leaves the answer to the store, provided flags is 0.
bool CDocContent::IsModified(CEditController* editor) {
    if (!editor)
        return (m_store && m_store->IsModified()) || m_tables.AnyModified();
    int flags = 0;
    if (const int handle = m_tables.GetEditorTable(editor, flags)) {
        const CRecordTable* table = m_tables.Get(handle);
        if (!table->IsWritable())
            return false;
        if (table->IsModified())
            return true;
    } else if (IsReadOnly()) {
        return false;
    }
    if (flags != 0)
        return false;
    return m_store && m_store->IsModified();
}

// With an editor, just its table is cleared; the store keeps its mark, so IsModified for that
// editor can still be true afterwards.
bool CDocContent::ClearModified(CEditController* editor) {
    if (editor) {
        if (CRecordTable* table = GetEditorTable(editor))
            table->ClearModified();
        return true;
    }
    if (m_store)
        m_store->ClearModified();
    m_tables.ClearAllModified();
    return true;
}

// The path, access and modified mark are noted before SaveAs, which may change them. After a
// failure the old file is opened again with its former access and the partial new file is deleted;
// the mark is put back either way, so saving here does not count as saving the document.
bool CDocContent::SaveRecordFileAs(const CPathName& path) {
    if (!m_store)
        return false;
    const bool writable = m_store->IsWritable();
    const bool modified = m_store->IsModified();
    const CPathName old = m_store->GetPath();
    bool saved = m_store->SaveAs(path, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true);
    if (!saved) {
        if (writable)
            m_store->Open(old, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true);
        else
            m_store->Open(old, RECORD_ACCESS_READ_ONLY, CRecordFile::KIND_EXISTING, true);
        DeletePathItem(path);
    }
    if (modified)
        m_store->SetModified();
    else
        m_store->ClearModified();
    return saved;
}
