// A frame's file replaced by another: the entry keeps its aliases and is re-pointed at the new file. The file it
// named before is the user's and stays where it is, as it is.
#include "graphics/store/graphics_store.h"

bool CGraphicsStore::ReplaceFile(int handle, const std::string& path, uint32_t states, uint32_t word, bool temp) {
    CGraphicEntry* entry = GetEntry(handle);
    const int slot = TargetSlot(word);
    const CGraphicFileRef* current = entry ? entry->GetSlot(slot) : nullptr;
    if (!current || path.empty())
        return false;
    CGraphicFileRef replaced = *current;
    std::string located = path;
    std::string written;
    if (!ResolvePath(located, written))
        NoteMissing(written.empty() ? located : written);
    std::string& file = temp ? replaced.temp : replaced.file;
    // Naming the same file again changes only its written path and its states.
    if (located != file) {
        file = located;
        replaced.picture = 0;
    }
    (temp ? replaced.tempWritten : replaced.fileWritten) = written;
    (temp ? replaced.tempStates : replaced.fileStates) = states & ~FILE_STATE_RELATIVE;
    const uint16_t kind = temp ? 2 : 1;
    if ((states & FILE_STATE_RELATIVE) || (!written.empty() && written[0] != '/'))
        entry->relativeFlags |= kind;
    else
        entry->relativeFlags &= static_cast<uint16_t>(~kind);
    entry->SetSlotRef(slot, replaced);
    MarkModified();
    // The frame's record is written back, so that the document is saved with its new file.
    if (m_queries && !entry->record.empty())
        m_queries->CommitRecord(entry->record.c_str());
    return true;
}
