/*
 * Gathers what the command writers need to know of a plot and answers their questions about its
 * items. The constructor walks the items once, resolving their attributes and noting where each
 * one's texts begin in the shared buffer. GetItemExpression later walks on from that place. The
 * record and the buffer are borrowed, so both must outlive the spec.
 */
#include "compute/engines/mupad/plot_spec.h"

#include "plots/plot_record.h"

#include <algorithm>
#include <string_view>

namespace {

// The NUL-terminated text at the position and the position after it; the rest of the buffer when no NUL ends it.
std::string_view SpecTextAt(std::string_view bytes, uint32_t& position) {
    // The position must not lie beyond the end, or substr throws; the callers test it first. In
    // "ab\0c", position 0 gives "ab" and moves to 3, then "c" moves it to 4, the end.
    const size_t end = std::min(bytes.find('\0', position), bytes.size());
    const std::string_view text = bytes.substr(position, end - position);
    position = static_cast<uint32_t>(std::min(end + 1, bytes.size()));
    return text;
}

std::string_view SpecBytes(const CByteBuffer* buffer) {
    return buffer && buffer->GetData()
               ? std::string_view(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength())
               : std::string_view();
}

} // namespace

// Without a record or expressions there are no items, though GetDimension still answers from the
// record alone. The number 65537 gives the prefix "q1".
CPlotSpec::CPlotSpec(const CPlotRecord* record, const CByteBuffer* expressions, int number)
    : m_record(record), m_expressions(expressions), m_paramPrefix("q" + std::to_string(number & 0xFFFF)) {
    if (!record || !expressions)
        return;
    m_itemCount = record->GetItemCount();
    std::vector<int> ids;
    record->SceneAttributeIds(ids);
    record->CollectSceneAttributes(ids, m_sceneAttributes);
    CPlotAttributeMap defaults;
    ids.clear();
    record->ItemAttributeIdsOf(0, ids);
    record->CollectSceneAttributes(ids, defaults);
    const std::string_view bytes = SpecBytes(expressions);
    uint32_t position = 0;
    m_items.resize(static_cast<size_t>(m_itemCount));
    for (int i = 0; i < m_itemCount; ++i) {
        Item& item = m_items[static_cast<size_t>(i)];
        item.style = record->GetItemStyle(i + 1);
        item.textStart = position;
        item.attributes = defaults;
        // This must come before the item's own attributes are collected, so that it removes only
        // from the scene's defaults.
        record->RemoveIrrelevantAttributes(i + 1, item.attributes);
        ids.clear();
        record->ItemAttributeIdsOf(i + 1, ids);
        record->CollectItemAttributes(i + 1, ids, item.attributes);
        // Steps over this item's texts to the start of the next item's: with tube counts 1 and 3,
        // the third item begins at the fifth text. Once the buffer is used up, later items start
        // at its end.
        for (int j = 0; j < item.style.tubeCount && position < bytes.size(); ++j)
            SpecTextAt(bytes, position);
    }
}

int CPlotSpec::GetItemExpression(std::string& out, int item, int j) const {
    if (item < 0 || item >= m_itemCount)
        return PWS_BAD_INDEX;
    const Item& entry = m_items[static_cast<size_t>(item)];
    const std::string_view bytes = SpecBytes(m_expressions);
    if (j < 0 || j >= entry.style.tubeCount || entry.textStart >= bytes.size())
        return PWS_OK;
    uint32_t position = entry.textStart;
    std::string_view text;
    for (int k = 0; k <= j; ++k) {
        if (position >= bytes.size())
            return PWS_NO_TEXT;
        text = SpecTextAt(bytes, position);
        if (text.empty())
            return PWS_NO_TEXT;
    }
    // Appending only after the whole walk leaves the output unchanged on failure.
    out += text;
    return PWS_OK;
}

int CPlotSpec::GetDimension() const {
    return m_record ? (m_record->IsPlotType2D() ? 2 : 3) : 0;
}

int CPlotSpec::GetGridCount(int item) const {
    if (item < 0 || item >= m_itemCount)
        return 0;
    const PlotObjectStyle& style = m_items[static_cast<size_t>(item)].style;
    return style.complex == 1 ? 2 * style.parameterCount : style.parameterCount;
}
