// Frames that reach a record as objects rather than as text: a frame copied within the document names the entry of
// the frame it was copied from, and a frame pasted into a paragraph names its files by path. When the paragraph is
// written, each takes an entry of its own and names it by alias, so that deleting either frame leaves the other its
// picture. The frame in memory keeps naming what it named: each later write of the paragraph finds the same entry.
#include "foundation/byte_buffer.h"
#include "graphics/store/graphics_store.h"

#include <map>
#include <string>

namespace {

// The mode word under which a frame's files named by path are taken in: from no slot into the stored one.
constexpr uint32_t kFrameFilesStored = 0xFFFF0000u | GRAPHIC_SLOT_STORED;

// Starts what a frame that names its files by path is remembered by: no alias holds it.
constexpr char kNamedByPath = '\x01';

std::string FrameCopyKey(const std::string& named, int occurrence) {
    return named + '\n' + std::to_string(occurrence);
}

const CGraphicFileRef* FirstReference(const CGraphicEntry& entry) {
    const int slot = entry.GetSlot(GRAPHIC_SLOT_STORED) ? GRAPHIC_SLOT_STORED : entry.FirstFilledSlot();
    return slot < 0 ? nullptr : entry.GetSlot(slot);
}

bool HoldSameFiles(const CGraphicEntry& a, const CGraphicEntry& b) {
    const CGraphicFileRef* first = FirstReference(a);
    const CGraphicFileRef* second = FirstReference(b);
    return first && second && first->file == second->file && first->temp == second->temp;
}

} // namespace

CGraphicEntry* CGraphicsStore::FrameCopy(const std::string& record, const std::string& named, int occurrence) const {
    const auto copies = m_frameCopies.find(record);
    if (copies == m_frameCopies.end())
        return nullptr;
    const auto found = copies->second.find(FrameCopyKey(named, occurrence));
    CGraphicEntry* copy = found == copies->second.end() ? nullptr : FindByAlias(found->second);
    if (!copy || named[0] == kNamedByPath)
        return copy;
    const CGraphicEntry* original = FindByAlias(named);
    return original && copy != original && HoldSameFiles(*copy, *original) ? copy : nullptr;
}

bool CGraphicsStore::RecordHoldsAlias(const std::string& record, const std::string& alias) {
    CByteBuffer text;
    if (!m_queries || !m_queries->ReadRecordText(record.c_str(), text))
        return false;
    int occurrence = 0;
    for (const std::string& named : FrameKeyAliases(text)) {
        if (named == alias && !FrameCopy(record, alias, occurrence++))
            return true;
    }
    return false;
}

CGraphicEntry* CGraphicsStore::TakeOwnEntry(const std::string& record, const FrameFiles& files, int occurrence) {
    if (files.alias.empty()) {
        // Named by path: the files go into the stored slot of an entry of the record, their paths kept as the frame
        // gives them; a frame pasted from the clipboard's copies is taken in as a paste is.
        std::string file = files.file;
        std::string temp = files.temp;
        const bool pasted = TakeClipboardOriginal(file) || TakeClipboardOriginal(temp);
        const std::string current = m_currentRecord;
        const uint32_t previous = SetSlotMode(pasted ? GRAPHICS_MODE_PASTING : kFrameFilesStored, record.c_str());
        const int handle =
            AddFilePair(files.file, files.fileStates, files.temp, files.tempStates, m_mode, nullptr, nullptr, false);
        SetSlotMode(previous, current.c_str());
        return GetEntry(handle);
    }
    const CGraphicEntry* entry = FindByAlias(files.alias);
    // The first frame naming its own record's entry, one that takes over a set-aside entry and one whose original
    // left its record (a paragraph split) keep the entry; FollowRecordText binds it to the record.
    if (!entry ||
        !(occurrence > 0 || (entry->record != record && !entry->record.empty() && entry->GetSlot(GRAPHIC_SLOT_STORED) &&
                             RecordHoldsAlias(entry->record, files.alias))))
        return nullptr;
    const int source = entry->GetSlot(GRAPHIC_SLOT_STORED) ? GRAPHIC_SLOT_STORED : entry->FirstFilledSlot();
    if (source < 0)
        return nullptr;
    const int handle =
        NewEntryForHandle(entry->handle, static_cast<uint32_t>(source) << 16 | GRAPHIC_SLOT_STORED, record.c_str(),
                          entry->fileAlias.empty() ? "" : nullptr, entry->tempAlias.empty() ? "" : nullptr, false);
    return GetEntry(handle);
}

bool CGraphicsStore::TakeOwnAliases(const char* record, CByteBuffer& text) {
    // A scratch copy of a paragraph names the frames of the document's own; it takes no entries.
    if (!record || !*record || (m_queries && m_queries->RecordIsSuppressed(record)))
        return false;
    const std::string name = record;
    std::map<std::string, int> occurrences;
    CByteBuffer out;
    const bool renamed = RewriteFrameBlocks(text, out, [&](const std::string& block, CByteBuffer& rewritten) {
        FrameFiles files;
        if (!ReadFrameFiles(block, files) || (files.alias.empty() && files.file.empty() && files.temp.empty()))
            return false;
        const std::string named = files.alias.empty() ? kNamedByPath + files.file + '\n' + files.temp : files.alias;
        const int occurrence = occurrences[named]++;
        CGraphicEntry* own = FrameCopy(name, named, occurrence);
        if (!own) {
            own = TakeOwnEntry(name, files, occurrence);
            if (!own)
                return false;
            m_frameCopies[name][FrameCopyKey(named, occurrence)] =
                own->fileAlias.empty() ? own->tempAlias : own->fileAlias;
        }
        return NameBlockByEntry(block, *own, rewritten);
    });
    if (!renamed)
        return false;
    text = out;
    return true;
}
