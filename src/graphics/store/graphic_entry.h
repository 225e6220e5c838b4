#pragma once

#include "storage/graphics_store.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CGraphicsManager;

// Bits of the file-state words that the store itself acts on: the file is present (P) and its path is kept
// relative to the document's folder (R).
enum : uint32_t { FILE_STATE_PRESENT = 0x4, FILE_STATE_RELATIVE = 0x100 };

// One slot's reference to a pair of files (the picture file and its temporary copy): the graphics manager's
// picture (0 when there is no manager), the paths as located, the paths as the document gave them when they differ,
// and the file-state words.
struct CGraphicFileRef {
    int picture = 0;
    std::string file;
    std::string temp;
    std::string fileWritten;
    std::string tempWritten;
    uint32_t fileStates = 0;
    uint32_t tempStates = 0;

    // The path to write for the file (temp file): the written form when there is one.
    const std::string& FileText() const { return fileWritten.empty() ? file : fileWritten; }
    const std::string& TempText() const { return tempWritten.empty() ? temp : tempWritten; }
};

// One entry of a document's graphics store: the paragraph record that holds the frame (its key text, empty while
// the entry is pending), its aliases, and one reference per slot. Each reference holds one use of its picture in
// its slot's counter of the graphics manager (none when the store has none).
class CGraphicEntry {
public:
    explicit CGraphicEntry(CGraphicsManager* manager) : m_manager(manager) {}
    CGraphicEntry(const CGraphicEntry&) = delete;
    CGraphicEntry& operator=(const CGraphicEntry&) = delete;
    ~CGraphicEntry();

    const CGraphicFileRef* GetSlot(int slot) const;
    // The slot's reference to change in place: its picture's use in the slot stays the caller's to keep right.
    CGraphicFileRef* GetSlotForChange(int slot) { return const_cast<CGraphicFileRef*>(GetSlot(slot)); }
    // Replaces the slot's reference by a copy of the given one, with a use of its picture in the slot.
    bool SetSlotRef(int slot, const CGraphicFileRef& reference);
    // Drops the slot's reference; whether the entry holds none any more.
    bool ClearSlot(int slot);
    // Copies the reference of one slot into another; an empty source fails, equal slots succeed.
    bool CopySlot(int from, int to);
    bool IsEmpty() const;
    // The first of the slots 0 to 3 that holds a reference, else the set-aside slot (a deleted frame that an undo
    // brought back before its record was written again); -1 when none does.
    int FirstFilledSlot() const;

    std::string record;
    int handle = 0;
    std::string fileAlias;
    std::string tempAlias;
    bool pending = false;
    // Bit 0: the file's path is kept relative; bit 1: the temp file's.
    uint16_t relativeFlags = 0;

private:
    CGraphicsManager* m_manager;
    std::array<std::unique_ptr<CGraphicFileRef>, GRAPHIC_SLOTS> m_slots;
};
