#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CByteBuffer;
class CResourceCatalog;
class CTextScanner;

// The record of one column boundary: the vertical rules drawn there and, for the column to its right, the default
// alignment, a fixed width and a pass-through text. The last record's width type holds the object's vertical
// alignment instead.
struct CColumnSpec {
    std::string preText;
    std::string widthSpec;
    char alignmentLetter = 0;
    uint16_t ruleCount = 0;
    int alignment = 0;
    int widthType = 0;
};

// The columns + 1 boundary records of a tabular object, written as the "\VR" command with one group per boundary.
class CColumnSpecArray {
public:
    CColumnSpecArray(int count, int alignment);
    CColumnSpecArray(const CColumnSpecArray& source);
    CColumnSpecArray& operator=(const CColumnSpecArray&) = delete;

    int GetCount() const { return m_count; }
    // Record i (0 to the count), null outside.
    CColumnSpec* GetRecord(int i);
    const CColumnSpec* GetRecord(int i) const;
    int GetAlignment(int i) const { return m_records[i].alignment; }
    int GetWidthType(int i) const { return m_records[i].widthType; }
    int GetRuleCount(int i) const { return m_records[i].ruleCount; }
    // The type and its letter: 'l' for left, 'r' for right, 'c' for any other type.
    void SetAlignment(int i, int alignment);
    // A width type with its text; a type other than 0 clears the alignment.
    void SetWidth(int i, int widthType, const char* text);
    void SetRuleCount(int i, int n) { m_records[i].ruleCount = static_cast<uint16_t>(n); }
    // n > 0: n new boundaries at pos, each with the rule count of the one that stood there and the alignment;
    // n < 0: the boundaries pos to pos - n - 1 removed.
    void InsertOrDelete(int pos, int n, int alignment);
    // After "\VR": one group per boundary, each a braced group right after the one before; boundaries without
    // one keep their records.
    uint16_t Read(CTextScanner& scanner);
    // "\VR" and the groups of boundaries first to last.
    int Write(const CResourceCatalog* keywords, CByteBuffer& buffer, int first, int last);

    // Set while the records are those computed from the cells; editing the cells clears it.
    bool IsDerived() const { return m_derived; }
    void SetDerived(bool derived) { m_derived = derived; }

private:
    void ParseGroup(CColumnSpec& record, const char* text, uint32_t length);

    std::vector<CColumnSpec> m_records;
    uint16_t m_count;
    bool m_derived = false;
};
