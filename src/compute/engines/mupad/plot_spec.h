#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "plots/plot_attribute_map.h"
#include "plots/plot_object_kinds.h"

#include <cstdint>
#include <string>
#include <vector>

class CPlotRecord;

// The result of every plot writer operation; 0 and 1 are success.
enum PLOT_WRITE_STATUS : int {
    PWS_OK = 0,
    PWS_OK_SPECIAL = 1,      // written from one of the special templates (tubes, stepped objects)
    PWS_NOT_AVAILABLE = 2,   // no template, or a template without parts
    PWS_NO_TEXT = 3,         // the items' texts end before the wanted one
    PWS_UNKNOWN_FIELD = 4,   // the field is not written at this level
    PWS_LIST_AS_ELEMENT = 5, // a list field asked for as a list's element
    PWS_BAD_INDEX = 6,       // no such item, or a one-item field of a plot of several
    PWS_ABSENT = 7,          // the attribute, range or flag the field needs is not there
    PWS_OBJECT_ATTRIBUTE = 8,
    PWS_SCENE_ATTRIBUTE = 9,
    PWS_BAD_VALUE = 10,  // a value the option cannot take, or an empty text
    PWS_EMPTY = 11,      // nothing to write
    PWS_UNSUPPORTED = 12 // not written for the engine
};

inline bool IsWriteSuccess(int status) {
    return status == PWS_OK || status == PWS_OK_SPECIAL;
}

// Everything a plot command writer reads of one plot, gathered once per command: the record and the items' engine
// texts (borrowed), the prefix of the variables, the scene's and each item's resolved attribute values, each item's
// style and where its texts begin, and the attributes written so far. Items are counted from 0 here (record item
// i + 1).
class CPlotSpec {
public:
    // `number` gives the prefix "q" and its low 16 bits in decimal.
    CPlotSpec(const CPlotRecord* record, const CByteBuffer* expressions, int number);

    const CPlotRecord* GetRecord() const { return m_record; }
    const std::string& GetParamPrefix() const { return m_paramPrefix; }
    int GetItemCount() const { return m_itemCount; }
    const PlotObjectStyle& GetItemStyle(int item) const { return m_items[static_cast<size_t>(item)].style; }
    CPlotAttributeMap& SceneAttributes() { return m_sceneAttributes; }
    std::vector<int>& WrittenSceneIds() { return m_writtenSceneIds; }
    CPlotAttributeMap& ItemAttributes(int item) { return m_items[static_cast<size_t>(item)].attributes; }
    std::vector<int>& WrittenItemIds(int item) { return m_items[static_cast<size_t>(item)].written; }

    // Appends text j (from 0) of the item. Nothing, and success, when the item has fewer texts or its texts lie
    // beyond the buffer; PWS_NO_TEXT when the buffer ends before text j or one of texts 0 to j is empty.
    int GetItemExpression(std::string& out, int item, int j) const;
    // 2 for a plane plot, 3 otherwise, 0 without a record.
    int GetDimension() const;
    // The item's parameter count, doubled for a complex item; 0 for no such item.
    int GetGridCount(int item) const;

private:
    struct Item {
        uint32_t textStart = 0;
        PlotObjectStyle style{PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0};
        CPlotAttributeMap attributes;
        std::vector<int> written;
    };

    const CPlotRecord* m_record;
    const CByteBuffer* m_expressions;
    std::string m_paramPrefix;
    CPlotAttributeMap m_sceneAttributes;
    std::vector<int> m_writtenSceneIds;
    int m_itemCount = 0;
    std::vector<Item> m_items;
};
