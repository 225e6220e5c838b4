#pragma once

#include "document/objects/dimension.h"

#include <cstdint>
#include <memory>
#include <vector>

class CByteBuffer;
class CFormatState;
class CResourceCatalog;

// One horizontal rule at a row boundary over the columns first to last (1-based, inclusive); `full` when it spans
// every column. Several segments over the same columns are parallel rules.
struct CRuleSegment {
    uint16_t first = 0;
    uint16_t last = 0;
    bool full = false;

    friend bool operator==(const CRuleSegment&, const CRuleSegment&) = default;
};

// The horizontal rules of the rows + 1 row boundaries of a tabular object (boundary k above row k, the last one
// at the bottom), each boundary with an optional spacing and a marker; written as the "\HR" command.
class CRowRuleTable {
public:
    using Chain = std::vector<CRuleSegment>;

    explicit CRowRuleTable(int count);
    CRowRuleTable(const CRowRuleTable& source);
    CRowRuleTable& operator=(const CRowRuleTable&) = delete;

    int GetCount() const { return m_count; }
    const Chain& GetChain(int i) const { return m_chains[static_cast<size_t>(i)]; }
    const CDimension* GetSpacing(int i) const;
    bool HasMarker(int i) const { return !m_markers.empty() && m_markers[static_cast<size_t>(i)] != 0; }
    // The extra space that the full rules at the head of boundary i's chain take besides the last of them.
    int32_t RuleSpacing(int i, CFormatState& state) const;
    // n > 0: n boundaries after pos, each with a copy of pos's rules; n < 0: boundaries pos to pos - n - 1 removed.
    void InsertOrDeleteRows(int pos, int n);
    // Fits every segment to n columns inserted (n > 0) or removed (n < 0) after column c.
    void ShiftColumns(int c, int n);
    // Removes the rules over columns a to b at boundary i except `keep` of them.
    void ClearRange(int i, int a, int b, int keep, int columns);
    // Makes boundary i carry `count` rules over columns a to b and gives it the spacing (none for null).
    void AddRules(int i, int a, int b, int columns, int count, bool full, const CDimension* spacing);
    // Parses the inner text of the HR group for a grid of `columns` columns; READ_LIST_END for a command other than
    // the two rule commands. A segment that names columns outside the grid is fitted to it, or dropped when nothing
    // of it is left; `corrected` tells whether that happened. The keyword catalogue names the rule commands.
    uint16_t Read(const char* text, uint32_t length, int columns, const CResourceCatalog* keywords, bool& corrected);
    int Write(const CResourceCatalog* keywords, CByteBuffer& buffer, int first, int last) const;

private:
    void SetSpacing(int i, std::unique_ptr<CDimension> spacing);
    static void UpdateFull(CRuleSegment& segment, int columns);

    uint16_t m_count;
    std::vector<Chain> m_chains;
    // Created on first use; the spacing array is freed again when its last entry goes.
    std::vector<std::unique_ptr<CDimension>> m_spacing;
    std::vector<uint8_t> m_markers;
};
