#pragma once

#include "compute/engines/mupad/embedded_object.h"

#include <cstdint>
#include <memory>
#include <string>

class COlePropertyRecord;

// A document's embedded item: the holder of one object of a class the program serves itself, made from a class id or
// from a file, with its state (empty until it holds an object) and its name among the document's items.
class CTesvikCntrItem {
public:
    enum State { STATE_EMPTY = 0, STATE_LOADED = 1, STATE_OPEN = 2, STATE_ACTIVE = 3, STATE_UI_ACTIVE = 4 };

    // An item of the document, numbered after the items made before it.
    explicit CTesvikCntrItem(const void* document);

    // A new object of the class; false when the class is not one the program serves.
    bool CreateNewItem(const std::string& classId);
    // An object of the class that loads the file, loaded from it.
    bool CreateFromFile(const std::string& path);
    bool LoadFile(const std::string& path);
    bool IsRunning() const { return m_object && m_object->IsRunning(); }
    bool Run() { return m_object && m_object->Run(); }
    bool Draw(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect);
    std::unique_ptr<CPlotPictureRecord> Picture(CPlotCanvas& measure);
    // Each record's call in turn; 0, else the code of the first that failed (its result left empty).
    int32_t GetProperties(COlePropertyRecord* records, int count);

    State GetItemState() const { return m_object ? STATE_LOADED : STATE_EMPTY; }
    // "Embedding n", the item's number among the program's items.
    std::string GetItemName() const;

private:
    const void* m_document;
    unsigned long m_number;
    std::unique_ptr<IEmbeddedObject> m_object;
};
