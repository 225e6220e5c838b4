/*
 * Holds one use of a picture entry in a document's graphics store and forwards work on that entry
 * to the store. A reference combines the store, a handle (0 when empty) and a private slot that
 * tells a live use from a pending one. After construction the held store is reached only through a
 * check of its lifetime, so a reference that outlives its store gives an empty or failing answer.
 * Moving hands the use over, and destruction drops it. To replace a picture, a caller sets the old
 * reference aside, tries the new one, and then either resets the old one or commits it again.
 */
#include "graphics/frames/graphic_ref.h"

#include "document/objects/paragraph.h"
#include "foundation/byte_buffer.h"
#include "graphics/frames/property_block_reader.h"
#include "graphics/frames/property_keys.h"
#include "graphics/frames/property_value.h"
#include "graphics/pictures/file_state_letters.h"
#include "storage/doc_content.h"
#include "storage/graphics_store.h"

#include <algorithm>
#include <utility>

namespace {

// The declared length counts the terminating null and is capped to fit 16 bits: 10 characters
// declare 11, and 70000 declare 65535.
void WriteTextEntry(CByteBuffer& out, int32_t id, uint16_t type, const std::string& text) {
    CPropertyValue value;
    value.Init(id, type, static_cast<uint16_t>(std::min<size_t>(text.size() + 1, UINT16_MAX)), 0, 0, true);
    value.SetText(text.c_str());
    CPropertyBlockReader::WriteEntry(out, value);
}

} // namespace

// The weak pointer watches the store without keeping it alive. A reference made while the store is
// in pending mode starts out pending itself.
CGraphicRef::CGraphicRef(CGraphicsStoreBase* store)
    : m_store(store), m_lifetime(store ? store->GetLifetime() : std::weak_ptr<const void>()) {
    if (m_store && m_store->GetSlotMode() == GRAPHIC_SLOT_PENDING)
        m_privateSlot = GRAPHIC_SLOT_PENDING;
}

// Null when there is no paragraph, or when the paragraph's owner is not document content.
CGraphicsStoreBase* CGraphicRef::StoreOf(CParagraph* owner) {
    auto* content = owner ? dynamic_cast<CDocContent*>(owner->GetOwner()) : nullptr;
    return content ? content->GetGraphicsStore() : nullptr;
}

CGraphicsManager* CGraphicRef::ManagerOf(CParagraph* owner) {
    const CGraphicsStoreBase* store = StoreOf(owner);
    return store ? store->GetGraphicsManager() : nullptr;
}

// The raw pointer may be used only while the lifetime token exists. A reference built without a
// store has an empty token, which counts as expired.
CGraphicsStoreBase* CGraphicRef::Store() const {
    return m_store && !m_lifetime.expired() ? m_store : nullptr;
}

// The copy takes the flags even when it ends up without an entry. Within one store the entry gains
// another reference through DuplicateRef.
CGraphicRef CGraphicRef::CopyFor(CGraphicsStoreBase* store) const {
    CGraphicRef copy(store);
    copy.m_flags = m_flags;
    CGraphicsStoreBase* own = Store();
    if (!store || !own || !m_handle)
        return copy;
    if (store == own) {
        copy.m_handle = own->DuplicateRef(m_handle, SlotWord());
        return copy;
    }
    // Another document's store takes the files by where they lie.
    copy.SetFilePair(GetLocatedFile(false), GetLocatedFile(true));
    return copy;
}

// The source keeps its store but its handle becomes 0, so its destructor drops nothing and it can
// be filled again.
CGraphicRef::CGraphicRef(CGraphicRef&& other) noexcept
    : m_store(other.m_store), m_lifetime(other.m_lifetime), m_handle(std::exchange(other.m_handle, 0)),
      m_flags(other.m_flags), m_privateSlot(other.m_privateSlot) {}

CGraphicRef& CGraphicRef::operator=(CGraphicRef&& other) noexcept {
    if (this != &other) {
        // The use held so far is dropped before the new one is taken. Without the self test above,
        // an assignment to itself would drop the very entry it should keep.
        Reset();
        m_store = other.m_store;
        m_lifetime = other.m_lifetime;
        m_handle = std::exchange(other.m_handle, 0);
        m_flags = other.m_flags;
        m_privateSlot = other.m_privateSlot;
    }
    return *this;
}

CGraphicRef::~CGraphicRef() {
    Release();
}

std::string CGraphicRef::GetLocatedFile(bool temp) const {
    CGraphicsStoreBase* store = Store();
    return store && m_handle ? store->GetLocatedFile(m_handle, SlotWord(), temp) : std::string();
}

// With an entry already held, an alias changes nothing and the answer is still true, so true means
// that the reference has an entry, not that the text was taken.
bool CGraphicRef::SetFile(const std::string& text, bool isAlias, bool isTemp) {
    CGraphicsStoreBase* store = Store();
    if (!store)
        return false;
    if (m_handle) {
        if (!isAlias)
            store->ReplaceFile(m_handle, text, 0, SlotWord(), isTemp);
        return true;
    }
    // The text fills one half of the pair and the other half stays empty, depending on which kind
    // of file it names.
    const std::string file = isTemp ? std::string() : text;
    const std::string temp = isTemp ? text : std::string();
    m_handle = isAlias ? store->AddByAlias(file, 0, temp, 0, SlotWord())
                       : store->AddFilePair(file, 0, temp, 0, SlotWord(), nullptr, nullptr, false);
    return m_handle != 0;
}

// The old use is dropped first in every case, so two empty names simply empty the reference and
// answer false.
bool CGraphicRef::SetFilePair(const std::string& file, const std::string& temp) {
    Reset();
    CGraphicsStoreBase* store = Store();
    // A live reference taken by path has no aliases of its own: the frame's text names its files by path until its
    // paragraph is written.
    if (store && (!file.empty() || !temp.empty()))
        m_handle = store->AddFilePair(file, 0, temp, 0, SlotWord(), "", "", true);
    return m_handle != 0;
}

// The slot becomes live even without an entry, so that later uses taken through this reference are
// live too.
void CGraphicRef::Commit() {
    if (CGraphicsStoreBase* store = Store(); store && m_handle)
        store->CommitPending(m_handle);
    m_privateSlot = GRAPHIC_SLOT_LIVE;
}

void CGraphicRef::SetAside() {
    if (CGraphicsStoreBase* store = Store(); store && m_handle) {
        // A store already in set-aside mode gets the use back at once. The handle is then 0, and a
        // later Commit has nothing to restore.
        if (store->GetSlotMode() == GRAPHICS_MODE_SET_ASIDE)
            Reset();
        else
            store->SetAsidePending(m_handle);
    }
    m_privateSlot = GRAPHIC_SLOT_PENDING;
}

// Leaves the handle as it is, which suits the destructor. Other callers go through Reset, since a
// second Release would drop the same use twice.
void CGraphicRef::Release() {
    if (CGraphicsStoreBase* store = Store(); store && m_handle)
        store->DropReference(m_handle, SlotWord());
}

void CGraphicRef::Reset() {
    Release();
    m_handle = 0;
}

// Gate for the calls that need both a living store and an entry; they give their empty answer when
// it returns null.
CGraphicsStoreBase* CGraphicRef::StoreWithEntry() const {
    return m_handle ? Store() : nullptr;
}

// The old use goes before the new file is added, so a failure leaves the reference empty. A caller
// that wants the old picture back must set it aside in another reference first.
bool CGraphicRef::ReplaceWithFile(const std::string& path, uint32_t states) {
    Reset();
    if (CGraphicsStoreBase* store = Store())
        m_handle = store->AddFilePair(path, states, std::string(), 0, SlotWord(), nullptr, nullptr, false);
    return m_handle != 0;
}

bool CGraphicRef::ReplaceTempFile(const std::string& path, uint32_t states) {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store && store->ReplaceFile(m_handle, path, states, SlotWord(), true);
}

bool CGraphicRef::SetStateFlags(uint32_t set, uint32_t clear) {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store && store->SetStateFlags(m_handle, set, clear, SlotWord());
}

// FAILED_PICTURE is excluded by name because it is not 0 and would pass the entry test in
// StoreWithEntry.
bool CGraphicRef::MarkFile(uint32_t flags) {
    CGraphicsStoreBase* store = m_handle != FAILED_PICTURE ? StoreWithEntry() : nullptr;
    return store && store->MarkFile(m_handle, flags, SlotWord(), false);
}

bool CGraphicRef::MarkTempFile(uint32_t flags) {
    CGraphicsStoreBase* store = m_handle != FAILED_PICTURE ? StoreWithEntry() : nullptr;
    return store && store->MarkFile(m_handle, flags, SlotWord(), true);
}

int CGraphicRef::RefreshRef() {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store ? store->RefreshRef(m_handle, SlotWord()) : 0;
}

bool CGraphicRef::MakeTempCopy() {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store && store->MakeTempCopy(m_handle, SlotWord());
}

DeviceSize CGraphicRef::GetPictureExtent() {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store ? store->GetPictureExtent(m_handle, SlotWord()) : DeviceSize{};
}

bool CGraphicRef::DrawPicture(COutputDevice& device, LayoutKey view, DevicePoint position, DeviceSize size,
                              const FixRect& shown) {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store && store->DrawPicture(m_handle, SlotWord(), device, view, position, size, shown);
}

int CGraphicRef::TestPicture() {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store ? store->TestPicture(m_handle, SlotWord()) : 0;
}

// The store takes the device by reference, so a null device must be answered here, with a zero
// size.
DeviceSize CGraphicRef::GetDrawLimits(COutputDevice* device, LayoutKey view) const {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store && device ? store->GetDrawLimits(m_handle, SlotWord(), *device, view) : DeviceSize{};
}

bool CGraphicRef::CopyPicture() {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store && store->CopyPicture(m_handle, SlotWord());
}

bool CGraphicRef::ExportPicture() const {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store && store->ExportPicture(m_handle, SlotWord());
}

// Without an entry, text and states keep whatever the caller had in them.
int CGraphicRef::GetFileText(std::string& text, uint32_t& states) {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store ? store->GetFileText(m_handle, SlotWord(), false, text, states) : FILE_TEXT_NONE;
}

int CGraphicRef::GetTempText(std::string& text, uint32_t& states) {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store ? store->GetFileText(m_handle, SlotWord(), true, text, states) : FILE_TEXT_NONE;
}

// A bit in both masks ends up set: old 0110 with set 0001 and clear 0011 gives 0101. The local
// flags change even without an entry. In the answer the SNAPSHOT_FLAGS bits are the local ones
// from before the change, and the rest come from the store.
uint32_t CGraphicRef::SetPictureFlags(uint32_t set, uint32_t clear) {
    const uint32_t old = m_flags;
    m_flags = set | (old & ~clear);
    CGraphicsStoreBase* store = StoreWithEntry();
    const uint32_t answer = store ? store->SetPictureFlags(m_handle, set, clear, SlotWord()) : 0;
    return (answer & ~uint32_t{SNAPSHOT_FLAGS}) | (old & SNAPSHOT_FLAGS);
}

// The SNAPSHOT_FLAGS bits come from this reference and override the store's, so two references to
// one entry can answer differently.
uint32_t CGraphicRef::GetPictureInfo() {
    CGraphicsStoreBase* store = StoreWithEntry();
    const uint32_t answer = store ? store->GetPictureInfo(m_handle, SlotWord()) : 0;
    return (answer & ~uint32_t{SNAPSHOT_FLAGS}) | (m_flags & SNAPSHOT_FLAGS);
}

// A size with either side below 1 is replaced by a small square, and the display bits are cleared
// in the caller's flags so that it can tell the two cases apart.
DeviceSize CGraphicRef::GetPictureSize(uint32_t& flags) {
    const DeviceSize size = GetPictureExtent();
    if (size.width >= 1 && size.height >= 1)
        return size;
    flags &= ~uint32_t{PICTURE_DISPLAY_FLAGS};
    return DeviceSize{EMPTY_PICTURE_SIDE, EMPTY_PICTURE_SIDE};
}

bool CGraphicRef::LocateFolder(std::string& path, std::string& written, int& status) {
    CGraphicsStoreBase* store = Store();
    if (store)
        return store->LocateFolder(path, written, status);
    status = PATH_STATUS_NOT_WRITABLE;
    return false;
}

// Fills only an empty reference; with an entry present the record is ignored and the answer is
// true. A failed picture is stored as 0, so the reference stays empty instead of holding the
// failure handle.
bool CGraphicRef::TakeClipboardPicture(const char* record) {
    CGraphicsStoreBase* store = Store();
    if (store && !m_handle) {
        const int handle = store->AddClipboardPicture(record, SlotWord());
        m_handle = handle == FAILED_PICTURE ? 0 : handle;
    }
    return m_handle != 0;
}

// The new entry is made before the old one is dropped, so a failure leaves the current picture in
// place.
bool CGraphicRef::MakeViewPicture(CViewPictureSource& source, LayoutKey view, const FixRect& extent, uint32_t flags) {
    CGraphicsStoreBase* store = Store();
    const int handle = store ? store->AddViewPicture(source, view, extent, flags, SlotWord()) : 0;
    if (!handle)
        return false;
    Reset();
    m_handle = handle;
    return true;
}

bool CGraphicRef::UpdateViewPicture(CViewPictureSource& source, LayoutKey view, const FixRect& extent, uint32_t flags) {
    CGraphicsStoreBase* store = StoreWithEntry();
    return store && store->UpdateViewPicture(m_handle, source, view, extent, flags, SlotWord());
}

void CGraphicRef::MoveToRecord(const char* record) {
    // The slot goes into both halves of the word, so slot 5 gives 0x50005. The handle is replaced
    // by whatever the store returns.
    if (CGraphicsStoreBase* store = StoreWithEntry())
        m_handle = store->DuplicateForRecord(m_handle, record, (m_privateSlot << 16) | m_privateSlot);
}

// Asks only for a living store, so it also works on a reference without an entry.
uint32_t CGraphicRef::SetSlotMode(uint32_t word) {
    CGraphicsStoreBase* store = Store();
    return store ? store->SetSlotMode(word, nullptr) : GRAPHICS_MODE_NONE;
}

void CGraphicRef::WriteFileProperties(CByteBuffer& out) const {
    CGraphicsStoreBase* store = Store();
    if (!store || !m_handle)
        return;
    // A pending reference asks with a fixed word. Otherwise the slot fills the high half and the
    // low half is 0xFFFF, so slot 2 gives 0x2FFFF.
    const uint32_t word = m_privateSlot == GRAPHIC_SLOT_PENDING ? 0x50006 : (m_privateSlot << 16) | 0xFFFF;
    CGraphicFileTexts texts;
    if (!store->GetFileTexts(m_handle, word, texts))
        return;
    // The entries are composed whole: a path may be as long as the system allows.
    const struct {
        const std::string* text;
        uint32_t states;
        int32_t aliasKey;
        int32_t nameKey;
        int32_t statesKey;
    } kinds[] = {
        {&texts.file, texts.fileStates, PROPERTY_FILE_ALIAS, PROPERTY_FILE_NAME, PROPERTY_FILE_PROPERTIES},
        {&texts.temp, texts.tempStates, PROPERTY_TEMP_ALIAS, PROPERTY_TEMP_FILE_NAME, PROPERTY_TEMP_FILE_PROPERTIES}};
    // The file's entries come before the temp file's. A kind without text is skipped whole, its
    // states included.
    for (const auto& kind : kinds) {
        if (kind.text->empty())
            continue;
        // One answer covers both kinds: the texts are either all aliases or all names, and key and
        // type must change together.
        if (texts.aliases)
            WriteTextEntry(out, kind.aliasKey, T_STRING, *kind.text);
        else
            WriteTextEntry(out, kind.nameKey, T_SQSTRING, *kind.text);
        // States follow the name they belong to, and a zero word writes no entry.
        if (kind.states)
            WriteTextEntry(out, kind.statesKey, T_STRING, FormatFileStateLetters(static_cast<int>(kind.states)));
    }
}
