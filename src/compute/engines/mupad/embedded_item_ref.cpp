/*
 * Forwards creating, loading, running, drawing and property calls to the one embedded item it
 * owns, after checking that there is one.
 */
#include "compute/engines/mupad/embedded_item_ref.h"

#include "compute/engines/mupad/ole_item_spec.h"

namespace {

constexpr int32_t kNoItem = 6;

} // namespace

bool CEmbeddedItemRef::Create(const COleItemSpec* spec) {
    if (!m_item || spec == nullptr)
        return false;
    // A class id wins over the kind: a file spec that carries both gets a new object of that
    // class, and its file name is not used here.
    if (!spec->ClassId().empty())
        return m_item->CreateNewItem(spec->ClassId());
    return spec->GetKind() == COleItemSpec::KIND_FILE && m_item->CreateFromFile(spec->FileName());
}

bool CEmbeddedItemRef::Load(const COleItemSpec& spec) {
    // Only a file has a counterpart here: data handed over in a medium or a data object has none.
    return m_item && !spec.FileName().empty() && m_item->LoadFile(spec.FileName());
}

bool CEmbeddedItemRef::IsNamed(const std::string& name) const {
    if (!m_item)
        return false;
    return name.empty() || m_item->GetItemName() == name;
}

bool CEmbeddedItemRef::Run() {
    if (!m_item)
        return false;
    // An item that already runs counts as success and is not started again, so callers may repeat
    // the call.
    return m_item->IsRunning() || m_item->Run();
}

bool CEmbeddedItemRef::DrawToCanvas(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect) {
    return m_item && m_item->Draw(target, attribute, rect);
}

std::unique_ptr<CPlotPictureRecord> CEmbeddedItemRef::GetMetafilePicture(CPlotCanvas& measure) {
    return m_item ? m_item->Picture(measure) : nullptr;
}

int32_t CEmbeddedItemRef::GetProperties(COlePropertyRecord* records, int count) {
    return m_item ? m_item->GetProperties(records, count) : kNoItem;
}
