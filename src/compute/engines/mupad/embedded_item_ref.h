#pragma once

#include "compute/engines/mupad/tesvik_cntr_item.h"

#include <memory>
#include <string>

class COleItemSpec;

// The wrapper around one embedded item of a document: every operation does nothing and answers false, null or 0
// without an item.
class CEmbeddedItemRef {
public:
    // A new item whose container is the document.
    CEmbeddedItemRef() : m_item(std::make_unique<CTesvikCntrItem>()) {}

    // A new object of the item spec's class id; without one, by its kind: from its file (kind 8). The other kinds
    // (data objects, links, the clipboard, static copies, clones) have no counterpart here and answer false.
    bool Create(const COleItemSpec* spec);
    // The object loads the item spec's file.
    bool Load(const COleItemSpec& spec);
    // True for an empty name; else whether the item's name is exactly the name.
    bool IsNamed(const std::string& name) const;
    bool HasObject() const { return m_item && m_item->GetItemState() != CTesvikCntrItem::STATE_EMPTY; }
    bool IsRunning() const { return m_item && m_item->IsRunning(); }
    // Runs the object unless it runs; false when it cannot be run.
    bool Run();
    // The item's drawing into the rectangle of the canvas, text measured on `attribute`.
    bool DrawToCanvas(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect);
    // The item's picture, text measured on the canvas; null when there is none.
    std::unique_ptr<CPlotPictureRecord> GetMetafilePicture(CPlotCanvas& measure);
    // The property exchange over the records: 0 success; 6 without an item.
    int32_t GetProperties(COlePropertyRecord* records, int count);
    CTesvikCntrItem* GetItem() const { return m_item.get(); }

private:
    std::unique_ptr<CTesvikCntrItem> m_item;
};
