/*
 * Holds the typed values exchanged with an embedded object and prepares the records that carry
 * them. Elements lie in one flat vector and the counts alone give them their shape; a scalar is
 * one element without counts. The lower bounds are stored but play no part in finding an element.
 */
#include "compute/engines/mupad/ole_value.h"

#include <utility>

COleValue::COleValue(Kind kind, Element element) : m_kind(kind) {
    if (kind != OV_EMPTY)
        m_elements.push_back(std::move(element));
}

bool COleValue::SetArray(Kind kind, std::vector<int32_t> counts, std::vector<int32_t> lowerBounds,
                         std::vector<Element> elements) {
    Destroy();
    int64_t product = counts.empty() ? 0 : 1;
    for (const int32_t count : counts)
        product = count < 0 ? -1 : product * count;
    // Counts {2, 3} make 6, so exactly six elements must come with them.
    if (kind == OV_EMPTY || counts.size() != lowerBounds.size() || product < 0 ||
        static_cast<int64_t>(elements.size()) != product)
        return false;
    m_kind = kind;
    m_counts = std::move(counts);
    m_lowerBounds = std::move(lowerBounds);
    m_elements = std::move(elements);
    return true;
}

int64_t COleValue::ElementCount() const {
    if (m_kind == OV_EMPTY)
        return 0;
    int64_t product = 1;
    for (const int32_t count : m_counts)
        product *= count;
    return product;
}

bool COleValue::GetElement(Element& out, const std::vector<int32_t>* indices) const {
    if (m_elements.empty())
        return false;
    if (indices == nullptr) {
        out = m_elements[0];
        return true;
    }
    // A scalar has no counts, so an empty index list also reaches its element.
    if (indices->size() != m_counts.size())
        return false;
    int64_t position = 0;
    for (size_t k = 0; k < m_counts.size(); ++k) {
        const int32_t index = (*indices)[k];
        if (index < 0 || index >= m_counts[k])
            return false;
        // With counts {2, 3}, the indices {1, 2} give 1, then 1 * 3 + 2 = 5, the last of six
        // elements.
        position = position * m_counts[k] + index;
    }
    out = m_elements[static_cast<size_t>(position)];
    return true;
}

void COleValue::Destroy() {
    m_kind = OV_EMPTY;
    m_counts.clear();
    m_lowerBounds.clear();
    m_elements.clear();
}

void COlePropertyRecord::SetMember(int32_t memberId, int count, int32_t access) {
    m_hasMemberId = true;
    m_memberId = memberId;
    m_access = access;
    // Arguments left from an earlier use are replaced; the result is not touched.
    arguments.assign(count > 0 ? static_cast<size_t>(count) : 0, COleValue());
}

void COlePropertyRecord::SetMemberName(const std::string& name, int count, int32_t access) {
    // The cleared flag makes CTesvikCntrItem::InvokeCalls look the name up before the call.
    m_hasMemberId = false;
    m_memberId = 0;
    m_memberName = name;
    m_access = access;
    arguments.assign(count > 0 ? static_cast<size_t>(count) : 0, COleValue());
}
