/*
 * Keeps a table of picture entries by handle, finds them by alias, and moves file references
 * between an entry's numbered slots. Most calls take a word whose high 16 bits give the source
 * slot and low 16 bits the target, with 0xFFFF in a half meaning unset. The store also holds a
 * mode word of the same form and a current record: SetSlotMode sets them, new entries are bound
 * under them, and they decide whether a change counts as a modification. New entries get their
 * aliases from one shared counter, which also moves past aliases given from outside.
 */
#include "graphics/store/graphics_store.h"

#include "foundation/app_services.h"
#include "foundation/char_string.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphic_alias.h"

namespace {

// The program's own picture folder.
constexpr int kProgramPictureFolder = 10008;
constexpr char kDefaultTempExtension[] = ".svg";

// An empty folder stays empty, so an unset folder is not turned into "/", the root.
std::string WithSeparator(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

} // namespace

CGraphicsStore::CGraphicsStore(CGraphicsManager* manager, CSettingsStore* settings, CMessageService* messages,
                               CAppServices* app)
    : m_manager(manager), m_messages(messages) {
    CCharString extension;
    if (settings)
        settings->GetString(SECTION_PICTURE_EXPORT, KEY_PICTURE_EXPORT_TEMP_EXTENSION, extension,
                            SETTINGS_LEVEL_USER_MACHINE);
    // The extension is not empty after this line, which the front() call below relies on. A
    // setting of "png" ends up as ".png".
    m_tempExtension = extension.IsEmpty() ? kDefaultTempExtension : extension.GetString();
    if (m_tempExtension.front() != '.')
        m_tempExtension.insert(0, ".");
    SetFolder(FOLDER_PROGRAM, AppFolder(app, kProgramPictureFolder).GetString());
}

CGraphicsStore::~CGraphicsStore() {
    // The entries are removed here because a virtual call made from a base destructor would no
    // longer reach this class's DestroyItem. Remove is used rather than RemoveEntry, so closing
    // the store does not mark it modified. The walk asks for the handle after one just removed.
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle))
        Remove(handle);
    if (m_manager)
        m_manager->PurgeFileCache(true);
}

void CGraphicsStore::CreateItem() {
    m_pendingItem = new CGraphicEntry(m_manager);
}

void CGraphicsStore::CopyItem(void* /*object*/) {
    // Copies are made slot by slot under a mode word (NewEntryForHandle), never whole.
    m_pendingItem = new CGraphicEntry(m_manager);
}

void CGraphicsStore::DestroyItem(void* object) {
    delete static_cast<CGraphicEntry*>(object);
}

// The whole word is compared. The first two values are transfers between slots 0 and 1: 1 is
// source 0 to target 1, and 0x10000 is source 1 to target 0.
bool CGraphicsStore::IsNeutral(uint32_t word) {
    return word == 1 || word == 0x10000 || word == GRAPHICS_MODE_TYPESETTING || word == GRAPHICS_MODE_LOADING;
}

void CGraphicsStore::MarkModified() {
    if (!IsNeutral(m_mode))
        m_modified = true;
}

// An unset half means the live slot here, not the store's mode. 0x10006 gives target 6, and
// SourceSlot gives 1 for it. The number is not checked against GRAPHIC_SLOTS.
int CGraphicsStore::TargetSlot(uint32_t word) const {
    const uint32_t target = word & 0xFFFF;
    return target == SLOT_NONE ? GRAPHIC_SLOT_LIVE : static_cast<int>(target);
}

int CGraphicsStore::SourceSlot(uint32_t word) const {
    const uint32_t source = word >> 16;
    return source == SLOT_NONE ? GRAPHIC_SLOT_LIVE : static_cast<int>(source);
}

// Returns the word that was in force so that the caller can put it back. A null record leaves the
// current record as it is, while an empty string clears it.
uint32_t CGraphicsStore::SetSlotMode(uint32_t word, const char* record) {
    const uint32_t previous = m_mode;
    if (word == GRAPHICS_MODE_CLIPBOARD_BEGIN) {
        if (m_manager)
            m_manager->BeginTemporaryUsage();
        // The plain slot number is stored in place of the begin word, so handing the returned word
        // back later does not begin another temporary usage.
        word = GRAPHIC_SLOT_CLIPBOARD;
    }
    m_mode = word;
    if (record)
        m_currentRecord = record;
    return previous;
}

void CGraphicsStore::EndClipboardMode() {
    if (m_manager)
        m_manager->CloseTemporaryUsage();
}

void CGraphicsStore::SetFolder(int n, const std::string& path) {
    std::string folder = WithSeparator(path);
    // Only lower-numbered folders are compared, and only at this call, so they have to be set
    // first for a repeated folder to be dropped.
    for (int before = 0; before < n; ++before) {
        if (m_folders[static_cast<size_t>(before)] == folder)
            folder.clear();
    }
    m_folders[static_cast<size_t>(n)] = folder;
}

std::string CGraphicsStore::TakeAlias() {
    std::string alias = m_aliasCounter;
    m_aliasCounter = NextAlias(m_aliasCounter);
    return alias;
}

void CGraphicsStore::RaiseAliasCounter(const std::string& alias) {
    if (!alias.empty() && AliasReachesCounter(alias, m_aliasCounter))
        m_aliasCounter = NextAlias(alias);
}

// A null alias draws a new one from the counter; an empty string leaves the entry without that
// alias and out of the table. The entry's handle must be set before the call, since the table
// stores it.
void CGraphicsStore::SetAliases(CGraphicEntry& entry, const char* fileAlias, const char* tempAlias) {
    entry.fileAlias = fileAlias ? fileAlias : TakeAlias();
    entry.tempAlias = tempAlias ? tempAlias : TakeAlias();
    for (const std::string* alias : {&entry.fileAlias, &entry.tempAlias}) {
        if (alias->empty())
            continue;
        // An alias already in the table now leads to this entry, the latest one given it.
        m_aliases[*alias] = entry.handle;
        RaiseAliasCounter(*alias);
    }
}

int CGraphicsStore::NewEntryForHandle(int templateHandle, uint32_t word, const char* record, const char* fileAlias,
                                      const char* tempAlias, bool pending) {
    const uint32_t previous = m_mode;
    // With no source in the word, the mode keeps its own source half and changes only its target:
    // mode 0x10000 with word 0xFFFF0006 becomes 0x10006.
    m_mode = (word >> 16) == SLOT_NONE ? (m_mode & 0xFFFF0000) | (word & 0xFFFF) : word;
    const int handle = Add(0);
    CGraphicEntry* entry = GetEntry(handle);
    if (entry) {
        entry->handle = handle;
        const CGraphicEntry* model = GetEntry(templateHandle);
        // The record given wins, then the current record, then the template's. An empty string
        // counts as given and leaves the entry without a record.
        entry->record = record ? record : (!m_currentRecord.empty() || !model ? m_currentRecord : model->record);
        if (model) {
            // A word without a source copies the slot of the same number: 0xFFFF0001 copies slot 1
            // to slot 1, while 0x10006 copies slot 1 to slot 6.
            const int from = (word >> 16) == SLOT_NONE ? TargetSlot(word) : SourceSlot(word);
            if (const CGraphicFileRef* source = model->GetSlot(from))
                entry->SetSlotRef(TargetSlot(word), *source);
            entry->relativeFlags = model->relativeFlags;
        }
        // An entry without a record is pending whatever the caller asked, so that
        // AttachPendingEntries can bind it later.
        entry->pending = pending || entry->record.empty();
        SetAliases(*entry, fileAlias, tempAlias);
    }
    // The mode goes back first, so MarkModified judges by the mode the store was in, not by the
    // word of this call.
    m_mode = previous;
    MarkModified();
    return handle;
}

int CGraphicsStore::NewEntry(const char* record, const char* fileAlias, const char* tempAlias, bool pending) {
    return NewEntryForHandle(0, m_mode, record, fileAlias, tempAlias, pending);
}

void CGraphicsStore::RemoveEntry(int handle) {
    if (!GetEntry(handle))
        return;
    MarkModified();
    Remove(handle);
}

CGraphicEntry* CGraphicsStore::GetEntry(int handle) const {
    return handle > 0 ? static_cast<CGraphicEntry*>(Lookup(handle)) : nullptr;
}

CGraphicEntry* CGraphicsStore::FindByAlias(const std::string& alias) const {
    const auto found = m_aliases.find(alias);
    CGraphicEntry* entry = found == m_aliases.end() ? nullptr : GetEntry(found->second);
    // The alias of an entry that went away stays in the table, and its handle may be another entry's now.
    return entry && (entry->fileAlias == alias || entry->tempAlias == alias) ? entry : nullptr;
}

int CGraphicsStore::AddFilePair(const std::string& file, uint32_t fileStates, const std::string& temp,
                                uint32_t tempStates, uint32_t word, const char* fileAlias, const char* tempAlias,
                                bool pending) {
    CGraphicFileRef reference;
    reference.file = file;
    reference.temp = temp;
    reference.fileStates = fileStates;
    reference.tempStates = tempStates;
    // A pasted frame names the file its copy was made from while that holds the same picture, else the clipboard's
    // copy, which the document keeps relative so that saving brings it into the document's folder.
    const bool pasted = (word >> 16) == GRAPHIC_SLOT_CLIPBOARD;
    // The order matters: TakeClipboardOriginal may change the path, and the two tests after it
    // must look at the changed one. It runs only for a paste.
    const bool fileCopied = pasted && TakeClipboardOriginal(reference.file) && IsRegularFileAt(reference.file) &&
                            m_manager && m_manager->IsOwnFile(reference.file);
    const bool tempCopied = pasted && TakeClipboardOriginal(reference.temp) && IsRegularFileAt(reference.temp) &&
                            m_manager && m_manager->IsOwnFile(reference.temp);
    // A file that is not found is noted as missing, but the entry is still made with its path.
    if (!reference.file.empty() && !ResolvePath(reference.file, reference.fileWritten))
        NoteMissing(reference.FileText());
    if (!reference.temp.empty() && !ResolvePath(reference.temp, reference.tempWritten))
        NoteMissing(reference.TempText());
    // The entry is made under the store's mode and current record; the word only chooses the slot
    // filled below and tells whether this is a paste.
    const int handle = NewEntry(nullptr, fileAlias, tempAlias, pending);
    CGraphicEntry* entry = GetEntry(handle);
    if (!entry)
        return 0;
    entry->SetSlotRef(TargetSlot(word), reference);
    // A kind given relative, or marked so, keeps its path relative to the document's folder; so does a pasted file
    // in or below that folder, which the copy named by where it lies.
    const std::string& folder = m_folders[FOLDER_DOCUMENT];
    // SetFolder ends the folder with a separator, so the prefix test takes "/a/doc/x.svg" as
    // inside "/a/doc/" but not "/a/doc2/x.svg". A written path such as "fig/x.svg" is relative by
    // its first character.
    const auto relative = [&](const std::string& located, const std::string& written, uint32_t states) {
        return (states & FILE_STATE_RELATIVE) || (!written.empty() && written[0] != '/') ||
               (pasted && written.empty() && !folder.empty() && located.compare(0, folder.size(), folder) == 0);
    };
    // Bit 1 of relativeFlags stands for the file and bit 2 for the temporary copy; GetFileTexts
    // turns them back into FILE_STATE_RELATIVE.
    if (fileCopied || relative(reference.file, reference.fileWritten, fileStates))
        entry->relativeFlags |= 1;
    if (tempCopied || relative(reference.temp, reference.tempWritten, tempStates))
        entry->relativeFlags |= 2;
    return handle;
}

bool CGraphicsStore::DropReference(int handle, uint32_t word) {
    CGraphicEntry* entry = GetEntry(handle);
    if (!entry)
        return false;
    int slot = TargetSlot(word);
    // A slot number out of range, or an empty slot in an entry that has a pending reference, means
    // the pending reference is the one dropped.
    if (slot >= GRAPHIC_SLOTS || (!entry->GetSlot(slot) && entry->GetSlot(GRAPHIC_SLOT_PENDING)))
        slot = GRAPHIC_SLOT_PENDING;
    if (!entry->ClearSlot(slot))
        return false;
    // An entry whose last reference was a live frame's names nothing the records hold.
    if (slot == GRAPHIC_SLOT_LIVE)
        Remove(handle);
    else
        RemoveEntry(handle);
    return true;
}

std::string CGraphicsStore::GetLocatedFile(int handle, uint32_t word, bool temp) const {
    const CGraphicEntry* entry = GetEntry(handle);
    const CGraphicFileRef* reference = entry ? entry->GetSlot(TargetSlot(word)) : nullptr;
    if (!reference)
        return {};
    return temp ? reference->temp : reference->file;
}

// Asking for the texts can also change the entry, because some targets receive a copy of the
// source slot.
bool CGraphicsStore::GetFileTexts(int handle, uint32_t word, FileTexts& texts) {
    CGraphicEntry* entry = GetEntry(handle);
    if (!entry)
        return false;
    // Each unset half is taken from the store's mode, and if that is unset too, the source is the
    // live slot and the target the clipboard.
    uint32_t source = word >> 16;
    if (source == SLOT_NONE)
        source = m_mode >> 16 == SLOT_NONE ? uint32_t{GRAPHIC_SLOT_LIVE} : m_mode >> 16;
    uint32_t target = word & 0xFFFF;
    if (target == SLOT_NONE)
        target = (m_mode & 0xFFFF) == SLOT_NONE ? uint32_t{GRAPHIC_SLOT_CLIPBOARD} : m_mode & 0xFFFF;
    const int from = static_cast<int>(source);
    const int to = static_cast<int>(target);
    const bool inRecords =
        to == GRAPHIC_SLOT_LIVE || to == GRAPHIC_SLOT_STORED || to == GRAPHIC_SLOT_PENDING || to == GRAPHIC_SLOT_ASIDE;
    const CGraphicFileRef* reference = entry->GetSlot(from);
    // Only an export out of the records may fall back to the stored reference; a target within the
    // records fails when its source slot is empty.
    if (!reference && !inRecords)
        reference = entry->GetSlot(GRAPHIC_SLOT_STORED);
    if (!reference)
        return false;
    texts.fileStates = reference->fileStates | ((entry->relativeFlags & 1) ? uint32_t{FILE_STATE_RELATIVE} : 0u);
    texts.tempStates = reference->tempStates | ((entry->relativeFlags & 2) ? uint32_t{FILE_STATE_RELATIVE} : 0u);
    texts.aliases = inRecords;
    if (inRecords) {
        texts.file = reference->file.empty() ? std::string() : entry->fileAlias;
        texts.temp = reference->temp.empty() ? std::string() : entry->tempAlias;
        // Live and pending targets get the aliases only, and their slots are left untouched.
        if (to != GRAPHIC_SLOT_LIVE && to != GRAPHIC_SLOT_PENDING)
            entry->CopySlot(from, to);
        return true;
    }
    texts.file = reference->file.empty() ? std::string()
                                         : ExportedName(*entry, reference->file, reference->fileWritten, false, to);
    texts.temp = reference->temp.empty() ? std::string()
                                         : ExportedName(*entry, reference->temp, reference->tempWritten, true, to);
    // A clipboard export leaves the entry's slots alone and adds a use of the picture instead, if
    // there is one.
    if (to == GRAPHIC_SLOT_CLIPBOARD) {
        if (reference->picture && m_manager)
            m_manager->AddUse(reference->picture, GRAPHIC_SLOT_CLIPBOARD);
    } else {
        entry->CopySlot(from, to);
    }
    return true;
}

void CGraphicsStore::AttachPendingEntries(const char* record) {
    const uint32_t target = m_mode & 0xFFFF;
    // Any target but the stored or set-aside slot is treated as stored, so pending entries with
    // nothing in that slot are passed over.
    const int slot =
        target == GRAPHIC_SLOT_STORED || target == GRAPHIC_SLOT_ASIDE ? static_cast<int>(target) : GRAPHIC_SLOT_STORED;
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle)) {
        CGraphicEntry* entry = GetEntry(handle);
        if (entry->pending && entry->GetSlot(slot)) {
            entry->record = record ? record : "";
            // With a null or empty record the entry stays pending and can be bound by a later
            // call.
            entry->pending = entry->record.empty();
        }
    }
}
