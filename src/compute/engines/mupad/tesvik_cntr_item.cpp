#include "compute/engines/mupad/tesvik_cntr_item.h"

#include "compute/engines/mupad/ole_value.h"

#include <cstdio>

namespace {

// A failed property call: the dispatch's generic failure.
constexpr int32_t kNoObject = 6;

} // namespace

CTesvikCntrItem::CTesvikCntrItem(const void* document) : m_document(document) {
    static unsigned long lastNumber = 0;
    m_number = ++lastNumber;
}

bool CTesvikCntrItem::CreateNewItem(const std::string& classId) {
    m_object = CreateEmbeddedObject(classId);
    return m_object != nullptr;
}

bool CTesvikCntrItem::CreateFromFile(const std::string& path) {
    m_object = CreateEmbeddedObjectFromFile(path);
    return m_object != nullptr;
}

bool CTesvikCntrItem::LoadFile(const std::string& path) {
    return m_object && m_object->LoadFile(path);
}

bool CTesvikCntrItem::Draw(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect) {
    return m_object && m_object->Draw(target, attribute, rect);
}

std::unique_ptr<CPlotPictureRecord> CTesvikCntrItem::Picture(CPlotCanvas& measure) {
    return m_object ? m_object->Picture(measure) : nullptr;
}

int32_t CTesvikCntrItem::GetProperties(COlePropertyRecord* records, int count) {
    if (!m_object)
        return kNoObject;
    for (int k = 0; k < count; ++k) {
        const int32_t code = m_object->Invoke(records[k]);
        if (code != 0) {
            records[k].result.Destroy();
            return code;
        }
    }
    return 0;
}

std::string CTesvikCntrItem::GetItemName() const {
    char name[40];
    std::snprintf(name, sizeof name, "Embedding %lu", m_number);
    return name;
}
