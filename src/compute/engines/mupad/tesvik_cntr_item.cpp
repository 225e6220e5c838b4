/*
 * Holds one embedded object and passes calls between it and the document. The ways of making an
 * object all end in Adopt, which replaces the former object and connects the new one's changes to
 * OnChange. From there, as from DoVerb, a notification goes through Send to the document's target.
 * Drawing and property calls go the other way, straight to the object, and have a fixed answer
 * when there is none.
 */
#include "compute/engines/mupad/tesvik_cntr_item.h"

#include "compute/engines/mupad/ole_value.h"

#include <cstdio>
#include <utility>

namespace {

// A failed property call: the dispatch's generic failure.
constexpr int32_t kNoObject = 6;
// A call to a member the object has no name for.
constexpr int32_t kUnknownName = 8;
// Hundredths of a millimetre in an inch.
constexpr int64_t kHundredthMmPerInch = 2540;

// Hundredths of a millimetre as pixels at the resolution, rounded to the nearest.
int32_t ToPixels(int32_t hundredthMm, int dotsPerInch) {
    // The product is formed in 64 bits, as it can exceed 32 bits for a large extent.
    const int64_t scaled = int64_t{hundredthMm} * dotsPerInch;
    const int64_t half = kHundredthMmPerInch / 2;
    // Division cuts towards zero, so the half takes the sign of the value. At 96 dots per inch,
    // 1000 gives (96000 + 1270) / 2540 = 38, and -1000 gives -38.
    return static_cast<int32_t>((scaled >= 0 ? scaled + half : scaled - half) / kHundredthMmPerInch);
}

} // namespace

// One counter serves all items of the program, from 1 upwards, and a number is not given back when
// its item goes.
CTesvikCntrItem::CTesvikCntrItem() {
    static unsigned long lastNumber = 0;
    m_number = ++lastNumber;
}

// The former object is released even when no new one can be made, which leaves the item empty.
bool CTesvikCntrItem::CreateNewItem(const std::string& classId) {
    Adopt(CreateEmbeddedObject(classId));
    return m_object != nullptr;
}

bool CTesvikCntrItem::CreateFromFile(const std::string& path) {
    Adopt(CreateEmbeddedObjectFromFile(path));
    return m_object != nullptr;
}

bool CTesvikCntrItem::HoldObject(std::unique_ptr<IEmbeddedObject> object, const std::string& path) {
    // The file is loaded before Adopt sets the handler, so changes reported during this load do
    // not reach the item.
    Adopt(object && object->LoadFile(path) ? std::move(object) : nullptr);
    return m_object != nullptr;
}

void CTesvikCntrItem::Adopt(std::unique_ptr<IEmbeddedObject> object) {
    m_object = std::move(object);
    // The handler keeps the item's address, so the item must stay where it is while it holds the
    // object.
    if (m_object)
        m_object->SetChangeHandler([this](uint16_t change, int32_t parameter) { OnChange(change, parameter); });
}

void CTesvikCntrItem::Send(CItemNotification& notification) const {
    if (m_target)
        m_target(GetItemName(), notification);
}

// The verb number is not passed on; the target gets only the message and answers by setting the
// result in the notification.
bool CTesvikCntrItem::DoVerb(int /*verb*/, int32_t message) {
    CItemNotification notification;
    notification.code = CItemNotification::DO_VERB;
    notification.value2 = message;
    Send(notification);
    return notification.result != 0;
}

void CTesvikCntrItem::OnChange(uint16_t change, int32_t parameter) {
    CItemNotification notification;
    notification.code = CItemNotification::CHANGED;
    notification.flag = change;
    notification.value1 = parameter;
    Send(notification);
}

bool CTesvikCntrItem::SetData(const std::string& /*format*/, const std::string& /*data*/) {
    return false;
}

bool CTesvikCntrItem::SetDataFrom(const std::string& /*format*/, const std::string& /*data*/) {
    return false;
}

// Unlike the creating methods, this keeps the object held, even when the load fails.
bool CTesvikCntrItem::LoadFile(const std::string& path) {
    return m_object && m_object->LoadFile(path);
}

bool CTesvikCntrItem::Draw(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect) {
    return m_object && m_object->Draw(target, attribute, rect);
}

std::unique_ptr<CPlotPictureRecord> CTesvikCntrItem::Picture(CPlotCanvas& measure) {
    return m_object ? m_object->Picture(measure) : nullptr;
}

// Records after the first failure are not run, while the results of those before it stay.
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

int32_t CTesvikCntrItem::InvokeCalls(COlePropertyRecord* calls, int count) {
    if (!m_object)
        return 0;
    int32_t code = 0;
    for (int k = 0; k < count; ++k) {
        COlePropertyRecord& call = calls[k];
        int32_t id = 0;
        if (!call.HasMemberId() && m_object->FindMember(call.GetMemberName(), id))
            call.SetMemberId(id);
        code = call.HasMemberId() ? m_object->Invoke(call) : kUnknownName;
        if (code != 0)
            call.result.Destroy();
    }
    // Calls that answer 0, 8 and 0 return 0 here, since each code replaces the one before.
    return code;
}

bool CTesvikCntrItem::GetExtentPixels(int32_t& width, int32_t& height, int dotsPerInch) const {
    // Local variables take the extent, so the caller's size changes only on success.
    int32_t x = 0;
    int32_t y = 0;
    if (!m_object || !m_object->GetExtent(x, y))
        return false;
    width = ToPixels(x, dotsPerInch);
    height = ToPixels(y < 0 ? -y : y, dotsPerInch);
    return true;
}

std::string CTesvikCntrItem::GetItemName() const {
    // The text needs at most 10 characters, 20 digits and the NUL, so 40 is enough for a 64-bit
    // number.
    char name[40];
    std::snprintf(name, sizeof name, "Embedding %lu", m_number);
    return name;
}
