/*
 * Shares pictures between their users by handle and reference count. Two maps work as a pair: one
 * finds the handle of a source key, the other the entry of a handle, and Acquire and Release
 * change both together. Loading is put off until a context is given or the picture is drawn or
 * measured, and it is tried once for a resource or a file. Each successful Acquire or AddRef needs
 * its own Release. Handles start at 1, so 0 can stand for none and finds no entry.
 */
#include "view/image_cache.h"

#include <QString>

std::unique_ptr<CImageCache> g_ImageCache;

CImageCache::Entry* CImageCache::FindEntry(uint32_t handle) {
    const auto found = m_entries.find(handle);
    return found == m_entries.end() ? nullptr : &found->second;
}

const CImageCache::Entry* CImageCache::FindEntry(uint32_t handle) const {
    const auto found = m_entries.find(handle);
    return found == m_entries.end() ? nullptr : &found->second;
}

// A picture that fails to load still gets a handle and a reference, so the caller must release it
// all the same.
uint32_t CImageCache::Acquire(CViewDeviceContext* dc, const CImageKeyPart& key, const ViewRect* area) {
    if (key.kind == CImageKeyPart::KIND_NONE || key.kind > CImageKeyPart::KIND_SNAPSHOT)
        return 0;
    CImageKeyPart own = key;
    // A snapshot of value 0 asks for a new one and gets the next number, 1 and then 2, so two such
    // requests never share an entry. A value other than 0 names a snapshot and can find an
    // existing one.
    if (own.kind == CImageKeyPart::KIND_SNAPSHOT && own.value == 0)
        own.value = m_nextSnapshot++;
    uint32_t handle = 0;
    if (const auto found = m_handles.find(own); found != m_handles.end()) {
        handle = found->second;
    } else {
        handle = m_nextHandle++;
        m_handles.emplace(own, handle);
        // The key is moved only now, after the other map has taken its copy.
        m_entries[handle].key = std::move(own);
    }
    Entry& entry = m_entries[handle];
    if (dc != nullptr)
        Load(entry, dc, area);
    ++entry.references;
    return handle;
}

uint32_t CImageCache::AcquireSnapshot(CViewDeviceContext& dc, const ViewRect& area) {
    return Acquire(&dc, CImageKeyPart::Snapshot(0), &area);
}

bool CImageCache::AddRef(uint32_t handle) {
    Entry* entry = FindEntry(handle);
    if (entry == nullptr)
        return false;
    ++entry->references;
    return true;
}

void CImageCache::Release(uint32_t handle) {
    Entry* entry = FindEntry(handle);
    if (entry == nullptr || --entry->references > 0)
        return;
    // The key lives inside the entry, so it must be used here before the next line destroys the
    // entry.
    m_handles.erase(entry->key);
    m_entries.erase(handle);
}

bool CImageCache::Load(Entry& entry, CViewDeviceContext* dc, const ViewRect* area) {
    if (entry.image.HasBitmap())
        return true;
    // Stops a source that gave no image from being read again on each call; the mark lasts until
    // the entry is released.
    if (entry.failed)
        return false;
    switch (entry.key.kind) {
    case CImageKeyPart::KIND_RESOURCE:
        entry.image = CImageBitmap::FromResource(entry.key.value);
        break;
    case CImageKeyPart::KIND_PATH:
        entry.image = CImageBitmap::FromFile(QString::fromUtf8(entry.key.path.c_str()));
        break;
    case CImageKeyPart::KIND_SNAPSHOT:
        // Returns without marking the entry as failed, so a later Acquire of the same snapshot
        // with a context and an area can still fill it.
        if (dc == nullptr || area == nullptr)
            return false;
        entry.image = CImageBitmap::FromScreen(*dc, *area);
        break;
    default:
        return false;
    }
    entry.failed = !entry.image.HasBitmap();
    return !entry.failed;
}

// Passes no area, so a snapshot is drawn only if Acquire already captured it; resources and files
// are loaded here when needed.
bool CImageCache::Draw(uint32_t handle, CViewDeviceContext* dc, const ViewRect& target, int operation) {
    Entry* entry = FindEntry(handle);
    if (entry == nullptr || dc == nullptr || !Load(*entry, dc, nullptr))
        return false;
    return entry->image.Draw(dc, target, operation);
}

bool CImageCache::GetSize(uint32_t handle, const CViewDeviceContext* dc, QSize& size, bool twips) {
    Entry* entry = FindEntry(handle);
    if (entry == nullptr || !Load(*entry, nullptr, nullptr))
        return false;
    return entry->image.GetSize(dc, size, twips);
}

// Snapshots are left out although they have keys: each is found by its handle, not by its source.
uint32_t CImageCache::FindHandle(const CImageKeyPart& key) const {
    if (key.kind == CImageKeyPart::KIND_NONE || key.kind == CImageKeyPart::KIND_SNAPSHOT)
        return 0;
    const auto found = m_handles.find(key);
    return found == m_handles.end() ? 0 : found->second;
}

CImageKeyPart CImageCache::GetKey(uint32_t handle) const {
    const Entry* entry = FindEntry(handle);
    return entry ? entry->key : CImageKeyPart();
}

unsigned CImageCache::GetResourceId(uint32_t handle) const {
    const Entry* entry = FindEntry(handle);
    if (entry == nullptr)
        return 0;
    if (entry->key.kind == CImageKeyPart::KIND_RESOURCE)
        return entry->key.value;
    return entry->key.kind == CImageKeyPart::KIND_PATH ? PATH_PICTURE_ID : 0;
}

bool CImageCache::IsPathKey(uint32_t handle) const {
    const Entry* entry = FindEntry(handle);
    return entry && entry->key.kind == CImageKeyPart::KIND_PATH;
}

size_t CImageCache::AppendKeyText(uint32_t handle, std::string& text) const {
    const Entry* entry = FindEntry(handle);
    if (entry == nullptr || entry->key.kind == CImageKeyPart::KIND_NONE)
        return 0;
    // A resource and a snapshot both give their bare number, so the text alone does not tell them
    // apart.
    const std::string appended =
        entry->key.kind == CImageKeyPart::KIND_PATH ? entry->key.path : std::to_string(entry->key.value);
    text += appended;
    return appended.size();
}

bool CImageCache::IsLoaded(uint32_t handle) const {
    const Entry* entry = FindEntry(handle);
    return entry && entry->image.HasBitmap();
}
