/*
 * Stores one record per column boundary and converts the records to and from the groups of a
 * keyword command. Read hands each group to ParseGroup, which takes the fields in the order Write
 * puts them: rule count, pass-through text, alignment letter, width text. Alignment and width
 * share a decision: Write gives the width text when the alignment is 0, which is why SetWidth
 * clears the alignment. The vector holds one record more than the column count.
 */
#include "document/math/column_specs.h"

#include "document/math/grid_cell.h"
#include "document/math/markup_text.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {} // namespace

CColumnSpecArray::CColumnSpecArray(int count, int alignment)
    : m_records(static_cast<size_t>(count) + 1), m_count(static_cast<uint16_t>(count)) {
    for (int i = 0; i <= count; ++i)
        SetAlignment(i, alignment);
}

CColumnSpecArray::CColumnSpecArray(const CColumnSpecArray& source)
    : m_records(source.m_records), m_count(source.m_count), m_derived(source.m_derived) {}

CColumnSpec* CColumnSpecArray::GetRecord(int i) {
    // The index equal to the count is valid: it is the boundary that closes the last column.
    return i >= 0 && i <= m_count ? &m_records[static_cast<size_t>(i)] : nullptr;
}

const CColumnSpec* CColumnSpecArray::GetRecord(int i) const {
    return i >= 0 && i <= m_count ? &m_records[static_cast<size_t>(i)] : nullptr;
}

void CColumnSpecArray::SetAlignment(int i, int alignment) {
    CColumnSpec& record = m_records[static_cast<size_t>(i)];
    record.alignment = alignment;
    record.alignmentLetter = AlignmentLetter(alignment);
}

void CColumnSpecArray::SetWidth(int i, int widthType, const char* text) {
    CColumnSpec& record = m_records[static_cast<size_t>(i)];
    record.widthType = widthType;
    // Type 0 leaves the width text empty and the alignment as it was.
    record.widthSpec.clear();
    if (widthType != 0) {
        record.widthSpec = text ? text : "";
        SetAlignment(i, 0);
    }
}

void CColumnSpecArray::InsertOrDelete(int pos, int n, int alignment) {
    if (n > 0) {
        // The record at pos must exist. Its rule count is read first because the insertion moves
        // it to pos + n: with n = 2 at 1, the old record 1 becomes record 3.
        const uint16_t rules = m_records[static_cast<size_t>(pos)].ruleCount;
        m_records.insert(m_records.begin() + pos, static_cast<size_t>(n), CColumnSpec());
        for (int i = pos; i < pos + n; ++i) {
            m_records[static_cast<size_t>(i)].ruleCount = rules;
            SetAlignment(i, alignment);
        }
    } else if (n < 0) {
        // n is negative here, so n = -2 at 1 erases records 1 and 2. At least one record has to
        // remain, since the count is the size less one.
        m_records.erase(m_records.begin() + pos, m_records.begin() + pos - n);
    }
    m_count = static_cast<uint16_t>(m_records.size() - 1);
}

uint16_t CColumnSpecArray::Read(CTextScanner& scanner) {
    scanner.Token().m_consumed = 1;
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    for (CColumnSpec& record : m_records) {
        MarkupGroup found;
        // An empty group ends the specs as one never closed does.
        if (!GroupAfterBlanks(data, length, scanner.GetPosition(), Blanks::SPACE, '{', COMMENTED_TEXT, found) ||
            !found.closed || found.end == found.open + 2)
            break;
        // The end lies just past the closing brace: an opening brace at 10 and an end of 15 give
        // the three characters from 11 to 13.
        ParseGroup(record, data + found.open + 1, found.end - found.open - 2);
        // Moving on group by group leaves the scanner right after the last accepted group, so
        // whatever stopped the loop is still to be read.
        scanner.SetPosition(found.end);
    }
    return READ_OK;
}

void CColumnSpecArray::ParseGroup(CColumnSpec& record, const char* text, uint32_t length) {
    CFieldListCursor fields(text, 0, length, false);
    record.ruleCount = fields.ReadFieldNumber();
    record.preText = fields.ReadField(true);
    const std::string alignment = fields.ReadField(true);
    // The width field is read when the alignment field is empty, and its first letter gives the
    // width type.
    if (alignment.empty()) {
        record.widthSpec = fields.ReadField(true);
        if (!record.widthSpec.empty())
            record.widthType = WidthTypeOfLetter(record.widthSpec[0]);
    } else if (std::isalpha(static_cast<unsigned char>(alignment[0]))) {
        // Only a letter is an alignment: anything else could not be written back on its own.
        record.alignment = AlignmentOfLetter(alignment[0]);
        record.alignmentLetter = alignment[0];
    }
}

int CColumnSpecArray::Write(const CResourceCatalog* keywords, CByteBuffer& buffer, int first, int last) {
    const uint32_t before = buffer.GetLength();
    TexWriteChar(keywords, buffer, KEYWORD_VR);
    for (int i = first; i <= last; ++i) {
        CColumnSpec& record = m_records[static_cast<size_t>(i)];
        buffer.AppendByte('{');
        // At most two digits are written, so a larger count becomes 1, in the record as well. 23
        // is written as its two digits, and 0 leaves the field empty.
        if (record.ruleCount > 99)
            record.ruleCount = 1;
        if (record.ruleCount >= 10)
            buffer.AppendByte(static_cast<char>('0' + record.ruleCount / 10));
        if (record.ruleCount != 0)
            buffer.AppendByte(static_cast<char>('0' + record.ruleCount % 10));
        // The last boundary of the written range has no column to its right there, so just its
        // rule count is given.
        if (i == last) {
            buffer.Append(",,,,,}");
            break;
        }
        buffer.AppendByte(',');
        buffer.Append(record.preText.c_str());
        buffer.AppendByte(',');
        if (record.alignment != 0) {
            buffer.AppendByte(record.alignmentLetter);
            buffer.AppendByte(',');
        } else {
            // This comma closes an empty alignment field, so that ParseGroup takes the next field
            // as the width. A rule count of 2 and a width w give "{2,,,w,,}".
            buffer.AppendByte(',');
            buffer.Append(record.widthSpec.c_str());
        }
        buffer.Append(",,}");
    }
    return static_cast<int>(buffer.GetLength() - before);
}
