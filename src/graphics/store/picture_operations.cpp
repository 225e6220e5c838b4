// The operations on the graphics manager's picture of one slot of an entry: its flags and file states, what is known
// of its files, its temporary copy, its size, its drawing and its copy on the clipboard. Without a picture they give
// the neutral answers.
#include "document/objects/output_device.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"

#include <filesystem>

namespace {

// File states that describe the file alone; the relative mark belongs to the entry.
constexpr uint32_t kFileOnlyStates = 0x10;

} // namespace

// A nonzero result promises that m_manager is set, so callers use the manager without testing it
// again. Zero covers a null reference, a store without a manager and a slot that has no picture.
int CGraphicsStore::PictureOf(const CGraphicFileRef* reference) const {
    return reference && m_manager ? reference->picture : 0;
}

CGraphicFileRef* CGraphicsStore::SlotOf(int handle, uint32_t word) const {
    CGraphicEntry* entry = GetEntry(handle);
    return entry ? entry->GetSlotForChange(TargetSlot(word)) : nullptr;
}

// Clearing comes before setting in each word of states, so a bit given in both set and clear ends
// up set. A false answer means that nothing was changed.
bool CGraphicsStore::SetStateFlags(int handle, uint32_t set, uint32_t clear, uint32_t word) {
    CGraphicEntry* entry = GetEntry(handle);
    CGraphicFileRef* reference = SlotOf(handle, word);
    if (!reference)
        return false;
    // The relative mark is masked out of both words because it is kept in the entry's
    // relativeFlags. The file-only bit is masked out of the temporary file's word as well: set =
    // 0x10 changes fileStates and leaves tempStates alone.
    const uint32_t onFile = ~uint32_t{FILE_STATE_RELATIVE};
    const uint32_t onBoth = onFile & ~kFileOnlyStates;
    reference->fileStates = (reference->fileStates & ~(clear & onFile)) | (set & onFile);
    reference->tempStates = (reference->tempStates & ~(clear & onBoth)) | (set & onBoth);
    if (clear & FILE_STATE_RELATIVE)
        entry->relativeFlags = 0;
    // Bit 1 stands for the file and bit 2 for the temporary file, as GetFileText reads them, so 3
    // marks both. The flags belong to the entry, so the change shows in its other slots too.
    if (set & FILE_STATE_RELATIVE)
        entry->relativeFlags = 3;
    // The records follow unless the change comes with a transfer that leaves them as they are.
    if (!IsNeutral(m_mode) || (m_options & SAVE_FLAGS))
        m_modified = true;
    return true;
}

uint32_t CGraphicsStore::SetPictureFlags(int handle, uint32_t set, uint32_t clear, uint32_t word) {
    const int picture = PictureOf(SlotOf(handle, word));
    if (!picture)
        return 0;
    MarkModified();
    return m_manager->ChangePictureFlags(picture, set, clear);
}

// Translates the manager's file bits into PICTURE_INFO_* bits. Either file alone makes the picture
// available; with both present all three bits are set.
uint32_t CGraphicsStore::GetPictureInfo(int handle, uint32_t word) {
    const int picture = PictureOf(SlotOf(handle, word));
    const int files = picture ? m_manager->CheckPictureFiles(picture) : 0;
    uint32_t info = 0;
    if (files & CGraphicsManager::FILES_SOURCE)
        info |= PICTURE_INFO_AVAILABLE | PICTURE_INFO_FILE;
    if (files & CGraphicsManager::FILES_OUTPUT)
        info |= PICTURE_INFO_AVAILABLE | PICTURE_INFO_TEMP;
    return info;
}

bool CGraphicsStore::MarkFile(int handle, uint32_t flags, uint32_t word, bool temp) {
    const int picture = PictureOf(SlotOf(handle, word));
    const CPictureEntry* entry = picture ? m_manager->FindPicture(picture) : nullptr;
    // The flags go to the manager's own entry for the file, not to the states in the slot that
    // SetStateFlags changes.
    CGraphicFileEntry* file = entry ? (temp ? entry->GetOutputLink() : entry->GetSourceLink()) : nullptr;
    if (!file)
        return false;
    file->ChangeFlags(flags & ~uint32_t{FILE_STATE_RELATIVE}, 0);
    if (!temp && (flags & FILE_STATE_RELATIVE)) {
        // GetEntry cannot give null here, since the slot was reached through the same handle. Only
        // bit 1, the file's, is set; a relative mark given for the temporary file is dropped.
        GetEntry(handle)->relativeFlags |= 1;
        MarkModified();
    }
    return true;
}

// The answer tells which file was used, which may be the other one than temp asked for. On
// FILE_TEXT_NONE neither text nor states is written.
int CGraphicsStore::GetFileText(int handle, uint32_t word, bool temp, std::string& text, uint32_t& states) {
    const CGraphicEntry* entry = GetEntry(handle);
    const CGraphicFileRef* reference = SlotOf(handle, word);
    if (!reference)
        return FILE_TEXT_NONE;
    // The other file stands in for a missing one.
    if (temp ? reference->temp.empty() : reference->file.empty())
        temp = !temp;
    // After the switch above an empty path means that both names are empty.
    const std::string& path = temp ? reference->temp : reference->file;
    if (path.empty())
        return FILE_TEXT_NONE;
    text = WrittenPath(*entry, path, temp ? reference->tempWritten : reference->fileWritten, temp);
    // From here temp means the file actually chosen, so the written form, the states and the
    // relative bit all belong to the same file.
    const uint16_t relative = temp ? 2 : 1;
    states = (temp ? reference->tempStates : reference->fileStates) |
             ((entry->relativeFlags & relative) ? uint32_t{FILE_STATE_RELATIVE} : 0u);
    return temp ? FILE_TEXT_TEMP : FILE_TEXT_FILE;
}

// Gives the manager's FILES_* bits as they are, where GetPictureInfo translates them.
int CGraphicsStore::RefreshRef(int handle, uint32_t word) {
    const int picture = PictureOf(SlotOf(handle, word));
    return picture ? m_manager->CheckPictureFiles(picture) : 0;
}

bool CGraphicsStore::MakeTempCopy(int handle, uint32_t word) {
    CGraphicFileRef* reference = SlotOf(handle, word);
    int picture = PictureOf(reference);
    if (!picture || reference->temp.empty() || m_folders[FOLDER_WORK].empty())
        return false;
    // The new name is worked out on a copy, so the slot keeps its old name and picture when the
    // manager refuses the file.
    std::string path = reference->temp;
    MakeTempName(path, std::string());
    // The copy is the slot's own: a picture other slots or frames use too is split off first, and the file they
    // name stays where it is.
    if (!m_manager->SetOutputFile(picture, path, 0, TargetSlot(word), true))
        return false;
    // The number is stored back because splitting off a shared picture gives the slot a different
    // one.
    reference->picture = picture;
    reference->temp = path;
    // The written form belonged to the former name; if it were kept, GetFileText would pass it on
    // with the new path.
    reference->tempWritten.clear();
    MarkModified();
    std::error_code error;
    // The slot already holds the new name here, so false says only that no regular file is there.
    // The error argument keeps a failed look at the disk from throwing.
    return std::filesystem::is_regular_file(path, error);
}

// Moves the reference rather than leaving two: the new entry is made first, and only when it
// exists is the source slot cleared. If making it fails, the old entry stays whole.
int CGraphicsStore::DuplicateForRecord(int handle, const char* record, uint32_t word) {
    const int from = SourceSlot(word);
    CGraphicEntry* entry = GetEntry(handle);
    if (!entry || from >= GRAPHIC_SLOTS || !entry->GetSlot(from))
        return 0;
    const int made = NewEntryForHandle(handle, word, record, nullptr, nullptr, false);
    if (GetEntry(made) && entry->ClearSlot(from))
        RemoveEntry(handle);
    return made;
}

DeviceSize CGraphicsStore::GetPictureExtent(int handle, uint32_t word) {
    const int picture = PictureOf(SlotOf(handle, word));
    return picture ? m_manager->GetNaturalSize(picture, DeviceSize{}, false) : DeviceSize{};
}

// The test is a real load for display, so it can cost as much as showing the picture.
int CGraphicsStore::TestPicture(int handle, uint32_t word) {
    const int picture = PictureOf(SlotOf(handle, word));
    return picture && m_manager->LoadForDisplay(picture) ? 1 : 0;
}

bool CGraphicsStore::DrawPicture(int handle, uint32_t word, COutputDevice& device, LayoutKey view, DevicePoint position,
                                 DeviceSize size, const FixRect& shown) {
    const int picture = PictureOf(SlotOf(handle, word));
    return picture && m_manager->DrawPicture(picture, device, view, position, size, shown);
}

// The limits come from the device and the view alone; the picture only decides whether they are
// given.
DeviceSize CGraphicsStore::GetDrawLimits(int handle, uint32_t word, COutputDevice& device, LayoutKey view) {
    return PictureOf(SlotOf(handle, word)) ? device.GetDrawLimits(view) : DeviceSize{};
}

bool CGraphicsStore::ExportPicture(int handle, uint32_t word) {
    const int picture = PictureOf(SlotOf(handle, word));
    return picture && m_manager->CopyPictureToClipboard(picture);
}
