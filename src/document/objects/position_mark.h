#pragma once

#include "document/objects/position_path.h"
#include "foundation/handle_array.h"

#include <cstdint>
#include <memory>

// A position that a paragraph keeps across edits: the caret path, the other end of a range (or none) and the caret
// geometry cached by the paragraph's layout. The paths' top levels are held by the mark.
class CPositionMark : public CPositionHolder {
public:
    // Flags kept by the paragraph: the cached point is measured (relative to the anchor, a line start's position,
    // unless it is in view coordinates), a move or a drawing set it, the cached box is valid; all bits of
    // MARK_POINT_VALID: the cached point is valid. A hit test leaves MARK_PLACED, or MARK_PLACED_AT_X when it was
    // given only an x.
    enum : uint16_t {
        MARK_POINT_SET = 0x1,
        MARK_POINT_MOVED = 0x2,
        MARK_BOX_VALID = 0x4,
        MARK_POINT_IN_VIEW = 0x8000,
        MARK_POINT_VALID = 0x8003,
        MARK_PLACED_AT_X = MARK_POINT_SET | MARK_BOX_VALID,
        MARK_PLACED = MARK_PLACED_AT_X | MARK_POINT_MOVED,
    };

    CPositionMark() = default;
    // Both paths cloned, everything else copied.
    CPositionMark(const CPositionMark& other);

    CPositionMark* GetMark() override { return this; }
    // The box when its flag is set; the answer is false unless the point is valid too, which is then delivered.
    bool GetCachedCaret(CBox& box, DevicePoint& point) override;
    uint16_t SetMarkFlags(uint16_t flags) override;
    uint16_t GetFlags() const { return m_flags; }

    CPositionPath* GetPath() const { return m_path.get(); }
    // The mark takes the path and becomes its holder.
    void SetPath(std::unique_ptr<CPositionPath> path);
    CPositionPath* GetSecondPath() const { return m_secondPath.get(); }
    void SetSecondPath(std::unique_ptr<CPositionPath> path) { m_secondPath = std::move(path); }
    void SetCaretPoint(DevicePoint point) { m_cachedPoint = point; }
    void SetCaretBox(const CBox& box) { m_cachedBox = box; }
    DevicePoint GetCaretPoint() const { return m_cachedPoint; }
    const CBox& GetCaretBox() const { return m_cachedBox; }

private:
    std::unique_ptr<CPositionPath> m_path;
    uint16_t m_flags = 0;
    std::unique_ptr<CPositionPath> m_secondPath;
    DevicePoint m_cachedPoint;
    CBox m_cachedBox;
};

// The position at which one laid-out line of a paragraph starts, with a value kept by the paragraph's layout.
class CLineStart {
public:
    // Bits of the value: the line before ended at a forced break, by the penalty after its last object or by the
    // penalty before this line's first object.
    enum : uint16_t { AFTER_FORCED_BREAK = 0x1, BEFORE_FORCED_BREAK = 0x2 };

    CLineStart() = default;
    // The path cloned, the value copied.
    CLineStart(const CLineStart& other);
    CLineStart& operator=(const CLineStart&) = delete;

    CPositionPath* GetPath() const { return m_path.get(); }
    void SetPath(std::unique_ptr<CPositionPath> path) { m_path = std::move(path); }
    uint16_t GetValue() const { return m_value; }
    void SetValue(uint16_t value) { m_value = value; }

private:
    std::unique_ptr<CPositionPath> m_path;
    uint16_t m_value = 0;
};

// A handle table that owns its items: new items are default-made, copies copy-constructed, and the items still
// stored are freed with the table.
template <class TItem>
class COwningHandleTable : public CHandleArray {
public:
    COwningHandleTable() = default;
    ~COwningHandleTable() override {
        for (int handle = NextHandle(0); handle; handle = NextHandle(handle))
            Remove(handle);
    }

    TItem* Get(int handle) const { return static_cast<TItem*>(Lookup(handle)); }

    void CreateItem() override { m_pendingItem = new TItem(); }
    void CopyItem(void* item) override { m_pendingItem = new TItem(*static_cast<const TItem*>(item)); }
    void DestroyItem(void* item) override { delete static_cast<TItem*>(item); }
};

// A paragraph's marks and its line starts.
class CPositionMarkTable : public COwningHandleTable<CPositionMark> {};
class CLineStartTable : public COwningHandleTable<CLineStart> {};
