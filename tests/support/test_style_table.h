#pragma once

#include "document/objects/style_table.h"
#include "foundation/char_string.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The style table of layout tests: tags by name (ids from 1), numeric and text properties per tag, and table-wide
// defaults. A new table holds the font-size defaults of a 10pt document: base size 10pt (5581, also the graphics
// size 5605 and the input-field size 5608), script 70% (5599), scriptscript 50% (5600), big operators 100% in text
// style (5601) and 140% in display style (5602).
class CTestStyleTable : public CStyleTable {
public:
    CTestStyleTable();

    bool GetTagProperty(uint16_t tag, int propertyId, int32_t& value, int option, bool fallback) override;
    double GetTagPropertyDouble(uint16_t tag, int propertyId) override;
    bool GetDefaultProperty(int propertyId, int32_t& value) override;
    uint32_t TestTagProperties(uint16_t, const CTagHandle&) override { return 0; }
    uint32_t TestTagEntry(uint16_t) override { return 0; }
    uint16_t FindOrAddTag(const char* name) override;
    uint16_t FindTagByName(const char* name) override;
    bool GetTagValue(uint16_t tag, int propertyId, int32_t& value) override;
    bool GetTagString(uint16_t tag, int propertyId, CCharString& text) override;
    void SetTagProperty(uint16_t tag, int propertyId, int32_t value, int32_t extra) override;
    bool GetTagName(uint16_t tag, CCharString& name, bool alternate) override;
    int GetTagNameInto(uint16_t tag, char* buffer, int size, bool alternate) override;
    int GetTagDefinition(uint16_t tag) override;
    bool AddTagDefinition(const char* name, const char* text, int32_t value, const char* templateName,
                          bool apply) override;
    bool IsDesignatedTag(uint16_t) override { return false; }
    const CResourceModule* GetResources() const override { return m_resources; }

    // The resource library the table answers; none unless a test sets it.
    const CResourceModule* m_resources = nullptr;
    // Property tables the tests fill directly; a tag's class is its property 5631 (1 when it has none).
    std::map<int, int32_t> m_defaults;
    std::map<std::pair<uint16_t, int>, int32_t> m_values;
    std::map<std::pair<uint16_t, int>, double> m_doubles;
    std::map<std::pair<uint16_t, int>, std::string> m_strings;

private:
    // Tag names; the id of a name is its index + 1.
    std::vector<std::string> m_tagNames;
};
