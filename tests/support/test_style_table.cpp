/*
 * Answers style queries from in-memory maps keyed by tag and property id. A numeric lookup tries
 * the tag's own value first and the table-wide default only if the caller allows it; text and
 * double lookups never consult the defaults. Tag ids come from positions in a name list that only
 * grows, so an id keeps its meaning. Storing a property does not check that its tag has a name.
 */
#include "support/test_style_table.h"

#include "document/objects/tag_handle.h"

#include <algorithm>
#include <cstring>

CTestStyleTable::CTestStyleTable()
    : m_defaults{{5581, 10}, {5599, 70}, {5600, 50}, {5601, 100}, {5602, 140}, {5605, 10}, {5608, 10}} {}

bool CTestStyleTable::GetTagProperty(uint16_t tag, int propertyId, int32_t& value, int, bool fallback) {
    const auto found = m_values.find({tag, propertyId});
    if (found != m_values.end()) {
        value = found->second;
        return true;
    }
    // When this answers false, `value` is left as the caller had it.
    return fallback && GetDefaultProperty(propertyId, value);
}

double CTestStyleTable::GetTagPropertyDouble(uint16_t tag, int propertyId) {
    const auto found = m_doubles.find({tag, propertyId});
    return found != m_doubles.end() ? found->second : 1.0;
}

bool CTestStyleTable::GetDefaultProperty(int propertyId, int32_t& value) {
    const auto found = m_defaults.find(propertyId);
    if (found == m_defaults.end())
        return false;
    value = found->second;
    return true;
}

uint16_t CTestStyleTable::FindOrAddTag(const char* name) {
    // The name comes without the star of a starred handle: a star left in it belongs to the name.
    const std::string key = name ? name : "";
    // Names are unique: adding "A", "B" and "A" to an empty table gives 1, 2 and 1. A null name is
    // stored as the empty one.
    const auto found = std::find(m_tagNames.begin(), m_tagNames.end(), key);
    if (found != m_tagNames.end())
        return static_cast<uint16_t>(found - m_tagNames.begin() + 1);
    m_tagNames.push_back(key);
    return static_cast<uint16_t>(m_tagNames.size());
}

uint16_t CTestStyleTable::FindTagByName(const char* name) {
    std::string key = name ? name : "";
    // Just one star is dropped, so "A*" finds "A" but "A**" looks for "A*".
    if (!key.empty() && key.back() == '*')
        key.pop_back();
    const auto found = std::find(m_tagNames.begin(), m_tagNames.end(), key);
    return found == m_tagNames.end() ? 0 : static_cast<uint16_t>(found - m_tagNames.begin() + 1);
}

bool CTestStyleTable::GetTagValue(uint16_t tag, int propertyId, int32_t& value) {
    return GetTagProperty(tag, propertyId, value, 0, true);
}

bool CTestStyleTable::GetTagString(uint16_t tag, int propertyId, CCharString& text) {
    const auto found = m_strings.find({tag, propertyId});
    if (found == m_strings.end())
        return false;
    text = found->second.c_str();
    return true;
}

void CTestStyleTable::SetTagProperty(uint16_t tag, int propertyId, int32_t value, int32_t) {
    m_values[{tag, propertyId}] = value;
}

bool CTestStyleTable::GetTagName(uint16_t tag, CCharString& name, bool) {
    if (tag == 0 || tag > m_tagNames.size())
        return false;
    name = m_tagNames[tag - 1].c_str();
    return true;
}

int CTestStyleTable::GetTagNameInto(uint16_t tag, char* buffer, int size, bool alternate) {
    CCharString name;
    if (buffer == nullptr || size <= 0 || !GetTagName(tag, name, alternate))
        return 0;
    // Room is kept for the terminator: "Title" with size 4 gives min(5, 3) = 3, so "Tit" is
    // written and 3 returned.
    const int length = std::min(name.GetLength(), size - 1);
    std::memcpy(buffer, name.GetString(), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

int CTestStyleTable::GetTagDefinition(uint16_t tag) {
    if (tag == 0 || tag > m_tagNames.size())
        return 0;
    // Read straight from the tag's values, so a table-wide default for this property has no effect
    // here.
    const auto found = m_values.find({tag, PROP_KIND});
    return found != m_values.end() ? found->second : 1;
}

bool CTestStyleTable::AddTagDefinition(const char* name, const char*, int32_t, const char*, bool) {
    // An existing name also succeeds, with its properties unchanged.
    return FindOrAddTag(name) != 0;
}
